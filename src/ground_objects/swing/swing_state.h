#pragma once

#include "ground_objects/equipment_state.h"

class Swing;

// A pimlet on a seat of a swing; argument [swing id, left seat?].
class Swing_state : public Equipment_state {
  public:
    static constexpr double BOT_REACTION = 0.5;  // s of delay for a bot of level 0

    Swing_state();

    bool bot_goes_right = false;

    Swing* swing() const;
    bool use_left() const { return place.as_bool(); }

    double fun_factor() const override;
    // At each change of the seat's phase: after the bot's reaction time, the press that pumps.
    void bot_process() override;

  protected:
    void stopping_riding() override;

  private:
    Task<> turn(Vector2 direction, double seconds);

    Task_set turns_;
};
