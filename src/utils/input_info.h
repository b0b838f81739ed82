#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/signal.h"
#include "engine/core/variant.h"
#include "engine/input/input_event.h"
#include "engine/scene/node.h"

class Input;

// Which devices the player uses and what their buttons are called: the keyboard or gamepad mode for the
// button hints, each pad's layout, the pointer's size and idle hiding, and the interface actions kept on the
// game's keys.
class Input_info : public Node {
  public:
    enum class Mouse_mode { SHOWN, AUTO, HIDDEN };
    enum class Gamepad_type { NINTENDO = 0, XBOX = 1, PLAYSTATION = 2 };

    static constexpr uint64_t MOUSE_IDLE_MSEC = 3000;
    // Sticks rest a little off centre; only a push that could move the player says a pad is in use.
    static constexpr double STICK_DEAD_ZONE = 0.5;
    static constexpr const char* GAMEPAD_SECTION = "Gamepad_input";
    static constexpr const char* KEYBOARD_SECTION = "Keyboard_input";

    struct Connected_pad {
        int device = 0;
        std::string pad_id;
        Gamepad_type type = Gamepad_type::XBOX;
    };

    explicit Input_info(Input& input) : Node("Input_info"), input_(input) {}

    Signal<> input_mode_changed;
    Signal<> gamepad_connected;
    Signal<> gamepad_disconnected;

    // [action, is keyboard] -> the events the action had before any saved remapping.
    std::map<std::pair<std::string, bool>, std::vector<Input_event>> default_buttons;
    uint64_t latest_mouse_input = 0;
    uint64_t latest_keyboard_input = 0;
    uint64_t latest_gamepad_input = 0;
    std::vector<Connected_pad> gamepads;  // in the order they connected
    Dictionary saved_gamepads;            // pad id -> Gamepad_type as a number
    Mouse_mode mouse_mode = Mouse_mode::SHOWN;

    bool gamepad_used() const { return latest_gamepad_input > latest_keyboard_input; }
    bool mouse_is_active() const;
    void set_mouse_mode(Mouse_mode mode);
    std::string event_name(const Input_event& event) const;
    void update_gamepad(int device, Gamepad_type type);
    void clear_actions(const std::string& action, bool on_keyboard);
    void update_built_in_events();
    void update_cursor();

    struct Pointer_choice {
        std::string image;
        Vector2 hotspot;
    };
    // The pointer image for a window of that size, from "cursor_huge" down to "cursor_tiny".
    static Pointer_choice pointer_for(Vector2 window_size);

    // A saved layout by pad id, else by the pad's name.
    Gamepad_type gamepad_type(const std::string& pad_id, const std::string& name) const;
    // The layout that names a pad event: its pad's, or the first pad's for an event of any pad.
    Gamepad_type layout_of(const Input_event& event) const;
    const Connected_pad* find_gamepad(int device) const;

    void on_joy_connection_changed(int device, bool connected);
    void on_input(const Input_event& event);

    void ready() override;
    void process(double delta) override;

  private:
    uint64_t now_msec() const;
    void store_types();
    void file_default_buttons(const std::string& action);
    // Where the player's saved bindings from the remapping screens will replace the defaults.
    void apply_saved_remapping(const std::string& action);

    Input& input_;
};

Input_info& input_info();
