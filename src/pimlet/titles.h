#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/variant.h"
#include "engine/scene/node.h"
#include "utils/containers/set.h"

class Control;
class Label;
class Scene_registry;
class Theme;

// The player's career: counters, the modes played to the end and every title and achievement earned.
// Kept for the whole run and stored in the save file.
struct Progress_record {
    int64_t slaps_given = 0;
    int64_t slaps_received = 0;
    int64_t scolds_received = 0;
    int64_t games_completed = 0;
    double total_fun = 0;  // may hold a fraction
    Set modes_played;      // names of Config::GAME_MODES
    Set achievements;      // names of Titles::Type and Titles::Ach_type members

    // The stored form: a dictionary under the keys above, each set a dictionary of its names to null.
    Variant to_variant() const;
    // What of `stored` is sound; anything else keeps its default and is told to `problems`, one line each.
    static Progress_record from_variant(const Variant& stored, std::vector<std::string>& problems);
};

// The end-of-recess titles and the other achievements by name, and the progress record.
class Titles : public Node {
  public:
    // Titles are handed out in this order.
    enum Type {
        COMPLETIONIST,
        TRAITOR,
        SNIPER,
        PSYCHO,
        MONOMANIAC,
        TEACHERS_PET,
        BULLY,
        NICE,
        VICTIM,
        DUNCE,
        HYPERACTIVE,
        LAZY,
        SPRINTER,
        NONE
    };
    enum Ach_type {
        FREEZER,
        LAST_STANDING,
        UNCAUGHT,
        RESCUER,
        JACK_OF_ALL_TRADES,
        CHECK,
        TEAM_PLAYER,
        PODIUM,
        FIRST,
        WOBBLONOOB,
        WOBBLOFAN,
        WOBBLOLORD,
        UNKNOWN
    };
    static constexpr int NB_TITLES = NONE;
    static constexpr int NB_ACHIEVEMENTS = UNKNOWN;
    static constexpr std::string_view ICON_SCENE = "ui/title_icon";

    static const Progress_record DEFAULT_SAVE;
    // Below this save file version the recess counts as played: older games had no record of it.
    static constexpr int64_t FIRST_RECORDED_VERSION = 400;

    Titles() : Node("Titles") {}

    Progress_record save;

    // The member's name: its translation key, its name in the record and, after "ACH_", in the store.
    static std::string_view name(Type type);
    static std::string_view name(Ach_type type);
    // Whether a name is one of the 25 that the record holds.
    static bool is_known_name(std::string_view name);

    // An instance of "ui/title_icon" showing the member's cell of the icon sheet.
    static std::unique_ptr<Control> make_icon(Type type);
    static std::unique_ptr<Control> make_ach_icon(Ach_type type);
    // The translated name; `one_line` puts a multi-line name on one line. UNKNOWN shows a single space.
    static std::unique_ptr<Label> make_label(Type type, bool one_line = false);
    static std::unique_ptr<Label> make_ach_label(Ach_type type, bool one_line = false);

    // Puts the compressed record under "Progress", "value" of the save file in memory; the caller writes it.
    void save_to_file() const;
    // Reads the record from the save file in memory, keeping what is sound.
    void load_from_file();

    void ready() override;
};

// The scene "ui/title_icon": a 100-pixel cell of the icon sheet, at its own size, with the sheet's
// region in its child "Icon".
std::unique_ptr<Control> build_title_icon();
void register_title_icon_scene(Scene_registry& scenes);

Titles& titles();
