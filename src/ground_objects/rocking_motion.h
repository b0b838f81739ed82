#pragma once

#include <string>

#include "engine/core/variant.h"
#include "utils/utils_animation.h"

class Animation;

// The looping motion of a pumped apparatus: every value track goes from one pose to the other and back,
// and the keys are rewritten as the amplitude changes, so the same animation swings wider or stands.
namespace Rocking_motion {

// A value track going from `first` at 0 to `second` at half the length and back to `first` at the end;
// the two values are rewritten, the closing key follows the first.
int add_track(Animation& animation, std::string path, const Variant& first, const Variant& second);
// Method keys on the node `path`: "start_ascent" at 0, "start_descent" at half the length.
void add_turning_points(Animation& animation, std::string path);
// Keys 0 and 1 become the two values, and the closing key the first.
void set_keys(const Animation_track& track, const Variant& first, const Variant& second);
// The same with idle + amplitude * low and idle + amplitude * high.
void set_amplitude(const Animation_track& track, double amplitude, const Variant& idle, const Variant& low,
                   const Variant& high);

}  // namespace Rocking_motion
