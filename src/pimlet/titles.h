#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/variant.h"
#include "engine/scene/node.h"
#include "utils/containers/set.h"

class Control;
class Label;
class Objectives;
class Pimlet;
class Pimlet_status;
class Scene_registry;
class Theme;

// The player's career: counters, the modes played to the end and every title and achievement earned.
// Kept for the whole run and stored in the save file.
struct Progress_record {
    // A count past this, or a total fun beyond MAX_TOTAL_FUN either way, is read back capped.
    static constexpr int64_t MAX_COUNT = 1'000'000'000;
    static constexpr double MAX_TOTAL_FUN = 1e12;

    int64_t slaps_given = 0;
    int64_t slaps_received = 0;
    int64_t scolds_received = 0;
    int64_t games_completed = 0;
    double total_fun = 0;  // may hold a fraction
    Set modes_played;      // names of Config::GAME_MODES
    Set achievements;      // names of Titles::Type and Titles::Ach_type members

    // The stored form: a dictionary under the keys above, each set a dictionary of its names to null.
    Variant to_variant() const;
    // The record stored, or nothing when it is corrupt: not a dictionary, a key of the wrong type, a
    // negative or non-finite number. Every problem, and every count capped or name dropped, is told to
    // `problems`, one line each. Older saves name the achievements "success"; missing keys keep their
    // defaults; unknown keys and names are left out.
    static std::optional<Progress_record> from_variant(const Variant& stored,
                                                       std::vector<std::string>& problems);

    // The end of a game for the player's pimlet: its counters and fun added, one more game completed.
    void add_game(const Pimlet_status& status);
    // False when the name is already held or names no title or achievement.
    bool earn(std::string_view name);
    // The mode's name among Config::GAME_MODES; anything else is ignored.
    void add_mode_played(std::string_view mode);
    bool has_played_every_mode() const;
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

    // A pimlet's title at the end of a recess, sent to the guests as [pimlet id, title] pairs.
    struct Award {
        int pimlet_id = -1;
        Type title = NONE;

        bool operator==(const Award&) const = default;
    };
    // One per pimlet of the ranking, in its order.
    using Awards = std::vector<Award>;

    // The most a compressed record may declare: far more than the 25 names and 7 modes ever take.
    static constexpr size_t RECORD_VALUE_LIMIT = 64 * 1024;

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

    // ---- Titles of a recess, on the host ----

    // The pimlets in ranking order, most fun first; the number of distinct kinds of toys and equipment
    // of the playground. Each title goes to one pimlet at most, each pimlet gets one at most.
    static Awards assign_titles(const std::vector<Pimlet*>& ranking, int nb_object_types);
    // The pimlet's score for the title; -1 when it is not eligible.
    static double score(const Pimlet& pimlet, Type type, const std::vector<Pimlet*>& pimlets,
                        int nb_object_types);
    // Whether the pimlet slapped every pimlet of that team but itself (and there was one at least).
    static bool check_slaps_team(const Pimlet& pimlet, int team, const std::vector<Pimlet*>& pimlets);
    // What the recess sends: [pimlet id, title] for every pimlet titled.
    static Array to_pairs(const Awards& awards);
    // On a guest: the titles of its own ranking from the pairs received. A pair that is not two whole
    // numbers, names no pimlet of the ranking or no title, or gives a pimlet or a title a second time
    // is dropped with a log line.
    static Awards from_pairs(const Variant& pairs, const std::vector<Pimlet*>& ranking);
    // The titles alone, index for index with the ranking.
    static std::vector<Type> titles_of(const Awards& awards);

    // The recess scoreboard's achievements for the player's pimlet at that place (0 first), with its
    // objectives and title: the title, "FIRST", "PODIUM", "CHECK", as earned.
    static std::vector<std::string_view> recess_achievements(size_t place, const Objectives& objectives,
                                                             Type title);
    // The card collection's achievements for that many cards owned.
    static std::vector<std::string_view> card_achievements(int cards_owned);

    // ---- Progress record ----

    // Puts the compressed record under "Progress", "value" of the save file in memory; the caller writes it.
    void save_to_file() const;
    // Reads the record from the save file in memory. With a corrupt one the game starts from the default
    // record: the save file is copied aside ("save.cfg.corrupt-<unix time>"), then the default record
    // replaces the bad one in it. When the copy fails, the stored value is kept and no save of this run
    // replaces it.
    void load_from_file();
    // The copy of the save file made for the last corrupt record; empty when none was.
    const std::string& set_aside_file() const { return set_aside_file_; }

    void ready() override;

  private:
    void set_aside();

    std::string set_aside_file_;
    bool keeps_stored_value_ = false;
};

// The scene "ui/title_icon": a 100-pixel cell of the icon sheet, at its own size, with the sheet's
// region in its child "Icon".
std::unique_ptr<Control> build_title_icon();
void register_title_icon_scene(Scene_registry& scenes);

Titles& titles();
