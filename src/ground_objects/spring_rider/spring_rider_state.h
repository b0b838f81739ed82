#pragma once

#include "ground_objects/equipment_state.h"

class Spring_rider;

// Riding a spring rider: its argument is the spring rider's id, on a restore too.
class Spring_rider_state : public Equipment_state {
  public:
    // How long a bot of no skill takes to answer a turn of the rocking.
    static constexpr double BOT_DELAY = 0.3;

    Spring_rider_state();

    bool bot_goes_right = false;

    Spring_rider* rider() const;
    double fun_factor() const override;
    // At the skill of the bot that rides.
    void bot_process() override {
        const Riding_bot* bot = riding_bot();
        bot_process(bot ? bot->level() : 0);
    }
    // The bot control's call on every physics step while its pimlet rides (level from 0 to 1).
    void bot_process(double level);

  protected:
    void started_riding() override { bot_goes_right = false; }
};
