#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/error.h"
#include "engine/core/variant.h"

enum class Input_kind { KEY, MOUSE_BUTTON, MOUSE_MOTION, PAD_BUTTON, PAD_AXIS, TOUCH };

// One thing a device did, or, in the input map, one thing an action is bound to.
// `code` is the key code (SDL keycode), the mouse or pad button number, the pad axis number or the finger.
struct Input_event {
    static constexpr int ALL_DEVICES = -1;
    // Bounds of what the text form accepts: anything past them is not from a real device.
    static constexpr int MAX_DEVICE = 1023;
    static constexpr int MAX_PAD_BUTTON = 63;
    static constexpr int MAX_PAD_AXIS = 15;
    static constexpr int MAX_MOUSE_BUTTON = 31;
    static constexpr int MAX_FINGER = 31;
    static constexpr double MAX_COORDINATE = 1e7;
    static constexpr size_t MAX_TEXT_SIZE = 256;

    // Positional pad buttons and axes, numbered like SDL's game controller.
    enum Pad_button {
        PAD_A,
        PAD_B,
        PAD_X,
        PAD_Y,
        PAD_BACK,
        PAD_GUIDE,
        PAD_START,
        PAD_LEFT_STICK,
        PAD_RIGHT_STICK,
        PAD_LEFT_SHOULDER,
        PAD_RIGHT_SHOULDER,
        PAD_DPAD_UP,
        PAD_DPAD_DOWN,
        PAD_DPAD_LEFT,
        PAD_DPAD_RIGHT,
    };
    enum Pad_axis {
        AXIS_LEFT_X,
        AXIS_LEFT_Y,
        AXIS_RIGHT_X,
        AXIS_RIGHT_Y,
        AXIS_TRIGGER_LEFT,
        AXIS_TRIGGER_RIGHT
    };

    Input_kind kind = Input_kind::KEY;
    int device = ALL_DEVICES;
    int code = 0;
    bool pressed = false;
    bool echo = false;  // a key held down repeating: not part of the text form
    double value = 0;   // pad axis, -1 to 1; a binding holds its direction as +1 or -1
    Vector2 position;   // mouse and touch, in window pixels
    Vector2 relative;   // mouse motion

    static Input_event key(int keycode, bool pressed = true, int device = ALL_DEVICES);
    static Input_event mouse_button(int button, bool pressed = true, int device = ALL_DEVICES);
    static Input_event mouse_motion(Vector2 position, Vector2 relative = {}, int device = 0);
    static Input_event pad_button(int button, bool pressed = true, int device = ALL_DEVICES);
    static Input_event pad_axis(int axis, double value, int device = ALL_DEVICES);
    static Input_event touch(int finger, bool pressed, Vector2 position, int device = 0);

    bool is_key() const { return kind == Input_kind::KEY; }
    bool is_pad() const { return kind == Input_kind::PAD_BUTTON || kind == Input_kind::PAD_AXIS; }
    bool is_mouse() const { return kind == Input_kind::MOUSE_BUTTON || kind == Input_kind::MOUSE_MOTION; }
    int direction() const { return value > 0 ? 1 : -1; }

    // Whether this binding (an event of the input map) is the same control as `event`: same kind, device
    // (or any) and number; an axis matches in both directions, its strength tells them apart.
    bool binds(const Input_event& event) const;
    // Equal as bindings: what the input map keeps once.
    bool same_binding(const Input_event& other) const;

    // How far this binding is pressed by `event` (which it binds), from 0 to 1; an axis only counts past
    // the dead zone and in the binding's direction.
    double strength(const Input_event& event, double deadzone) const;

    // What the player's system calls it ("Space", "Left Mouse Button", "Gamepad Button 0 (A)").
    std::string description() const;
    // The Xbox label of a pad button or trigger in its position ("A", "LB", "LT"), when it has one.
    std::optional<std::string> xbox_label() const;
    // "UP", "DOWN", "LEFT" or "RIGHT" for a D-pad button.
    std::optional<std::string> dpad_direction() const;

    // "kind(field=value,...)", read back by parse_input_event.
    std::string to_text() const;

    bool operator==(const Input_event&) const = default;
};

// Never trusts the text: anything malformed, unknown or out of bounds is an error.
Result<Input_event> parse_input_event(std::string_view text);

// A list of events as stored in a configuration value: an array of their texts.
constexpr size_t MAX_STORED_EVENTS = 32;
Variant events_to_variant(const std::vector<Input_event>& events);
Result<std::vector<Input_event>> events_from_variant(const Variant& value);
