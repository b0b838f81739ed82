#pragma once

#include "ground_objects/equipment_state.h"

class See_saw;

// Riding a see-saw: its argument is [see-saw id, left seat?].
class See_saw_state : public Equipment_state {
  public:
    // How long a bot of no skill takes to answer a turn of the bar.
    static constexpr double BOT_DELAY = 0.3;

    See_saw_state();

    bool bot_goes_up = false;

    See_saw* see_saw() const;
    double fun_factor() const override;
    // At the skill of the bot that rides.
    void bot_process() override {
        const Riding_bot* bot = riding_bot();
        bot_process(bot ? bot->level() : 0);
    }
    // The bot control's call on every physics step while its pimlet rides: it presses up or down as
    // the bar turns, later the less skilled it is (level from 0 to 1).
    void bot_process(double level);

  protected:
    void started_riding() override { bot_goes_up = false; }
};
