/*
 * Looks animations up by name, keeps one play head and turns elapsed time into property writes and
 * method calls on nodes. The process step goes through advance, which scales the delta, into step,
 * which gathers the passed method keys, moves the head, has apply_values write the value tracks
 * and only then makes the calls. Setters, called methods and signal handlers can re-enter the
 * player or free it. Every change of playback therefore raises generation_, and the loops that run
 * outside code stop once their own number is stale or the life token has expired.
 */
#include "engine/scene/animation_player.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/property_value.h"

namespace {

// A loop without a positive length counts as non-looping, which keeps a zero divisor out of the
// fmod calls in seek and step.
bool loops(const Animation& animation) {
    return animation.loop_mode == Animation::Loop_mode::LINEAR && animation.length > 0;
}

double length_of(const Animation& animation) {
    return animation.length > 0 ? animation.length : 0;  // NaN too
}

}  // namespace

bool AnimationPlayer::add_animation_library(std::string name, std::shared_ptr<Animation_library> library) {
    if (name.find('/') != std::string::npos || !library) return false;
    for (auto& [existing, held] : libraries_) {
        if (existing == name) {
            held = std::move(library);
            return true;
        }
    }
    libraries_.emplace_back(std::move(name), std::move(library));
    return true;
}

std::shared_ptr<Animation_library> AnimationPlayer::get_animation_library(std::string_view name) const {
    for (const auto& [existing, held] : libraries_) {
        if (existing == name) return held;
    }
    return nullptr;
}

bool AnimationPlayer::add_animation(std::string_view library, std::string name,
                                    std::shared_ptr<Animation> animation) {
    std::shared_ptr<Animation_library> target = get_animation_library(library);
    if (!target) {
        target = std::make_shared<Animation_library>();
        // Check the animation first so that a refused one leaves no empty library behind.
        if (!target->add_animation(std::move(name), std::move(animation))) return false;
        return add_animation_library(std::string(library), std::move(target));
    }
    return target->add_animation(std::move(name), std::move(animation));
}

// Splits at the first '/': "hero/walk" looks for "walk" in library "hero", while "walk" alone
// looks in the default library "".
std::shared_ptr<Animation> AnimationPlayer::get_animation(std::string_view name) const {
    const size_t slash = name.find('/');
    const std::string_view library =
        slash == std::string_view::npos ? std::string_view{} : name.substr(0, slash);
    const std::string_view inside = slash == std::string_view::npos ? name : name.substr(slash + 1);
    std::shared_ptr<Animation_library> held = get_animation_library(library);
    return held ? held->get_animation(inside) : nullptr;
}

bool AnimationPlayer::play(std::string_view name, double custom_speed) {
    if (!std::isfinite(custom_speed) || custom_speed < 0) return false;
    std::string wanted(name.empty() ? std::string_view(assigned_) : name);
    std::shared_ptr<Animation> animation = get_animation(wanted);
    if (!animation) return false;
    // Stored before the early return below, so playing an already running animation again still
    // changes its speed without moving the head.
    custom_speed_ = custom_speed;
    // Comparing the object as well as the name makes a replaced library entry start from 0 instead
    // of resuming at the old position.
    const bool same = wanted == assigned_ && animation == animation_;
    // from_start_ tells a fresh start from a finished run when the length is 0: the head is at 0
    // >= 0 in both cases, but after play() the first step is still due.
    const bool finished = same && !loops(*animation) && position_ >= length_of(*animation) && !from_start_;
    if (same && playing_ && !finished) return true;
    ++generation_;
    if (!same || finished) {
        animation_ = std::move(animation);
        assigned_ = std::move(wanted);
        position_ = 0;
        from_start_ = true;
    }
    playing_ = true;
    return true;
}

// from_start_ is left alone, so pausing before the first step keeps the keys at 0 due on resume.
void AnimationPlayer::pause() {
    if (!playing_) return;
    playing_ = false;
    ++generation_;
}

// The assigned animation is kept, so play() with an empty name starts it again from 0, with its
// keys at 0 due once more.
void AnimationPlayer::stop() {
    playing_ = false;
    position_ = 0;
    from_start_ = animation_ != nullptr;
    ++generation_;
}

void AnimationPlayer::seek(double time, bool update) {
    if (!animation_) return;
    ++generation_;
    const double length = length_of(*animation_);
    if (std::isnan(time)) time = 0;
    if (loops(*animation_)) {
        time = std::fmod(time, length);
        // fmod keeps the sign of the time: with length 2, seeking to -0.5 gives -0.5 here and ends
        // at 1.5.
        if (time < 0) time += length;
        if (!(time >= 0 && time < length)) time = 0;  // infinities, and -tiny + length rounding to length
    } else {
        time = std::clamp(time, 0.0, length);
    }
    position_ = time;
    from_start_ = false;
    if (update) apply_values(animation_, position_, generation_);
}

void AnimationPlayer::advance(double delta) {
    if (!std::isfinite(delta) || delta < 0) return;
    // The product can still be negative or overflow through speed_scale, and step refuses both. A
    // zero product is a real step that applies values at the current head.
    step(delta * speed_scale * custom_speed_);
}

void AnimationPlayer::internal_ready() {
    if (!autoplay.empty()) play(autoplay);
}

void AnimationPlayer::internal_process(double delta) {
    if (playing_) advance(delta);
}

Node* AnimationPlayer::track_target(Node& base, std::string_view node_path) {
    if (node_path.empty() || node_path == ".") return &base;
    return base.get_node(node_path);
}

bool AnimationPlayer::apply_values(const std::shared_ptr<Animation>& animation, double time,
                                   uint64_t generation) {
    // Taken before any setter runs. After each write it is tested ahead of generation_, because
    // that member is gone if the setter freed the player.
    const std::weak_ptr<const void> life = this->life();
    for (int track = 0; track < animation->track_count(); ++track) {
        if (animation->track_get_type(track) != Animation::Track_type::VALUE ||
            !animation->track_is_enabled(track) || animation->track_get_key_count(track) == 0)
            continue;
        // A local copy, because node_path and property are views into it and have to last through
        // the write.
        const std::string path = animation->track_get_path(track);
        auto [node_path, property] = Animation::split_path(path);
        Node* base = root();
        // True because playback has not changed: step carries on and can still finish the
        // animation.
        if (!base) return true;
        if (target_caches_.size() <= static_cast<size_t>(track)) target_caches_.resize(track + 1);
        Node* target = property.empty() ? nullptr
                       : node_path.empty() || node_path == "."
                           ? base
                           : base->get_node(node_path, target_caches_[track]);
        // A missing node or an empty property skips only this track.
        if (!target) continue;
        set_indexed_property(*target, property, animation->value_track_interpolate(track, time));
        // A game setter may do anything, even change the playback.
        if (life.expired() || generation != generation_) return false;
    }
    return true;
}

void AnimationPlayer::step(double amount) {
    if (!animation_ || !std::isfinite(amount) || amount < 0) return;
    // Held here: a method may replace or drop the animation while we call it.
    const std::shared_ptr<Animation> animation = animation_;
    const double length = length_of(*animation);
    const bool looping = loops(*animation);
    const double from = position_;
    const bool from_start = from_start_;
    // At the end with nothing due, further steps do nothing, so animation_finished is not emitted
    // again. A zero-length animation just started passes through thanks to from_start: its keys at
    // 0 are called and it finishes in that one step.
    if (!looping && from >= length && !from_start) return;
    const uint64_t generation = ++generation_;
    from_start_ = false;

    // Holds copies rather than track and key indices, since the setters and methods that run
    // before a call may edit the animation.
    struct Call {
        std::string path;
        std::string method;
        Array args;
    };
    std::vector<Call> calls;
    // Keys of every enabled method track with lo < t <= hi (or lo <= t), in time order, ties in
    // track order.
    auto collect = [&](double lo, bool lo_included, double hi) {
        std::vector<Passed_key> passed;
        for (int track = 0; track < animation->track_count(); ++track) {
            if (animation->track_get_type(track) != Animation::Track_type::METHOD ||
                !animation->track_is_enabled(track))
                continue;
            for (int key = 0; key < animation->track_get_key_count(track); ++key) {
                const double t = animation->track_get_key_time(track, key);
                if ((t > lo || (lo_included && t == lo)) && t <= hi) passed.push_back({t, track, key});
            }
        }
        std::stable_sort(passed.begin(), passed.end(),
                         [](const Passed_key& a, const Passed_key& b) { return a.time < b.time; });
        for (const Passed_key& k : passed)
            calls.push_back({animation->track_get_path(k.track),
                             animation->method_track_get_name(k.track, k.key),
                             animation->method_track_get_params(k.track, k.key)});
    };

    bool finished = false;
    if (!looping) {
        const double to = std::min(from + amount, length);
        finished = from + amount >= length;
        collect(from, from_start, to);
        // Moved before any setter or method runs, so code called from this step reads the new
        // position.
        position_ = to;
    } else {
        // At most one loop's worth of keys, so that no key is called twice in a step.
        const double end = from + std::min(amount, length);
        // With length 2 and from 1.5, an amount of 1 gives end 2.5: keys in (1.5, 2] are called,
        // then those in [0, 0.5]. An amount of 5 is capped to end 3.5, giving (1.5, 2] and [0,
        // 1.5], each key once. When from_start is set, this call already takes the keys at 0, so
        // the second one leaves them out.
        collect(from, from_start, std::min(end, length));
        // Landing exactly on the end wraps to 0, and the keys at 0 belong to the new round.
        if (end >= length) collect(0, !from_start, end - length);
        // Uses the full amount, not the capped one: 1.5 + 5 in a loop of 2 lands on 0.5.
        position_ = std::fmod(from + amount, length);
        if (!std::isfinite(position_)) position_ = 0;  // a sum past the largest double
    }

    if (!apply_values(animation, position_, generation)) return;
    const std::weak_ptr<const void> life = this->life();
    for (const Call& call : calls) {
        // Looked up again for each call, as the previous method may have changed the tree. Without
        // a root the remaining calls are dropped, but the finish below is still reported.
        Node* base = root();
        if (!base) break;
        if (Node* target = track_target(*base, call.path)) target->call_method(call.method, call.args);
        if (life.expired() || generation != generation_) return;
    }
    if (finished) {
        // Cleared before the signal, so that a handler calling play() is not undone afterwards.
        playing_ = false;
        animation_finished.emit(assigned_);
    }
}

bool AnimationPlayer::set_property(std::string_view name, const Variant& value) {
    if (name == "speed_scale") return store_property(speed_scale, value);
    return Node::set_property(name, value);
}

Variant AnimationPlayer::get_property(std::string_view name) const {
    if (name == "speed_scale") return speed_scale;
    return Node::get_property(name);
}

bool AnimationPlayer::call_method(std::string_view name, const Array& args) {
    // Any result, even false, is final; only an empty optional passes the name on to Node.
    if (std::optional<bool> handled = call_playback_method(*this, name, args)) return *handled;
    return Node::call_method(name, args);
}
