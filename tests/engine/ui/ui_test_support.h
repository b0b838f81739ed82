#pragma once

#include <SDL_keycode.h>

#include "engine/input/input_event.h"
#include "engine/input/input_map.h"
#include "engine/render/recording_renderer.h"
#include "engine/render/tree_drawer.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/gui.h"

// A Gui in a scene tree with the built-in interface actions, and the ways a player reaches it.
class Ui_fixture {
  public:
    Ui_fixture() : gui(tree.root().emplace_child<Gui>()) {}

    SceneTree tree;
    Gui& gui;
    Input_map map = Input_map::with_built_in_actions();

    void key(int code) {
        gui.input(Input_event::key(code, true), map);
        gui.input(Input_event::key(code, false), map);
    }
    void pad(int button) {
        gui.input(Input_event::pad_button(button, true, 0), map);
        gui.input(Input_event::pad_button(button, false, 0), map);
    }
    // A click at a point of the window, taken through the Gui's letterbox.
    void click_window(Vector2 at) {
        gui.input(Input_event::mouse_motion(at), map);
        for (const bool down : {true, false}) {
            Input_event button = Input_event::mouse_button(Gui::LEFT_MOUSE_BUTTON, down, 0);
            button.position = at;
            gui.input(button, map);
        }
    }
    // A click at a logical point of the interface.
    void click(Vector2 logical) {
        gui.update_layout();
        click_window(gui.letterbox.to_window(logical));
    }
    const Recording_renderer& draw() {
        gui.update_layout();
        renderer.begin_frame({0, 0, 0, 1});
        drawer.draw(tree.root(), renderer);
        renderer.end_frame();
        return renderer;
    }

  private:
    Recording_renderer renderer;
    Tree_drawer drawer;
};
