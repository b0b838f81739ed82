#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/input/gamepads.h"
#include "engine/input/input.h"

// SDL's game controllers over virtual joysticks, for the length of a test: no hardware, no window.
class Virtual_pads {
  public:
    Virtual_pads() {
        Gamepads::use_positional_buttons();
        available_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    }
    ~Virtual_pads() {
        while (!pads_.empty())
            detach(pads_.back());
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    Virtual_pads(const Virtual_pads&) = delete;
    Virtual_pads& operator=(const Virtual_pads&) = delete;

    bool available() const { return available_; }

    // Returns SDL's instance id of the new pad.
    SDL_JoystickID attach(const char* name, uint16_t vendor, uint16_t product) {
        SDL_VirtualJoystickDesc desc;
        SDL_zero(desc);
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_DPAD_RIGHT + 1;
        desc.vendor_id = vendor;
        desc.product_id = product;
        desc.name = name;
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        EXPECT_GE(index, 0) << SDL_GetError();
        const SDL_JoystickID pad = SDL_JoystickGetDeviceInstanceID(index);
        pads_.push_back(pad);
        return pad;
    }

    void detach(SDL_JoystickID pad) {
        for (int index = 0; index < SDL_NumJoysticks(); ++index) {
            if (SDL_JoystickGetDeviceInstanceID(index) == pad) SDL_JoystickDetachVirtual(index);
        }
        std::erase(pads_, pad);
    }

    // The pad must be open (pumped once after attach).
    void press(SDL_JoystickID pad, int button, bool down = true) {
        SDL_JoystickSetVirtualButton(SDL_JoystickFromInstanceID(pad), button, down ? 1 : 0);
    }
    void tilt(SDL_JoystickID pad, int axis, Sint16 value) {
        SDL_JoystickSetVirtualAxis(SDL_JoystickFromInstanceID(pad), axis, value);
    }

    // A virtual trigger starts at the middle of SDL's raw range, which reads as half pulled; a real one
    // rests at the bottom.
    void rest_triggers(SDL_JoystickID pad) {
        tilt(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_JOYSTICK_AXIS_MIN);
        tilt(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, SDL_JOYSTICK_AXIS_MIN);
    }

    // Hands SDL's pending events to the input devices.
    static void pump(Input& input) {
        SDL_JoystickUpdate();
        SDL_Event event;
        while (SDL_PollEvent(&event))
            input.handle_sdl_event(event);
    }

  private:
    bool available_ = false;
    std::vector<SDL_JoystickID> pads_;
};
