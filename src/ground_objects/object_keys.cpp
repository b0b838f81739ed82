/*
 * Holds the table that ties each object key to its properties, and serves lookups, translation
 * names and symbol registration. Callers with only a key go through find_object_key, whose
 * pointers lead into the table itself.
 */
#include "ground_objects/object_keys.h"

#include <cctype>

#include "pimlet/pimlet_status.h"
#include "ui/hud.h"

std::shared_ptr<Fun_modifier> Fun_source::of(Pimlet_status& status) const {
    return status.get_fun_modifier(key, start, target, rate);
}

const std::vector<Object_key>& object_keys() {
    // Built on the first call and const from then on, so pointers to its entries stay valid
    // between calls. Each row follows the member order of Object_key; a row without a second fun
    // source keeps the default, whose key is null.
    static const std::vector<Object_key> keys = {
        {"Swing", true, 2, {"Swing"}, 400, 400, {"Swing", 30, 0, 0.02}},
        {"See_saw", true, 2, {"See_saw"}, 200, 1000, {"See_saw", 30, 0, 0.02}},
        {"Spring_rider", true, 1, {"Spring_rider"}, 200, 600, {"Spring_rider", 100, 0, 0.05}},
        {"Merry_go_round",
         true,
         4,
         {"Merry_go_round_on", "Merry_go_round_running"},
         0,
         800,
         {"Merry_go_round", 30, 0, 0.02}},
        {"Ball",
         false,
         1,
         {"Ball_idle", "Ball_walk"},
         600,
         800,
         {"Ball_walk", 10, 0, 0.02},
         {"Ball_kick", 120, 0, 0.05}},
        {"Bubble_wand",
         false,
         1,
         {"Bubble_wand_idle", "Bubble_wand_walk"},
         400,
         600,
         {"Bubble_wand", 50, 0, 0.04}},
        {"Cuddly_toy",
         false,
         1,
         {"Cuddly_toy_idle", "Cuddly_toy_walk"},
         0,
         1000,
         {"Cuddly_toy", 10, 0, 0.001}},
        {"Game_console",
         false,
         1,
         {"Game_console_idle", "Game_console_walk"},
         200,
         800,
         {"Game_console", 80, 0, 0.03}},
        {"Skipping_rope",
         false,
         1,
         {"Skipping_rope_idle", "Skipping_rope_walk"},
         600,
         600,
         {"Skipping_rope", 70, 0, 0.05}},
        {"Yoyo", false, 1, {"Yoyo_idle", "Yoyo_walk"}, 600, 400, {"Yoyo", 50, 0, 0.05}},
    };
    return keys;
}

// Compares text, not addresses, and case matters: "swing" does not find "Swing".
const Object_key* find_object_key(std::string_view key) {
    for (const Object_key& entry : object_keys())
        if (key == entry.key) return &entry;
    return nullptr;
}

std::string translation_key(std::string_view key) {
    std::string out(key);
    // The cast to unsigned char is needed because toupper is undefined for negative values other
    // than EOF, which a plain char can hold.
    for (char& c : out)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

std::string article_translation_key(std::string_view key) {
    return "A_" + translation_key(key);
}

void register_object_symbol(std::string_view key) {
    // The table's key, a string literal, is passed on instead of the caller's view, which may not
    // outlive the call.
    if (const Object_key* entry = find_object_key(key))
        Hud::register_symbol(entry->key, entry->symbol_x, entry->symbol_y);
}
