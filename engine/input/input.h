#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/signal.h"
#include "engine/input/action_states.h"
#include "engine/input/gamepads.h"
#include "engine/input/input_event.h"
#include "engine/input/input_map.h"
#include "engine/input/pointer.h"

union SDL_Event;

// The input devices of one game: the map of actions, what is held, the gamepads and the pointer.
// Events come from SDL through handle_sdl_event, or are pushed as they are by the game and by tests.
class Input {
  public:
    explicit Input(bool use_sdl = false) : pointer(use_sdl) {}

    Input_map map;
    Gamepads gamepads;
    Pointer pointer;
    Vector2 window_size{1280, 720};

    // After the actions took the event into account.
    Signal<const Input_event&> event_received;
    Signal<int, bool> joy_connection_changed;  // device, connected
    Signal<> window_resized;

    void push_event(const Input_event& event);
    void handle_sdl_event(const SDL_Event& event);

    void begin_frame() { actions_.begin_frame(); }
    void end_frame() { actions_.end_frame(); }
    void begin_physics_tick() { actions_.begin_physics_tick(); }
    void end_physics_tick() { actions_.end_physics_tick(); }

    bool is_action_pressed(std::string_view action) const { return actions_.is_pressed(action); }
    bool is_action_just_pressed(std::string_view action) const { return actions_.is_just_pressed(action); }
    bool is_action_just_released(std::string_view action) const { return actions_.is_just_released(action); }
    double action_strength(std::string_view action) const { return actions_.strength(action); }
    // From -1 (negative held) to 1 (positive held).
    double get_axis(std::string_view negative, std::string_view positive) const {
        return action_strength(positive) - action_strength(negative);
    }

  private:
    void handle_window_event(const SDL_Event& event);
    int finger_index(int64_t finger_id, bool down);

    Action_states actions_;
    std::vector<std::optional<int64_t>> fingers_;  // SDL's finger id by our finger number
};
