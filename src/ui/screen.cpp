/*
 * Ties a screen to the App's devices once it enters the tree: attach_to_devices() takes the
 * current letterbox, then subscribes to input events and window resizes. Without a current App it
 * does nothing.
 */
#include "ui/screen.h"

#include "app.h"
#include "engine/input/input.h"
#include "engine/render/display.h"

Screen::Screen(std::string name) : Gui(std::move(name)) {
    layout_preset = Layout_preset::FULL_RECT;
    tree_entered.connect(*this, [this] { attach_to_devices(); });
}

void Screen::attach_to_devices() {
    App* app = App::current_or_null();
    if (!app) return;
    Input& devices = app->input();
    Display& display = app->display();
    letterbox = display.letterbox();
    // Entering the tree again runs this again; the check keeps a live connection from being
    // doubled, which would deliver each event twice.
    if (!devices.event_received.is_connected(events_)) {
        events_ = devices.event_received.connect(*this, [this, &devices](const Input_event& event) {
            if (!is_queued_for_deletion()) input(event, devices.map);
        });
    }
    if (!devices.window_resized.is_connected(resizes_)) {
        resizes_ =
            devices.window_resized.connect(*this, [this, &display] { letterbox = display.letterbox(); });
    }
}
