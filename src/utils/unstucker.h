#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/variant.h"
#include "engine/scene/node.h"

class Character_body2d;
class Rewindable_timer;
class Timeline;

// Turns a computer-driven character aside for a moment when it keeps pushing against an obstacle:
// after `max_stuck_frames` consecutive stuck calls, every direction is turned a quarter clockwise for
// DETOUR_SECONDS of timeline time, so rewinds replay the detour as it was.
class Unstucker : public Node {
  public:
    // Below this ratio of real to requested motion a step counts as stuck.
    static constexpr double MIN_VELOCITY_RATIO = 0.1;
    static constexpr double DETOUR_SECONDS = 0.75;
    // The timer's start before any detour: far enough back that it reads as long over.
    static constexpr int64_t NEVER_STARTED = -(int64_t{1} << 40);

    explicit Unstucker(std::string name = "Unstucker");
    ~Unstucker() override;

    // The character must outlive this node (it is normally its owner's body).
    void init(Character_body2d& character, int max_stuck_frames);
    // The direction to steer in, given the one the caller chose.
    Vector2 fix_direction(Vector2 direction);

    // [stuck_frame_count, the detour's start time, the step ratio of the last call]: all that the next
    // call weighs besides the character, so that a re-simulation from it counts as the first run did.
    Array save_snapshot() const;
    // A malformed snapshot is a failed check and changes nothing.
    void restore_snapshot(const Array& snapshot);

    int max_stuck_frames() const { return max_stuck_frames_; }
    int stuck_frame_count() const { return stuck_frame_count_; }
    bool is_detouring() const;
    const Rewindable_timer* timer() const { return timer_.get(); }

  private:
    static Vector2 turned(Vector2 direction) { return {-direction.y, direction.x}; }
    Timeline* timeline_or_null() const;

    Character_body2d* character_ = nullptr;
    int max_stuck_frames_ = 4;
    int stuck_frame_count_ = 0;
    std::shared_ptr<Rewindable_timer> timer_;
    // The step ratio at the previous call: the slide read now may have been made in that step.
    double previous_ratio_ = 1;
};
