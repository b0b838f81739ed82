#include "utils/fader.h"

#include <memory>

#include "engine/scene/canvas_item.h"
#include "engine/scene/timer.h"
#include "utils/utils.h"

namespace {

Color grey(double level) {
    return {level, level, level, 1};
}

}  // namespace

Fader::Fader(CanvasItem& item, bool fade_in, bool to_black, bool self_remove)
    : Node("Fader"), item_(&item), fade_in_(fade_in), to_black_(to_black), self_remove_(self_remove) {}

Fader& Fader::fade_from_black(CanvasItem& item, double duration) {
    return fade(item, true, duration, true, false);
}

Fader& Fader::fade_to_black(CanvasItem& item, double duration) {
    return fade(item, false, duration, true, false);
}

Fader& Fader::fadein(CanvasItem& item, double duration) {
    return fade(item, true, duration, false, false);
}

Fader& Fader::fadeout(CanvasItem& item, double duration) {
    return fade(item, false, duration, false, false);
}

Fader& Fader::fadeout_and_remove(CanvasItem& item, double duration) {
    return fade(item, false, duration, false, true);
}

Fader& Fader::fade(CanvasItem& item, bool fade_in, double duration, bool to_black, bool self_remove) {
    // Two faders would fight over the same tint every frame: the latest fade has the last word. The one
    // it cuts short first jumps to its own end, so nothing stays half-way, and hands over any removal
    // it was asked for.
    for (const auto& child : item.children()) {
        if (auto* other = dynamic_cast<Fader*>(child.get())) self_remove = other->interrupt() || self_remove;
    }
    auto owned = std::unique_ptr<Fader>(new Fader(item, fade_in, to_black, self_remove));
    Fader& fader = static_cast<Fader&>(item.add_child(std::move(owned)));
    fader.timer_ = &Utils::add_timer(fader, duration, true, [&fader] { fader.finish(); });

    item.visible = true;
    if (fade_in) {
        if (to_black) {
            item.modulate = grey(0);
        } else {
            item.modulate.a = 0;
        }
    }
    fader.timer_->start(duration);
    if (fader.timer_->is_stopped()) fader.finish();  // nothing to wait for
    return fader;
}

void Fader::process(double delta) {
    (void)delta;
    if (finished_ || timer_->is_stopped()) return;
    show_progress(Utils::timer_ratio(*timer_));
}

void Fader::show_progress(double ratio) {
    const double shown = fade_in_ ? 1 - ratio : ratio;
    if (to_black_) {
        item_->modulate = grey(shown);
    } else {
        item_->modulate.a = shown;
    }
}

void Fader::show_end() {
    if (to_black_) {
        item_->modulate = grey(fade_in_ ? 1 : 0);
    } else {
        item_->modulate.a = 1;
    }
}

void Fader::finish() {
    if (finished_) return;
    finished_ = true;
    show_end();
    if (!to_black_ && !fade_in_) item_->visible = false;
    // This runs inside our own timer's signal: both go at the end of the frame. Freeing the item takes
    // its children, this fader among them, along.
    if (self_remove_) {
        item_->queue_free();
    } else {
        queue_free();
    }
}

bool Fader::interrupt() {
    if (finished_) return false;
    finished_ = true;
    timer_->stop();
    show_end();  // hiding is left to the fade that takes over: it shows the item
    queue_free();
    return self_remove_;
}
