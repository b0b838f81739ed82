#include "utils/unstucker.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "app.h"
#include "engine/physics/collision_object2d.h"
#include "network/rewindable_timer.h"
#include "network/timeline.h"
#include "utils/debug.h"

namespace {

bool is_zero_approx(Vector2 v) {
    constexpr double epsilon = 0.00001;
    return std::abs(v.x) < epsilon && std::abs(v.y) < epsilon;
}

}  // namespace

Unstucker::Unstucker(std::string name) : Node(std::move(name)) {}

Unstucker::~Unstucker() = default;

void Unstucker::init(Character_body2d& character, int max_stuck_frames) {
    character_ = &character;
    max_stuck_frames_ = max_stuck_frames;
    stuck_frame_count_ = 0;
    previous_ratio_ = 1;
    timer_ = Rewindable_timer::create(DETOUR_SECONDS);
    timer_->start_time = NEVER_STARTED;
}

Timeline* Unstucker::timeline_or_null() const {
    App* app = App::current_or_null();
    return app ? &app->timeline() : nullptr;
}

bool Unstucker::is_detouring() const {
    return timer_ && !timer_->is_stopped();
}

Vector2 Unstucker::fix_direction(Vector2 direction) {
    if (!character_ || !timer_) return direction;
    const Timeline* line = timeline_or_null();
    const double ratio_now = line ? line->physics_delta_ratio() : 1;
    // The last slide was made either in this step or in the one of the previous call, whichever order
    // the owner moves and steers in; a partial re-simulation step moves only its fraction of a tick, so
    // the motion is measured against the smaller of the two.
    const double step_ratio = std::clamp(std::min(ratio_now, previous_ratio_), 0.0, 1.0);
    previous_ratio_ = ratio_now;

    if (is_detouring()) return turned(direction);
    const Vector2 requested = character_->velocity;
    if (is_zero_approx(requested)) {
        stuck_frame_count_ = 0;
        return direction;
    }
    // A step of ratio 0 moved nothing: the real velocity is an older slide's, so it tells nothing.
    if (step_ratio <= 0) return direction;
    const double ratio = character_->real_velocity().length() / (requested.length() * step_ratio);
    if (ratio < MIN_VELOCITY_RATIO) {
        // A restored count may already be the largest.
        if (stuck_frame_count_ < std::numeric_limits<int>::max()) ++stuck_frame_count_;
    } else {
        stuck_frame_count_ = 0;
    }
    // The count stays: still stuck when the detour ends, the next one starts at the first stuck call.
    if (stuck_frame_count_ >= max_stuck_frames_) {
        timer_->start();
        return turned(direction);
    }
    return direction;
}

Array Unstucker::save_snapshot() const {
    return {Variant(static_cast<int64_t>(stuck_frame_count_)),
            Variant(timer_ ? timer_->start_time : NEVER_STARTED), Variant(previous_ratio_)};
}

void Unstucker::restore_snapshot(const Array& snapshot) {
    if (snapshot.size() < 3 || !snapshot[0].is_int() || !snapshot[1].is_int() || !snapshot[2].is_real()) {
        debug().check(false, "Unstucker snapshot malformed: ", snapshot);
        return;
    }
    const int64_t count = snapshot[0].as_int();
    stuck_frame_count_ = static_cast<int>(std::clamp<int64_t>(count, 0, std::numeric_limits<int32_t>::max()));
    if (!timer_) timer_ = Rewindable_timer::create(DETOUR_SECONDS);
    timer_->start_time = snapshot[1].as_int();
    previous_ratio_ = snapshot[2].as_real();
}
