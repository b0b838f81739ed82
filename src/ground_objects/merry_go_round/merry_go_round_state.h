#pragma once

#include "engine/core/signal.h"
#include "ground_objects/equipment_state.h"

class Merry_go_round;

// At a holder of a merry-go-round, riding or pushing; its argument is [merry-go-round id, holder]. Starting
// or stopping to walk switches between the two at the same holder.
class Merry_go_round_state : public Equipment_state {
  public:
    explicit Merry_go_round_state(bool running);

    const bool running;
    // How far below the top speed a bot lets the tray slow before it pushes (rider) or goes on pushing.
    double speed_tolerance = 0;

    Merry_go_round* mgr() const;
    int mgr_idx() const { return static_cast<int>(place.as_int(-1)); }
    // A rider's fun follows the turn; a pusher has none.
    double fun_factor() const override;
    void enable() override;
    // A riding bot hops off to push when the tray slows; a pushing bot follows the turn until it is fast.
    void bot_process() override;
    void update_state();

  protected:
    void started_riding() override;
    void stopping_riding() override;

  private:
    Connection walking_;
};
