#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class Fun_modifier;
class Pimlet_status;

// A keyed fun source: what a pimlet's status makes on first use of the key.
struct Fun_source {
    const char* key;
    double start;
    double target;
    double rate;

    // The pimlet's source under this key, shared by every state and object that uses the key.
    std::shared_ptr<Fun_modifier> of(Pimlet_status& status) const;
};

// Everything that hangs on an object type key: its family, places, pimlet states, display symbol and
// fun sources. The key also names the object's statistics and, upper-cased, its translation key.
struct Object_key {
    const char* key;
    bool equipment;
    int places;
    std::vector<const char*> states;
    int symbol_x;
    int symbol_y;
    Fun_source fun;
    Fun_source extra_fun{nullptr, 0, 0, 0};  // the ball's kick
};

// The one-off fun of a pimlet knocked over by a swinging seat or a rocking spring rider.
inline constexpr Fun_source HIT_BY_OBJECT{"Hit_by_object", -20, -60, 0.01};

const std::vector<Object_key>& object_keys();
// Null for a key that names nothing.
const Object_key* find_object_key(std::string_view key);
// "SWING", "SEE_SAW", ...
std::string translation_key(std::string_view key);
// "A_SWING": the name with an article, for objectives and toy notifications.
std::string article_translation_key(std::string_view key);
// The symbol of the key into the heads-up display's table; an unknown key registers nothing.
void register_object_symbol(std::string_view key);
