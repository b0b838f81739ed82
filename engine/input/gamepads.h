#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

union SDL_Event;
struct _SDL_GameController;

// A connected gamepad, numbered by the game from 0 (the lowest free number when it connects).
struct Gamepad_info {
    int device = 0;
    std::string name;
    uint16_t vendor = 0;
    uint16_t product = 0;

    // How the game recognises the same model across runs: "vendor:product" in decimal.
    std::string pad_id() const;
};

// SDL game controllers, opened as SDL reports them and closed when they go.
class Gamepads {
  public:
    // The layout tables are positional: the bottom face button is "A" whatever is printed on it.
    // Set before SDL's game controller subsystem starts.
    static void use_positional_buttons();

    Gamepads() = default;
    ~Gamepads();
    Gamepads(const Gamepads&) = delete;
    Gamepads& operator=(const Gamepads&) = delete;

    struct Change {
        int device = 0;
        bool connected = false;
    };
    // For SDL_CONTROLLERDEVICEADDED and SDL_CONTROLLERDEVICEREMOVED; nothing for anything else, or a pad
    // already known, or one that cannot be opened.
    std::optional<Change> handle_device_event(const SDL_Event& event);

    // The game's number for SDL's joystick instance id, when it is one of ours.
    std::optional<int> device_of(int32_t instance_id) const;
    const Gamepad_info* find(int device) const;
    std::vector<int> connected() const;  // in the order they connected

  private:
    struct Pad {
        Gamepad_info info;
        int32_t instance_id = -1;
        _SDL_GameController* controller = nullptr;
    };

    std::optional<Change> open(int device_index);
    std::optional<Change> close(int32_t instance_id);
    int free_device() const;

    std::vector<Pad> pads_;
};
