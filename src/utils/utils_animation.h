#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/variant.h"
#include "engine/scene/animation.h"

class AnimationPlayer;
class Node;

// A value track of an animation; index -1 when there is none.
struct Animation_track {
    std::shared_ptr<Animation> animation;
    int index = -1;

    bool valid() const { return animation && index >= 0 && index < animation->track_count(); }
};

// A track with the values its first two keys had when it was taken.
struct Animation_track_values : Animation_track {
    Variant first;
    Variant second;
};

// The animation-track helpers of Utils.
class Utils_animation {
  public:
    // The value track with that path; a missing one fails a check.
    static Animation_track get_track(std::shared_ptr<Animation> animation, std::string_view path);
    // Also checks that the track has two keys at least.
    static Animation_track_values get_track_with_init_values(std::shared_ptr<Animation> animation,
                                                             std::string_view path);
    // Key 0 becomes idle + amplitude * low, key 1 idle + amplitude * high. The three values are all
    // numbers (the keys become reals) or all Vector2; anything else fails a check and writes nothing.
    static void set_track_amplitude(const Animation_track& track, double amplitude, const Variant& idle,
                                    const Variant& low, const Variant& high);
    // Adds a deep copy of the named animation to the player's default library, named after it and
    // the owner's instance number ("Swing_42"; a library's '/' becomes '_'), and returns that name, so
    // that each owner rewrites keys of its own copy. An unknown animation fails a check and gives "".
    static std::string make_animation_unique(AnimationPlayer& player, std::string_view name,
                                             const Node& owner);
    // A new value track of that path with its keys, [time, value] in any order; returns its index.
    static int add_value_track(Animation& animation, std::string path,
                               std::initializer_list<std::pair<double, Variant>> keys);
};
