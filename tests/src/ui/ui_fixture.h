#pragma once

#include <SDL.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "engine/input/input.h"
#include "engine/render/display.h"
#include "engine/render/sdl_renderer.h"
#include "engine/scene/scene_tree.h"
#include "test_app.h"
#include "ui/screen.h"
#include "utils/load.h"

// Synthetic input into one App, which is stepped for it: presses are whole (down in one frame, up in
// the next).
namespace synthetic {

// Down, a frame, up, a frame.
inline void press(App& app, const Input_event& down) {
    App::Scope scope(app);
    app.input().push_event(down);
    app.step();
    Input_event up = down;
    up.pressed = false;
    app.input().push_event(up);
    app.step();
}

// A click of the left button in the middle of a control, as the mouse makes it.
inline void click(App& app, const Control& control) {
    App::Scope scope(app);
    const Vector2 at = control.get_global_transform().xform(control.size / 2);
    app.input().push_event(Input_event::mouse_motion(at));
    Input_event button = Input_event::mouse_button(SDL_BUTTON_LEFT, true);
    button.position = at;
    app.input().push_event(button);
    app.step();
    button.pressed = false;
    app.input().push_event(button);
    app.step();
}

// The screen shown now: the last one under the root that is not being left.
inline Screen* current_screen(App& app) {
    Screen* found = nullptr;
    for (const auto& child : app.tree().root().children()) {
        auto* screen = dynamic_cast<Screen*>(child.get());
        if (screen && !screen->is_queued_for_deletion()) found = screen;
    }
    return found;
}

// The first node of that type and name under `under`, itself included.
template <class T>
T* find_named(Node& under, const std::string& name) {
    if (auto* found = dynamic_cast<T*>(&under); found && under.name() == name) return found;
    for (const auto& child : under.children()) {
        if (T* found = find_named<T>(*child, name)) return found;
    }
    return nullptr;
}

}  // namespace synthetic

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
    // The window of an App started with a display, null when there is none (the test then skips). A bare
    // X server has no window manager to make it full screen, though SDL believes it did: a plain window of
    // the logical size draws the same frame. The off-screen driver keeps its own size.
    Sdl_renderer* logical_size_window() {
        auto* window = dynamic_cast<Sdl_renderer*>(app().renderer());
        auto* display = dynamic_cast<Sdl_display*>(&app().display());
        if (window && display && std::string(SDL_GetCurrentVideoDriver()) != "offscreen") {
            SDL_SetWindowFullscreen(display->window(), 0);
            SDL_SetWindowSize(display->window(), 1920, 1080);
        }
        return window;
    }
    // Started with a real display and no sound device; the window as above.
    Sdl_renderer* start_with_window(App_setup setup = {}) {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        setup.headless = false;
        start(std::move(setup));
        return logical_size_window();
    }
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
    void press(const Input_event& down) { synthetic::press(app(), down); }
    void press_key(int key) { press(Input_event::key(key)); }
    void click(const Control& control) { synthetic::click(app(), control); }
    Screen* current_screen() { return synthetic::current_screen(app()); }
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
