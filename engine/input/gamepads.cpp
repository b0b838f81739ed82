/*
 * Opens and closes SDL game controllers as device events arrive, and gives each pad a small device
 * number. SDL identifies an open pad by its instance id, which device_of translates to that
 * number. pads_ owns the open controllers: each is closed either on its removal event or in the
 * destructor.
 */
#include "engine/input/gamepads.h"

#include <SDL.h>

#include <algorithm>

std::string Gamepad_info::pad_id() const {
    return std::to_string(vendor) + ":" + std::to_string(product);
}

void Gamepads::use_positional_buttons() {
    // With "0", SDL reports face buttons by position instead of by their printed labels.
    SDL_SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0");
}

Gamepads::~Gamepads() {
    for (auto& pad : pads_)
        SDL_GameControllerClose(pad.controller);
}

std::optional<Gamepads::Change> Gamepads::handle_device_event(const SDL_Event& event) {
    // The same field holds a device index when a pad is added but an instance id when it is
    // removed.
    if (event.type == SDL_CONTROLLERDEVICEADDED) return open(event.cdevice.which);
    if (event.type == SDL_CONTROLLERDEVICEREMOVED) return close(event.cdevice.which);
    return std::nullopt;
}

std::optional<Gamepads::Change> Gamepads::open(int device_index) {
    // SDL reports the pads present at start-up as added too, and may do so twice.
    const SDL_JoystickID instance_id = SDL_JoystickGetDeviceInstanceID(device_index);
    if (instance_id < 0 || device_of(instance_id)) return std::nullopt;
    SDL_GameController* controller = SDL_GameControllerOpen(device_index);
    if (!controller) return std::nullopt;
    const char* name = SDL_GameControllerName(controller);
    // The number is chosen before the pad joins pads_, so only the other pads count as taken.
    Pad pad{.info = {.device = free_device(),
                     .name = name ? name : "",
                     .vendor = SDL_GameControllerGetVendor(controller),
                     .product = SDL_GameControllerGetProduct(controller)},
            .instance_id = instance_id,
            .controller = controller};
    pads_.push_back(std::move(pad));
    return Change{.device = pads_.back().info.device, .connected = true};
}

std::optional<Gamepads::Change> Gamepads::close(int32_t instance_id) {
    auto it =
        std::find_if(pads_.begin(), pads_.end(), [&](const Pad& p) { return p.instance_id == instance_id; });
    if (it == pads_.end()) return std::nullopt;
    // Copied first, because erasing the pad invalidates the iterator.
    const int device = it->info.device;
    SDL_GameControllerClose(it->controller);
    pads_.erase(it);
    return Change{.device = device, .connected = false};
}

// Picks the lowest unused number: with 0 and 2 taken it gives 1, so a pad plugged in again can
// fill the gap it left.
int Gamepads::free_device() const {
    int device = 0;
    while (find(device))
        ++device;
    return device;
}

std::optional<int> Gamepads::device_of(int32_t instance_id) const {
    for (const auto& pad : pads_) {
        if (pad.instance_id == instance_id) return pad.info.device;
    }
    return std::nullopt;
}

const Gamepad_info* Gamepads::find(int device) const {
    for (const auto& pad : pads_) {
        if (pad.info.device == device) return &pad.info;
    }
    return nullptr;
}

std::vector<int> Gamepads::connected() const {
    std::vector<int> devices;
    for (const auto& pad : pads_)
        devices.push_back(pad.info.device);
    return devices;
}
