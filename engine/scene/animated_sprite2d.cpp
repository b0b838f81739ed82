/*
 * Keeps named frame sequences and plays one of them on a sprite. The sprite looks its sequence up
 * by name at each use, so edits to shared frames show at once. Its position is a frame index plus
 * the share of that frame already shown, which internal_process advances by the elapsed time.
 * Signals go out in the middle of that advance, and the generation counter tells it when a handler
 * has restarted playback or set the frame, so that it stops there.
 */
#include "engine/scene/animated_sprite2d.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/property_value.h"
#include "engine/scene/sprite2d.h"

bool Sprite_frames::add_animation(std::string name, double speed, bool loop) {
    if (name.empty() || find(name)) return false;
    Sequence sequence;
    sequence.name = std::move(name);
    // An unusable speed becomes 0, which holds the frame, whereas set_speed refuses it and keeps
    // the old one.
    sequence.speed = std::isfinite(speed) && speed >= 0 ? speed : 0;
    sequence.loop = loop;
    animations_.push_back(std::move(sequence));
    return true;
}

bool Sprite_frames::remove_animation(std::string_view name) {
    // Names are unique, so at most one sequence goes.
    return std::erase_if(animations_, [&](const Sequence& s) { return s.name == name; }) > 0;
}

std::vector<std::string> Sprite_frames::animation_names() const {
    std::vector<std::string> names;
    for (const Sequence& s : animations_)
        names.push_back(s.name);
    return names;
}

bool Sprite_frames::add_frame(std::string_view animation, Rect2 region, double duration) {
    Sequence* sequence = find(animation);
    if (!sequence || !std::isfinite(duration) || duration <= 0) return false;
    sequence->frames.push_back({region, duration});
    return true;
}

int Sprite_frames::frame_count(std::string_view animation) const {
    const Sequence* sequence = find(animation);
    return sequence ? static_cast<int>(sequence->frames.size()) : 0;
}

const Sprite_frames::Frame* Sprite_frames::frame(std::string_view animation, int index) const {
    const Sequence* sequence = find(animation);
    // The negative test must precede the cast, which would turn -1 into a huge index.
    if (!sequence || index < 0 || static_cast<size_t>(index) >= sequence->frames.size()) return nullptr;
    return &sequence->frames[static_cast<size_t>(index)];
}

bool Sprite_frames::set_speed(std::string_view animation, double frames_per_second) {
    Sequence* sequence = find(animation);
    if (!sequence || !std::isfinite(frames_per_second) || frames_per_second < 0) return false;
    sequence->speed = frames_per_second;
    return true;
}

double Sprite_frames::speed(std::string_view animation) const {
    const Sequence* sequence = find(animation);
    return sequence ? sequence->speed : 0;
}

bool Sprite_frames::set_loop(std::string_view animation, bool loop) {
    Sequence* sequence = find(animation);
    if (!sequence) return false;
    sequence->loop = loop;
    return true;
}

bool Sprite_frames::loop(std::string_view animation) const {
    const Sequence* sequence = find(animation);
    return sequence && sequence->loop;
}

const Sprite_frames::Sequence* Sprite_frames::find(std::string_view name) const {
    for (const Sequence& s : animations_) {
        if (s.name == name) return &s;
    }
    return nullptr;
}

Sprite_frames::Sequence* Sprite_frames::find(std::string_view name) {
    // Runs the const search and casts the result back, which is allowed because this object is not
    // const here.
    return const_cast<Sequence*>(std::as_const(*this).find(name));
}

// Null without frames or when animation_ names nothing, as after that animation was removed.
// Callers fetch it anew because adding or removing animations can move the sequences in memory.
const Sprite_frames::Sequence* AnimatedSprite2D::sequence() const {
    return sprite_frames ? sprite_frames->find(animation_) : nullptr;
}

void AnimatedSprite2D::restart() {
    frame_ = 0;
    progress_ = 0;
    finished_ = false;
    ++generation_;
}

bool AnimatedSprite2D::play(std::string_view name, double custom_speed) {
    if (!std::isfinite(custom_speed) || custom_speed < 0) return false;
    if (name.empty()) name = animation_;
    // Tested before anything is changed, so a failed play leaves the current playback running.
    if (!sprite_frames || !sprite_frames->find(name)) return false;
    if (name != animation_) {
        animation_ = std::string(name);
        restart();
    } else if (finished_) {
        restart();
    }
    custom_speed_ = custom_speed;
    playing_ = true;
    return true;
}

void AnimatedSprite2D::pause() {
    playing_ = false;
}

void AnimatedSprite2D::stop() {
    playing_ = false;
    restart();
}

bool AnimatedSprite2D::set_animation(std::string_view name) {
    if (!sprite_frames || !sprite_frames->find(name)) return false;
    // Tracks set this on every step: the same name must not rewind.
    if (name == animation_) return true;
    animation_ = std::string(name);
    restart();
    return true;
}

void AnimatedSprite2D::set_frame(int frame) {
    const Sprite_frames::Sequence* current = sequence();
    const int last = current ? static_cast<int>(current->frames.size()) - 1 : 0;
    // With no animation last is 0, and with no frames it is -1. The max turns both into 0, so
    // clamp gets a valid range and the result is frame 0.
    const int clamped = std::clamp(frame, 0, std::max(0, last));
    const bool changed = clamped != frame_;
    frame_ = clamped;
    progress_ = 0;
    finished_ = false;
    // Setting the frame already shown still rewinds its progress and ends a step in progress; only
    // the signal depends on the index having changed.
    ++generation_;
    if (changed) frame_changed.emit();
}

Rect2 AnimatedSprite2D::current_region() const {
    const Sprite_frames::Sequence* current = sequence();
    // frame_ can lie past the end, for example after sprite_frames was replaced by one with a
    // shorter animation of the same name.
    if (!current || static_cast<size_t>(frame_) >= current->frames.size()) return {};
    return current->frames[static_cast<size_t>(frame_)].region;
}

void AnimatedSprite2D::draw(Canvas& canvas) const {
    if (!sprite_frames) return;
    draw_texture_region(canvas, sprite_frames->texture, current_region(), centered, offset, flip_h, flip_v);
}

void AnimatedSprite2D::internal_ready() {
    // An unknown autoplay name makes play return false, and the sprite just stays stopped.
    if (!autoplay.empty()) play(autoplay);
}

void AnimatedSprite2D::internal_process(double delta) {
    if (!playing_) return;
    const Sprite_frames::Sequence* current = sequence();
    if (!current || current->frames.empty()) return;
    // Time measured in frame periods.
    double budget = delta * current->speed * speed_scale * custom_speed_;
    // At 5 frames per second a delta of 0.5 gives a budget of 2.5 periods. The negated test also
    // catches NaN, which a plain `budget <= 0` would let through.
    if (!(budget > 0) || !std::isfinite(budget)) return;
    if (current->loop) {
        double cycle = 0;
        for (const auto& f : current->frames)
            cycle += f.duration;
        // Drops whole loops: 7.5 periods over a cycle of 3 leave 1.5. This bounds the work below
        // after a long stall, and no signals are sent for the dropped loops. The cycle is above
        // zero because add_frame takes only positive durations.
        if (budget > cycle) budget = std::fmod(budget, cycle);
    }
    // Handlers may stop, switch, free us or edit the frames: re-read everything after each emit.
    const std::weak_ptr<const void> life = this->life();
    const uint64_t generation = generation_;
    // The extra reference keeps these frames alive if a handler replaces sprite_frames during the
    // step.
    const std::shared_ptr<Sprite_frames> frames = sprite_frames;
    while (budget > 0) {
        current = frames->find(animation_);
        if (!current || static_cast<size_t>(frame_) >= current->frames.size()) return;
        const size_t count = current->frames.size();
        const double length = current->frames[static_cast<size_t>(frame_)].duration;
        // A frame of 2 periods with progress 0.25 has 1.5 left. A budget of exactly that much
        // moves on to the next frame.
        const double left = length * (1 - progress_);
        if (budget < left) {
            progress_ += budget / length;
            return;
        }
        budget -= left;
        progress_ = 0;
        if (static_cast<size_t>(frame_) + 1 < count) {
            ++frame_;
            frame_changed.emit();
        } else if (current->loop) {
            frame_ = 0;
            animation_looped.emit();
            // The life test comes first because generation_ must not be read once a handler has
            // freed the sprite. It is needed between the two signals as well as after them.
            if (life.expired() || generation != generation_) return;
            if (count > 1) frame_changed.emit();
        } else {
            // The finished state is complete before the signal, so a handler that calls play
            // starts the animation over. Returning straight afterwards avoids touching a sprite
            // the handler may have freed.
            progress_ = 1;
            playing_ = false;
            finished_ = true;
            animation_finished.emit();
            return;
        }
        if (life.expired() || generation != generation_) return;
    }
}

bool AnimatedSprite2D::set_property(std::string_view name, const Variant& value) {
    if (name == "animation") return value.is_text() && set_animation(value.as_text());
    if (name == "frame") {
        int frame = 0;
        if (!store_property(frame, value)) return false;
        // Goes through set_frame so that clamping, the rewind and frame_changed apply, unlike the
        // plain fields below.
        set_frame(frame);
        return true;
    }
    if (name == "speed_scale") return store_property(speed_scale, value);
    if (name == "centered") return store_property(centered, value);
    if (name == "offset") return store_property(offset, value);
    if (name == "flip_h") return store_property(flip_h, value);
    if (name == "flip_v") return store_property(flip_v, value);
    return Node2D::set_property(name, value);
}

Variant AnimatedSprite2D::get_property(std::string_view name) const {
    if (name == "animation") return animation_;
    if (name == "frame") return frame_;
    if (name == "speed_scale") return speed_scale;
    if (name == "centered") return centered;
    if (name == "offset") return offset;
    if (name == "flip_h") return flip_h;
    if (name == "flip_v") return flip_v;
    return Node2D::get_property(name);
}

bool AnimatedSprite2D::call_method(std::string_view name, const Array& args) {
    // An empty optional passes the call on to Node2D. A handled call returns its own result, so a
    // false from it does not reach the base class.
    if (std::optional<bool> handled = call_playback_method(*this, name, args)) return *handled;
    return Node2D::call_method(name, args);
}
