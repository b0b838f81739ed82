#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/variant.h"

// Typed stores for set_property: each leaves the target alone and returns false when the value has
// the wrong type. A real accepts an int; an int accepts only an int that fits.
inline bool store_property(double& target, const Variant& value) {
    if (!value.is_number()) return false;
    target = value.as_real();
    return true;
}

inline bool store_property(int& target, const Variant& value) {
    if (!value.is_int()) return false;
    const int64_t v = value.as_int();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
    target = static_cast<int>(v);
    return true;
}

inline bool store_property(bool& target, const Variant& value) {
    if (!value.is_bool()) return false;
    target = value.as_bool();
    return true;
}

inline bool store_property(Vector2& target, const Variant& value) {
    if (!value.is_vector2()) return false;
    target = value.as_vector2();
    return true;
}

inline bool store_property(Rect2& target, const Variant& value) {
    if (!value.is_rect2()) return false;
    target = value.as_rect2();
    return true;
}

inline bool store_property(Color& target, const Variant& value) {
    if (!value.is_color()) return false;
    target = value.as_color();
    return true;
}

inline bool store_property(std::string& target, const Variant& value) {
    if (!value.is_text()) return false;
    target = value.as_text();
    return true;
}

// "show" and "hide" of anything that can be hidden. Empty when the name is neither, else whether the
// call fitted.
inline std::optional<bool> call_visibility_method(bool& visible, std::string_view name, const Array& args) {
    if (name != "show" && name != "hide") return std::nullopt;
    if (!args.empty()) return false;
    visible = name == "show";
    return true;
}

// The methods by name that every player of animations answers: "play" ([], [name] or [name, speed]),
// "pause" and "stop". Empty when the name is none of them, else whether the call fitted.
template <class Player>
std::optional<bool> call_playback_method(Player& player, std::string_view name, const Array& args) {
    if (name == "play") {
        if (args.size() > 2 || (!args.empty() && !args[0].is_text())) return false;
        if (args.size() == 2 && !args[1].is_number()) return false;
        return player.play(args.empty() ? std::string_view{} : std::string_view(args[0].as_text()),
                           args.size() == 2 ? args[1].as_real() : 1.0);
    }
    if (name != "pause" && name != "stop") return std::nullopt;
    if (!args.empty()) return false;
    if (name == "pause") {
        player.pause();
    } else {
        player.stop();
    }
    return true;
}
