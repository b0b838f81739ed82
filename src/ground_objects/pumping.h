#pragma once

#include <memory>
#include <string_view>

#include "engine/core/variant.h"
#include "utils/utils_animation.h"

class Animation;
class Precision_2d_buffer;

// What the see-saw and the spring rider share: a rider pumps by pressing along the apparatus's axis in
// time with its motion, and the motion is a looping animation whose keys are rewritten to the amplitude.
namespace Pumping {

// The phase of the motion, switched by the animation's method keys at its turning points.
enum Position { DESCENT = 0, ASCENT = 1 };

// A smaller precision would divide the ratio by next to nothing: it counts as a perfect hit.
inline constexpr double MIN_PRECISION = 1e-6;

// One entry of the rider's record: an ascent succeeds pressing forwards (d > 0), a descent backwards.
void record(Precision_2d_buffer& buffer, Position phase, double d);
// The record's rate against what the apparatus asks for (k), in [0, 1].
double ratio(double success_rate, double k);
// A rider whose ratio reaches its precision pumps to full amplitude; never NaN.
double target(double ratio, double precision);
// The record, ratio and target of one step for a rider pressing d along the axis.
double step_target(Precision_2d_buffer& buffer, Position phase, double d, double k, double precision,
                   double* ratio_out = nullptr);
double lerp(double from, double to, double weight);

// A record as an array of entry codes (bit 0: success, bit 1: an x entry), and back; of a stored list
// longer than the record the newest entries stay, and entries of the wrong kind are skipped.
Array entries(const Precision_2d_buffer& buffer);
void set_entries(Precision_2d_buffer& buffer, const Array& stored);

// Clears a place's restore lock however the wait ends: the seat freed, or the waiting mount dropped.
struct Lock_guard {
    explicit Lock_guard(bool& flag) : locked(flag) {}
    Lock_guard(const Lock_guard&) = delete;
    Lock_guard& operator=(const Lock_guard&) = delete;
    ~Lock_guard() { locked = false; }

    bool& locked;
};

// ---- The looping motion ----

// A value track of a looping animation going from `first` at 0 to `second` at half the length and back
// to `first` at the end; the two values are rewritten, the closing key follows the first.
int add_rocking_track(Animation& animation, std::string path, const Variant& first, const Variant& second);
// Method keys on the node `path`: "start_ascent" at 0, "start_descent" at half the length.
void add_turning_points(Animation& animation, std::string path);
// Keys 0 and 1 become the two values, and the closing key the first.
void set_rocking_keys(const Animation_track& track, const Variant& first, const Variant& second);
// The same with idle + amplitude * low and idle + amplitude * high.
void set_rocking_amplitude(const Animation_track& track, double amplitude, const Variant& idle,
                           const Variant& low, const Variant& high);

}  // namespace Pumping
