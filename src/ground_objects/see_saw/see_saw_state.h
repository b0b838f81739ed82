#pragma once

#include "ground_objects/riding_state.h"

class See_saw;

// Riding a see-saw: its argument is [see-saw id, left seat?].
class See_saw_state : public Riding_state {
  public:
    // How long a bot of no skill takes to answer a turn of the bar.
    static constexpr double BOT_DELAY = 0.3;

    See_saw_state();

    See_saw* see_saw = nullptr;
    bool use_left = false;
    bool bot_goes_up = false;

    Variant argument() const override;
    void enter(const Variant& argument) override;
    void enable() override;
    void disable() override;

    // The bot control's call on every physics step while its pimlet rides: it presses up or down as
    // the bar turns, later the less skilled it is (level from 0 to 1).
    void bot_process(double level);

  protected:
    Ground_object* apparatus() const override;
    double fun_factor() const override;

  private:
    Task<> mount();
};
