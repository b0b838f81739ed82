/*
 * Draws a gauge whose filled width and fill colour are set separately by update. The width follows
 * the range's own ratio, while the colour is chosen relative to the limit. The timer fades the bar
 * out after autohide, unless fadein stops it first.
 */
#include "ui/colored_bar.h"

#include "engine/scene/timer.h"
#include "engine/ui/basic_controls.h"
#include "utils/fader.h"
#include "utils/precision_2d_buffer.h"

Colored_bar::Colored_bar(std::string name) : Range(std::move(name)) {
    min_value = 0;
    max_value = 1;
    step = 0;
    size = DEFAULT_SIZE;
    ramp.add_node(0.0, FIREBRICK);
    ramp.add_node(0.5, DARK_ORANGE);
    ramp.add_node(1.0, LIME_GREEN);
    background_.bg_color = {0, 0, 0, 0.5};
    background_.corner_radius = 6;
    fill_.bg_color = LIME_GREEN;
    fill_.corner_radius = 6;
    limit_marker_ = &emplace_child<ColorRect>("Limit");
    // Takes the bar's height, so size has to be set before this.
    limit_marker_->size = {4, size.y};
    limit_marker_->visible = false;
    timer_ = &emplace_child<Timer>("Timer");
    timer_->one_shot = true;
    timer_->wait_time = AUTOHIDE_SECONDS;
    timer_->timeout.connect(*this, [this] { Fader::fadeout(*this); });
}

void Colored_bar::update(double ratio, double color_ratio) {
    set_value(ratio);
    // With limit 0.8 a colour ratio of 0.4 lands halfway up the ramp; exactly 0.8 is still the
    // ramp's end, not gold.
    fill_.bg_color = color_ratio > limit ? GOLD : ramp.get_color(precision_ratio(color_ratio, limit));
}

void Colored_bar::set_limit(double new_limit) {
    limit = new_limit;
    // A limit of 0.75 on a bar 200 wide puts the marker at x 150.
    limit_marker_->position = {size.x * limit, 0};
    limit_marker_->visible = true;
}

void Colored_bar::autohide() {
    timer_->start();
}

void Colored_bar::fadein() {
    // Stopped first, or a pending autohide would fade the bar out again.
    timer_->stop();
    Fader::fadein(*this);
}

void Colored_bar::draw(Canvas& canvas) const {
    background_.draw(canvas, {{0, 0}, size});
    if (ratio() > 0) fill_.draw(canvas, {{0, 0}, {size.x * ratio(), size.y}});
}
