/*
 * Shows a short rising label: both init methods go through show, which starts the timer that
 * process reads to move the text and whose timeout fades the node out and removes it.
 */
#include "pimlet/fun_notification.h"

#include <cmath>
#include <string>

#include "engine/scene/timer.h"
#include "utils/fader.h"
#include "utils/utils.h"

Fun_notification::Fun_notification() : Text2D("Fun_notification") {
    timer_ = &emplace_child<Timer>("Timer");
    timer_->one_shot = true;
    timer_->wait_time = DURATION;
    timer_->timeout.connect(*this, [this] { Fader::fadeout_and_remove(*this, FADE_OUT); });
    font_size = 40;
}

void Fun_notification::init(double fun) {
    // A loss brings its own minus sign: -29.6 becomes "-30", while a gain needs the "+" added.
    const std::string amount = std::to_string(std::lround(fun));
    if (fun > 0) {
        show("+" + amount, LIME_GREEN);
    } else {
        show(amount, ORANGE_RED);
    }
}

void Fun_notification::init_100pct() {
    show("100%", GOLD);
}

void Fun_notification::show(std::string label, Color tint) {
    text = std::move(label);
    color = tint;
    position = INIT_POS;
    Fader::fadein(*this);
    timer_->start();
}

void Fun_notification::process(double) {
    if (!timer_->is_stopped()) position = Utils::timer_lerp(INIT_POS, FINAL_POS, *timer_);
}
