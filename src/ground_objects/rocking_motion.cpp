/*
 * Builds three-key loops and later rewrites their values in place, leaving the key times alone.
 * Both setters change the first two keys and then copy the first into the last.
 */
#include "ground_objects/rocking_motion.h"

#include <utility>

#include "engine/scene/animation.h"

namespace Rocking_motion {

int add_track(Animation& animation, std::string path, const Variant& first, const Variant& second) {
    // Key times come from the animation's length, so that must be set beforehand: a length of 2.4
    // puts the keys at 0, 1.2 and 2.4.
    const int track = animation.add_track(Animation::Track_type::VALUE, std::move(path));
    animation.track_insert_key(track, 0, first);
    animation.track_insert_key(track, animation.length / 2, second);
    animation.track_insert_key(track, animation.length, first);
    return track;
}

void add_turning_points(Animation& animation, std::string path) {
    const int track = animation.add_track(Animation::Track_type::METHOD, std::move(path));
    animation.method_track_insert_key(track, 0, "start_ascent");
    animation.method_track_insert_key(track, animation.length / 2, "start_descent");
}

namespace {

void close_loop(const Animation_track& track) {
    // A track with fewer than three keys has no closing key and is left as it is.
    if (!track.valid() || track.animation->track_get_key_count(track.index) < 3) return;
    // If the last key kept an older value, the pose would jump where the loop wraps.
    track.animation->track_set_key_value(track.index, 2,
                                         track.animation->track_get_key_value(track.index, 0));
}

}  // namespace

void set_keys(const Animation_track& track, const Variant& first, const Variant& second) {
    if (!track.valid()) return;
    track.animation->track_set_key_value(track.index, 0, first);
    track.animation->track_set_key_value(track.index, 1, second);
    close_loop(track);
}

void set_amplitude(const Animation_track& track, double amplitude, const Variant& idle, const Variant& low,
                   const Variant& high) {
    Utils_animation::set_track_amplitude(track, amplitude, idle, low, high);
    close_loop(track);
}

}  // namespace Rocking_motion
