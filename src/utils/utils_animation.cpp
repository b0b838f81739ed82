/*
 * Finds value tracks of animations and rewrites their first two keys, so that the size of a motion
 * can be set at run time. Lookups return a track that shares ownership of its animation, and
 * set_track_amplitude writes through it into that same animation. An owner wanting its own motion
 * therefore calls make_animation_unique first and takes its tracks from the copy. Failed lookups
 * are reported through debug checks and show as a track that is not valid().
 */
#include "utils/utils_animation.h"

#include <algorithm>
#include <optional>

#include "engine/scene/animation_player.h"
#include "utils/debug.h"

namespace {

// With idle 10, amplitude 0.5 and extent 4 the result is 12; amplitude 0 gives idle itself. Mixed
// kinds give nullopt, which the caller must test.
std::optional<Variant> affine(const Variant& idle, double amplitude, const Variant& extent) {
    if (idle.is_number() && extent.is_number()) return idle.as_real() + amplitude * extent.as_real();
    if (idle.is_vector2() && extent.is_vector2()) return idle.as_vector2() + extent.as_vector2() * amplitude;
    return std::nullopt;
}

}  // namespace

Animation_track Utils_animation::get_track(std::shared_ptr<Animation> animation, std::string_view path) {
    Animation_track track;
    if (!debug().check(animation != nullptr, "No animation to take the track ", path, " from")) return track;
    track.index = animation->find_track(path, Animation::Track_type::VALUE);
    debug().check(track.index >= 0, "No value track ", path);
    // Moved only after the search, which still needs the pointer. The animation is kept even when
    // the index is negative.
    track.animation = std::move(animation);
    return track;
}

Animation_track_values Utils_animation::get_track_with_init_values(std::shared_ptr<Animation> animation,
                                                                   std::string_view path) {
    Animation_track_values values;
    // Fills just the inherited part; `first` and `second` stay unset until the keys are known to
    // exist.
    static_cast<Animation_track&>(values) = get_track(std::move(animation), path);
    if (!values.valid()) return values;
    // A track with too few keys is returned still valid(), but with both values unset.
    if (!debug().check(values.animation->track_get_key_count(values.index) >= 2, "Track ", path,
                       " has fewer than two keys"))
        return values;
    values.first = values.animation->track_get_key_value(values.index, 0);
    values.second = values.animation->track_get_key_value(values.index, 1);
    return values;
}

void Utils_animation::set_track_amplitude(const Animation_track& track, double amplitude, const Variant& idle,
                                          const Variant& low, const Variant& high) {
    if (!debug().check(track.valid() && track.animation->track_get_key_count(track.index) >= 2,
                       "Amplitude of a track without two keys"))
        return;
    // Both values are computed before either key is written, so a mismatch in `high` cannot leave
    // key 0 changed alone. They start from `idle`, not from the current keys, so repeated calls do
    // not add up.
    std::optional<Variant> first = affine(idle, amplitude, low);
    std::optional<Variant> second = affine(idle, amplitude, high);
    if (!debug().check(first && second, "Amplitude of mismatched values: ", idle, ", ", low, ", ", high))
        return;
    track.animation->track_set_key_value(track.index, 0, std::move(*first));
    track.animation->track_set_key_value(track.index, 1, std::move(*second));
}

std::string Utils_animation::make_animation_unique(AnimationPlayer& player, std::string_view name,
                                                   const Node& owner) {
    std::shared_ptr<Animation> source = player.get_animation(name);
    if (!debug().check(source != nullptr, "No animation ", name, " to make unique")) return {};
    std::string unique(name);
    // For instance 42, "lib/Swing" becomes "lib_Swing_42"; the same owner and name produce the
    // same result each time.
    std::replace(unique.begin(), unique.end(), '/', '_');
    unique += "_" + std::to_string(owner.instance_id());
    player.add_animation("", unique, source->duplicate());
    return unique;
}

int Utils_animation::add_value_track(Animation& animation, std::string path,
                                     std::initializer_list<std::pair<double, Variant>> keys) {
    const int track = animation.add_track(Animation::Track_type::VALUE, std::move(path));
    // An empty list leaves a track without keys, which set_track_amplitude refuses until it has
    // two.
    for (const auto& [time, value] : keys)
        animation.track_insert_key(track, time, value);
    return track;
}
