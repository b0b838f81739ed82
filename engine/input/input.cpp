/*
 * Turns SDL events into the engine's own input events. handle_sdl_event picks a translation by
 * event type, and key, mouse, pad and touch input all end in push_event, which updates the action
 * states and then tells listeners. Pad connections and window resizes emit their own signals
 * instead. Touches depend on two pieces of shared state: window_size, which scales their
 * coordinates, and fingers_, which maps SDL's finger ids to small numbers.
 */
#include "engine/input/input.h"

#include <SDL.h>

#include <algorithm>

namespace {

constexpr int KEYBOARD_DEVICE = 0;
constexpr int MOUSE_DEVICE = 0;

// The raw range is lopsided: -32768 / 32767 is slightly below -1, so the clamp brings it back to
// exactly -1.
double axis_value(Sint16 raw) {
    return std::clamp(static_cast<double>(raw) / SDL_JOYSTICK_AXIS_MAX, -1.0, 1.0);
}

}  // namespace

void Input::push_event(const Input_event& event) {
    actions_.apply(map, event);
    event_received.emit(event);
}

void Input::handle_sdl_event(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            Input_event key =
                Input_event::key(event.key.keysym.sym, event.type == SDL_KEYDOWN, KEYBOARD_DEVICE);
            // Set separately because the key factory takes no echo argument.
            key.echo = event.key.repeat != 0;
            push_event(key);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (event.button.which == SDL_TOUCH_MOUSEID) break;  // touches arrive as touches
            Input_event button = Input_event::mouse_button(event.button.button,
                                                           event.type == SDL_MOUSEBUTTONDOWN, MOUSE_DEVICE);
            button.position = {static_cast<double>(event.button.x), static_cast<double>(event.button.y)};
            push_event(button);
            break;
        }
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) break;
            push_event(Input_event::mouse_motion(
                {static_cast<double>(event.motion.x), static_cast<double>(event.motion.y)},
                {static_cast<double>(event.motion.xrel), static_cast<double>(event.motion.yrel)},
                MOUSE_DEVICE));
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            // Pad events carry SDL's instance id; one that `gamepads` does not know is dropped.
            if (auto device = gamepads.device_of(event.cbutton.which)) {
                push_event(Input_event::pad_button(event.cbutton.button,
                                                   event.type == SDL_CONTROLLERBUTTONDOWN, *device));
            }
            break;
        case SDL_CONTROLLERAXISMOTION:
            if (auto device = gamepads.device_of(event.caxis.which)) {
                push_event(Input_event::pad_axis(event.caxis.axis, axis_value(event.caxis.value), *device));
            }
            break;
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
            // SDL's `which` is a device index on arrival but an instance id on removal, so the
            // whole event is handed over.
            if (auto change = gamepads.handle_device_event(event)) {
                joy_connection_changed.emit(change->device, change->connected);
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            // Only a finger going down may claim a number; a motion or release of an unknown
            // finger gives -1 and is dropped.
            const int finger = finger_index(event.tfinger.fingerId, event.type == SDL_FINGERDOWN);
            if (finger < 0) break;
            Input_event touch =
                Input_event::touch(finger, event.type != SDL_FINGERUP,
                                   {event.tfinger.x * window_size.x, event.tfinger.y * window_size.y});
            // SDL reports touches as fractions of the window: 0.25 across a 1280 wide window is
            // pixel 320, and deltas scale alike.
            touch.relative = {event.tfinger.dx * window_size.x, event.tfinger.dy * window_size.y};
            // The slot is emptied, not removed, so the other fingers keep their numbers.
            if (event.type == SDL_FINGERUP) fingers_[finger].reset();
            push_event(touch);
            break;
        }
        case SDL_WINDOWEVENT: handle_window_event(event); break;
        default: break;
    }
}

void Input::handle_window_event(const SDL_Event& event) {
    if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        // Stored before the signal, so listeners read the new size.
        window_size = {static_cast<double>(event.window.data1), static_cast<double>(event.window.data2)};
        window_resized.emit();
    }
}

int Input::finger_index(int64_t finger_id, bool down) {
    // SDL's ids are arbitrary; the game numbers the fingers on the screen from 0.
    for (size_t index = 0; index < fingers_.size(); ++index) {
        if (fingers_[index] == finger_id) return static_cast<int>(index);
    }
    if (!down) return -1;
    auto free = std::find(fingers_.begin(), fingers_.end(), std::nullopt);
    if (free == fingers_.end()) {
        // Numbers run from 0 to MAX_FINGER, so with 31 as the maximum a 33rd simultaneous finger
        // is refused.
        if (fingers_.size() > Input_event::MAX_FINGER) return -1;
        free = fingers_.insert(fingers_.end(), std::nullopt);
    }
    *free = finger_id;
    return static_cast<int>(free - fingers_.begin());
}
