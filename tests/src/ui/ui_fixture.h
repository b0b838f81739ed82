#pragma once

#include <SDL.h>

#include <functional>
#include <memory>

#include "engine/input/input.h"
#include "engine/render/display.h"
#include "engine/scene/scene_tree.h"
#include "test_app.h"
#include "ui/screen.h"
#include "utils/load.h"

// A started headless App with synthetic input: presses are whole (down in one frame, up in the next).
class Ui_test : public testing::Test {
  public:
    App& start(App_setup setup = {}, const std::function<void(App&)>& before = {}) {
        test = std::make_unique<Test_app>(std::move(setup));
        return test->start(before);
    }
    App& app() { return test->app(); }
    Input& input() { return app().input(); }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            app().step();
    }
    void step_seconds(double seconds) { step(static_cast<int>(seconds * App::PHYSICS_TICKS_PER_SECOND)); }
    // As the game's loop does, the window's events, a step, then the frame shown; but the last frame is
    // left unshown, for a screenshot to read it.
    void show_for(double seconds) {
        const int frames = static_cast<int>(seconds * App::PHYSICS_TICKS_PER_SECOND);
        for (int frame = 0; frame < frames; ++frame) {
            if (frame > 0) app().display().present();
            app().display().poll_events();
            step();
        }
    }
    void push(const Input_event& event) { input().push_event(event); }
    // Down, a frame, up, a frame.
    void press(const Input_event& down) {
        push(down);
        step();
        Input_event up = down;
        up.pressed = false;
        push(up);
        step();
    }
    void press_key(int key) { press(Input_event::key(key)); }
    // A click of the left button in the middle of a control, as the mouse makes it.
    void click(const Control& control) {
        const Vector2 at = control.get_global_transform().xform(control.size / 2);
        Input_event motion = Input_event::mouse_motion(at);
        push(motion);
        Input_event button = Input_event::mouse_button(SDL_BUTTON_LEFT, true);
        button.position = at;
        push(button);
        step();
        button.pressed = false;
        push(button);
        step();
    }
    // The screen shown now: the last one under the root that is not being left.
    Screen* current_screen() {
        Screen* found = nullptr;
        for (const auto& child : app().tree().root().children()) {
            auto* screen = dynamic_cast<Screen*>(child.get());
            if (screen && !screen->is_queued_for_deletion()) found = screen;
        }
        return found;
    }
    template <class T>
    T* current() {
        return dynamic_cast<T*>(current_screen());
    }
    // An App that starts on the title screen, as the game does.
    App& start_on_title(App_setup setup = {}) {
        setup.main_scene = std::string(Load::TITLE_SCREEN);
        return start(std::move(setup));
    }
    Screen& add_screen() { return app().tree().root().emplace_child<Screen>("Test_screen"); }

    std::unique_ptr<Test_app> test;
};
