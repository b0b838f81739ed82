#pragma once

#include "ground_objects/riding_state.h"

class Spring_rider;

// Riding a spring rider: its argument is the spring rider's id, on a restore too.
class Spring_rider_state : public Riding_state {
  public:
    // How long a bot of no skill takes to answer a turn of the rocking.
    static constexpr double BOT_DELAY = 0.3;

    Spring_rider_state();

    Spring_rider* rider = nullptr;
    bool bot_goes_right = false;

    Variant argument() const override;
    void enter(const Variant& argument) override;
    void enable() override;
    void disable() override;

    // The bot control's call on every physics step while its pimlet rides (level from 0 to 1).
    void bot_process(double level);

  protected:
    Ground_object* apparatus() const override;
    double fun_factor() const override;

  private:
    Task<> mount();
};
