/*
 * Keeps the player's career record and decides who gets which title when a recess ends. On the
 * host, assign_titles scores the pimlets for one title after another and to_pairs turns the
 * outcome into a sendable list; from_pairs rebuilds it on a guest and distrusts what it reads. The
 * record travels through to_variant and compression into the save file in memory, and back through
 * from_variant, which tells damage that spoils the record from oddities it can cap or drop. Titles
 * and achievements share one set of names, taken from the icon tables, so a name serves as
 * translation key and as stored entry.
 */
#include "pimlet/titles.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>

#include "app.h"
#include "engine/core/config_file.h"
#include "engine/resources/scene_registry.h"
#include "engine/scene/sprite2d.h"
#include "engine/ui/label.h"
#include "engine/ui/theme.h"
#include "network/network.h"
#include "network/peer.h"
#include "pimlet/objectives.h"
#include "pimlet/pimlet.h"
#include "pimlet/pimlet_status.h"
#include "tools/art/layouts.h"
#include "utils/config.h"
#include "utils/debug.h"
#include "utils/utils.h"

namespace {

namespace icons = art::title_icons;

// name() indexes these tables by enum value with no range check, so a table of the wrong size must
// fail the build. Only the size is checked here: the order of the tables must also follow the
// enums.
static_assert(icons::titles.size() == Titles::NB_TITLES + 1, "a cell for every title and NONE");
static_assert(icons::achievements.size() == Titles::NB_ACHIEVEMENTS + 1, "a cell for every achievement");

constexpr const char* SECTION = "Progress";
constexpr const char* KEY = "value";
constexpr const char* LABEL_FONT = "assets/fonts/PTN77F";

// Both to_variant and from_variant go through this table, so a counter added here is stored and
// read back at once. The strings are the stored keys: after a rename, the value in an existing
// save counts as an unknown key and the counter starts again from 0.
const std::array<std::pair<const char*, int64_t Progress_record::*>, 4> COUNTERS{{
    {"slaps_given", &Progress_record::slaps_given},
    {"slaps_received", &Progress_record::slaps_received},
    {"scolds_received", &Progress_record::scolds_received},
    {"games_completed", &Progress_record::games_completed},
}};

// The counterpart of names_from_variant, which looks only at the keys: the null values carry
// nothing.
Variant names_to_variant(const Set& names) {
    Dictionary stored;
    for (const Variant& name : names)
        stored.set(name, nullptr);
    return stored;
}

// A set is stored as the keys of a dictionary; unknown names are dropped.
Set names_from_variant(const Variant& stored, std::string_view key,
                       const std::function<bool(std::string_view)>& known,
                       std::vector<std::string>& problems) {
    Set names;
    if (!stored.is_dictionary()) {
        problems.push_back("\"" + std::string(key) + "\" is not a set of names");
        return names;
    }
    // Dropped names are counted and told in one line, so a save with many of them does not flood
    // the log. They do not make the record corrupt.
    size_t dropped = 0;
    for (const auto& [name, value] : stored.as_dictionary()) {
        if (name.is_text() && known(name.as_text())) {
            names.insert(name);
        } else {
            ++dropped;
        }
    }
    if (dropped > 0)
        problems.push_back(std::to_string(dropped) + " unknown names left out of \"" + std::string(key) +
                           "\"");
    return names;
}

bool is_mode_name(std::string_view name) {
    return Config::game_mode_index(name) >= 0;
}

// Starts from the common icon, whose region is the first cell of the sheet, and moves that region
// to the wanted cell. The lookup depends on build_title_icon naming its child "Icon".
std::unique_ptr<Control> icon_at(art::Rect cell) {
    std::unique_ptr<Control> icon = build_title_icon();
    auto* sprite = icon->get_node_as<Sprite2D>("Icon");
    sprite->region_rect = {{static_cast<double>(cell.x), static_cast<double>(cell.y)},
                           {static_cast<double>(cell.w), static_cast<double>(cell.h)}};
    return icon;
}

// A blank label skips the translation, since its key stands for no title or achievement. With
// `one_line`, line breaks in the translated text become spaces.
std::unique_ptr<Label> label_of(std::string_view key, bool blank, bool one_line) {
    std::string text = blank ? " " : tr(key);
    if (one_line) std::replace(text.begin(), text.end(), '\n', ' ');
    auto label = std::make_unique<Label>("Title_label", std::move(text));
    // Only the font: colours and sizes come from the menu theme around it.
    label->theme = std::make_shared<Theme>();
    label->theme->set_font("Label", "font", LABEL_FONT);
    return label;
}

}  // namespace

const Progress_record Titles::DEFAULT_SAVE{};

Variant Progress_record::to_variant() const {
    Dictionary stored;
    for (const auto& [key, member] : COUNTERS)
        stored.set(key, this->*member);
    stored.set("total_fun", total_fun);
    stored.set("modes_played", names_to_variant(modes_played));
    stored.set("achievements", names_to_variant(achievements));
    return stored;
}

std::optional<Progress_record> Progress_record::from_variant(const Variant& stored,
                                                             std::vector<std::string>& problems) {
    if (!stored.is_dictionary()) {
        problems.push_back("the record is not a dictionary");
        return std::nullopt;
    }
    Progress_record record;
    Dictionary fields = stored.as_dictionary();
    // Older saves kept the achievements under another name.
    if (const Variant* old = fields.find("success")) {
        // Moved before the loop below, which would otherwise count "success" as an unknown key and
        // lose the achievements. If a save has both keys, the value of the old one wins.
        fields.set("achievements", *old);
        fields.erase("success");
    }
    // A corrupt field clears this flag but does not end the loop, so the caller gets the full list
    // of problems before the record is refused.
    bool sound = true;
    const auto corrupt = [&](const std::string& what) {
        problems.push_back(what);
        sound = false;
    };
    size_t unknown = 0;
    for (const auto& [key, value] : fields) {
        if (!key.is_text()) {
            ++unknown;
            continue;
        }
        const std::string& name = key.as_text();
        const auto counter =
            std::find_if(COUNTERS.begin(), COUNTERS.end(), [&](const auto& c) { return name == c.first; });
        if (counter != COUNTERS.end()) {
            // A value that the game cannot have counted makes the whole record corrupt, while one
            // that is merely too large is kept at the cap: -3 refuses the record, 2,000,000,000
            // becomes 1,000,000,000.
            if (!value.is_int() || value.as_int() < 0) {
                corrupt("\"" + name + "\" is not a whole number of 0 or more");
            } else if (value.as_int() > MAX_COUNT) {
                problems.push_back("\"" + name + "\" capped to " + std::to_string(MAX_COUNT));
                record.*(counter->second) = MAX_COUNT;
            } else {
                record.*(counter->second) = value.as_int();
            }
        } else if (name == "total_fun") {
            // NaN must be caught here: it compares false with everything, so it would pass the cap
            // test below and then turn every later sum of fun into NaN.
            if (!value.is_number() || !std::isfinite(value.as_real())) {
                corrupt("\"total_fun\" is not a finite number");
            } else if (std::fabs(value.as_real()) > MAX_TOTAL_FUN) {
                problems.push_back("\"total_fun\" capped");
                record.total_fun = std::clamp(value.as_real(), -MAX_TOTAL_FUN, MAX_TOTAL_FUN);
            } else {
                record.total_fun = value.as_real();
            }
        } else if (name == "modes_played" || name == "achievements") {
            // names_from_variant would only note the problem and return an empty set. The check is
            // made here as well so that a value of the wrong type refuses the record instead of
            // silently emptying the set.
            if (!value.is_dictionary()) {
                corrupt("\"" + name + "\" is not a set of names");
                continue;
            }
            const bool modes = name == "modes_played";
            Set& names = modes ? record.modes_played : record.achievements;
            names = names_from_variant(value, name, modes ? is_mode_name : Titles::is_known_name, problems);
        } else {
            ++unknown;
        }
    }
    if (unknown > 0) problems.push_back(std::to_string(unknown) + " unknown keys left out");
    // Capped values, dropped names and unknown keys leave the flag set: the record is returned and
    // `problems` still tells of them.
    if (!sound) return std::nullopt;
    return record;
}

namespace {

// A negative addition counts as 0, so a counter never goes down. The sum stops at the cap that
// from_variant applies: 999,999,998 plus 5 gives 1,000,000,000.
int64_t capped_sum(int64_t count, int64_t added) {
    return std::clamp<int64_t>(count + std::max<int64_t>(added, 0), 0, Progress_record::MAX_COUNT);
}

}  // namespace

void Progress_record::add_game(const Pimlet_status& status) {
    slaps_given = capped_sum(slaps_given, status.slaps_given);
    slaps_received = capped_sum(slaps_received, status.slaps_received);
    scolds_received = capped_sum(scolds_received, status.scold_received);
    games_completed = capped_sum(games_completed, 1);
    // A fun that is not finite is left out, because from_variant would refuse the whole record
    // over it at the next load. The counters of that game are still added.
    if (std::isfinite(status.fun))
        total_fun = std::clamp(total_fun + status.fun, -MAX_TOTAL_FUN, MAX_TOTAL_FUN);
}

// The name is checked before it goes in, so the set holds nothing that the next load would drop as
// unknown.
bool Progress_record::earn(std::string_view name) {
    if (!Titles::is_known_name(name)) return false;
    return achievements.insert(std::string(name));
}

void Progress_record::add_mode_played(std::string_view mode) {
    if (is_mode_name(mode)) modes_played.insert(std::string(mode));
}

// Looks up each current mode by name instead of comparing sizes, so a mode added to the game makes
// this false again until it has been played.
bool Progress_record::has_played_every_mode() const {
    return std::all_of(Config::GAME_MODES.begin(), Config::GAME_MODES.end(),
                       [&](std::string_view mode) { return modes_played.has(std::string(mode)); });
}

// ---- Titles of a recess ----

namespace {

bool slapped(const Pimlet& pimlet, const Pimlet& other) {
    return pimlet.status->pimlets_slapped.has(other.id);
}

// A player's pimlet whose peer has not earned the title yet. A peer that left has no record here: it
// gets no preference.
bool lacks_title(const Pimlet& pimlet, Titles::Type type) {
    const std::shared_ptr<Peer> peer = network().find_peer(pimlet.peer_id);
    const Variant name{std::string(Titles::name(type))};
    // The titles a remote player already holds are read from its peer entry; for this machine's
    // own player the local record answers.
    if (peer) return !peer->titles.has(name);
    if (network().is_self(pimlet.peer_id)) return !titles().save.achievements.has(name);
    return false;
}

void log_kinds(const Pimlet& pimlet, int nb_object_types) {
    debug().print(pimlet.full_id(), " used ", pimlet.status->objects_used.to_text(), " of ", nb_object_types,
                  " object types");
}

}  // namespace

// Stops at the first member of the team that was not slapped. The pimlet itself is skipped, so
// asking about its own team works; a team with no other member gives false, not a hollow success.
// Entries other than the pimlet itself need a status, which assign_titles makes sure of.
bool Titles::check_slaps_team(const Pimlet& pimlet, int team, const std::vector<Pimlet*>& pimlets) {
    bool any = false;
    for (const Pimlet* other : pimlets) {
        if (!other || other == &pimlet || other->status->team != team) continue;
        if (!slapped(pimlet, *other)) return false;
        any = true;
    }
    return any;
}

// Conditions met or not give 1 or -1, the other titles give a raw amount, so scores can be
// compared between pimlets for one title but not between titles.
double Titles::score(const Pimlet& pimlet, Type type, const std::vector<Pimlet*>& pimlets,
                     int nb_object_types) {
    const Pimlet_status& status = *pimlet.status;
    const int team = status.team;
    switch (type) {
        case COMPLETIONIST: {
            if (pimlet.peer_id != -1) log_kinds(pimlet, nb_object_types);
            // Without the test for more than 0, a playground with no object types would match the
            // empty set of a pimlet that used nothing.
            const bool all =
                nb_object_types > 0 && status.objects_used.size() == static_cast<size_t>(nb_object_types);
            return all ? 1 : -1;
        }
        case TRAITOR: return team != -1 && check_slaps_team(pimlet, team, pimlets) ? 1 : -1;
        // The other team is found by assuming teams 0 and 1: (0 + 1) % 2 is 1 and (1 + 1) % 2 is
        // 0. Team -1 means no team and is refused first, since it would come out as team 0.
        case SNIPER: return team != -1 && check_slaps_team(pimlet, (team + 1) % 2, pimlets) ? 1 : -1;
        // Teams do not matter here: every other pimlet must have been slapped, and there must be
        // at least one.
        case PSYCHO: {
            size_t others = 0, hit = 0;
            for (const Pimlet* other : pimlets) {
                if (!other || other == &pimlet) continue;
                ++others;
                if (slapped(pimlet, *other)) ++hit;
            }
            return others > 0 && hit == others ? 1 : -1;
        }
        case MONOMANIAC: return status.objects_used.size() == 1 ? 1 : -1;
        // Each scolding lowers the score, and the added 1 avoids a division by zero: a time of 60
        // scores 60 with no scolding and 20 with two.
        case TEACHERS_PET: return status.time_spent_close_to_teacher / (status.scold_received + 1);
        case BULLY: return status.slaps_given;
        case NICE: return status.slaps_given == 0 ? 1 : -1;
        case VICTIM: return status.slaps_received;
        case DUNCE: return status.scold_received;
        case HYPERACTIVE: return status.time_spent_using_object;
        // Negated so that the shortest time gives the highest score, as the search for the maximum
        // expects.
        case LAZY: return -status.time_spent_using_object;
        case SPRINTER: return status.time_spent_sprinting;
        case NONE: break;
    }
    return -1;
}

// Goes through the titles in enum order and gives each out for good before looking at the next.
// Reordering the enum therefore changes who wins what, as well as the numbers sent to the guests.
Titles::Awards Titles::assign_titles(const std::vector<Pimlet*>& ranking, int nb_object_types) {
    std::vector<Pimlet*> pimlets;
    for (Pimlet* pimlet : ranking)
        if (pimlet && pimlet->status) pimlets.push_back(pimlet);
    // `awards`, `pimlets` and `scores` share their indices: index i is the same pimlet in all
    // three.
    Awards awards;
    for (const Pimlet* pimlet : pimlets)
        awards.push_back({pimlet->id, NONE});
    if (pimlets.empty()) return awards;
    for (int t = 0; t < NB_TITLES; ++t) {
        const auto type = static_cast<Type>(t);
        std::vector<double> scores;
        for (const Pimlet* pimlet : pimlets)
            scores.push_back(score(*pimlet, type, pimlets, nb_object_types));
        // The best score is taken over all pimlets, including those already titled. If one with 9
        // slaps holds an earlier title and the next has 5, BULLY goes to nobody: the first is
        // passed over for its title, the second for its score.
        const double best = *std::max_element(scores.begin(), scores.end());
        if (best == -1) continue;
        // Ties are settled by kind first: a player who lacks the title, then another player, then
        // a bot. Within a kind, the first in the ranking wins. The loop can stop at the first
        // newcomer because nothing outranks it.
        std::optional<size_t> newcomer, player, bot;
        for (size_t i = 0; i < pimlets.size(); ++i) {
            if (awards[i].title != NONE || scores[i] != best) continue;
            if (pimlets[i]->peer_id == -1) {
                if (!bot) bot = i;
            } else if (lacks_title(*pimlets[i], type)) {
                newcomer = i;
                break;
            } else if (!player) {
                player = i;
            }
        }
        const std::optional<size_t> chosen = newcomer ? newcomer : player ? player : bot;
        if (chosen) awards[*chosen].title = type;
    }
    return awards;
}

// Pimlets without a title are not sent: from_pairs starts each entry at NONE, so their absence
// says the same.
Array Titles::to_pairs(const Awards& awards) {
    Array pairs;
    for (const Award& award : awards)
        if (award.title != NONE) pairs.push_back(Array{award.pimlet_id, static_cast<int>(award.title)});
    return pairs;
}

// Entries follow the guest's own ranking, not the order of the pairs. A null pimlet keeps its
// place with id -1, which no pair can claim, so the indices still match the ranking.
Titles::Awards Titles::from_pairs(const Variant& pairs, const std::vector<Pimlet*>& ranking) {
    Awards awards;
    for (const Pimlet* pimlet : ranking)
        awards.push_back({pimlet ? pimlet->id : -1, NONE});
    if (!pairs.is_array()) {
        debug().print("Ignored the titles received: not a list of pairs");
        return awards;
    }
    std::vector<bool> given(NB_TITLES, false);
    size_t dropped = 0;
    for (const Variant& pair : pairs.as_array()) {
        const Array* both = pair.array_ptr();
        if (!both || both->size() != 2 || !(*both)[0].is_int() || !(*both)[1].is_int()) {
            ++dropped;
            continue;
        }
        // Kept at 64 bits until the checks are done: narrowing first could turn a huge number into
        // a valid id or title.
        const int64_t id = (*both)[0].as_int();
        const int64_t title = (*both)[1].as_int();
        const auto owner = std::find_if(awards.begin(), awards.end(), [&](const Award& award) {
            return award.pimlet_id >= 0 && award.pimlet_id == id;
        });
        // The range test must come before the lookup in `given`, which the title indexes. When a
        // title or a pimlet comes up twice, the first pair stands.
        if (title < 0 || title >= NB_TITLES || given[static_cast<size_t>(title)] || owner == awards.end() ||
            owner->title != NONE) {
            ++dropped;
            continue;
        }
        owner->title = static_cast<Type>(title);
        given[static_cast<size_t>(title)] = true;
    }
    if (dropped > 0) debug().print("Ignored ", dropped, " of the titles received");
    return awards;
}

std::vector<Titles::Type> Titles::titles_of(const Awards& awards) {
    std::vector<Type> list;
    for (const Award& award : awards)
        list.push_back(award.title);
    return list;
}

// The names add up: the winner gets both FIRST and PODIUM, places 1 and 2 get PODIUM alone.
std::vector<std::string_view> Titles::recess_achievements(size_t place, const Objectives& objectives,
                                                          Type title) {
    std::vector<std::string_view> names;
    if (title != NONE) names.push_back(name(title));
    if (place == 0) names.push_back(name(Ach_type::FIRST));
    if (place < 3) names.push_back(name(PODIUM));
    if (objectives.score() == Objectives::ALL_DONE_SCORE) names.push_back(name(CHECK));
    return names;
}

// Lower steps are included: 20 cards give the first two names and 52 give all three, so a step
// missed earlier is still granted.
std::vector<std::string_view> Titles::card_achievements(int cards_owned) {
    std::vector<std::string_view> names;
    if (cards_owned >= 5) names.push_back(name(WOBBLONOOB));
    if (cards_owned >= 20) names.push_back(name(WOBBLOFAN));
    if (cards_owned == 52) names.push_back(name(WOBBLOLORD));
    return names;
}

std::string_view Titles::name(Type type) {
    return icons::titles[static_cast<size_t>(type)];
}

std::string_view Titles::name(Ach_type type) {
    return icons::achievements[static_cast<size_t>(type)];
}

// Each search stops before the last cell of its table, the one for NONE or UNKNOWN, so these two
// placeholders cannot be earned or read from a save by way of that cell.
bool Titles::is_known_name(std::string_view name) {
    return std::find(icons::titles.begin(), icons::titles.begin() + NB_TITLES, name) !=
               icons::titles.begin() + NB_TITLES ||
           std::find(icons::achievements.begin(), icons::achievements.begin() + NB_ACHIEVEMENTS, name) !=
               icons::achievements.begin() + NB_ACHIEVEMENTS;
}

std::unique_ptr<Control> build_title_icon() {
    auto icon = std::make_unique<Control>("Title_icon");
    icon->custom_minimum_size = {icons::cell, icons::cell};
    icon->mouse_filter = Mouse_filter::IGNORE;
    auto& sprite = icon->emplace_child<Sprite2D>("Icon");
    sprite.texture = std::string(icons::picture.path);
    sprite.centered = false;
    sprite.region_enabled = true;
    sprite.region_rect = {{0, 0}, {icons::cell, icons::cell}};
    return icon;
}

// The scene is built in code, so its builder ignores the loaded files.
void register_title_icon_scene(Scene_registry& scenes) {
    scenes.add(std::string(Titles::ICON_SCENE), {},
               [](const Loaded_files&) -> std::unique_ptr<Node> { return build_title_icon(); });
}

std::unique_ptr<Control> Titles::make_icon(Type type) {
    return icon_at(icons::title(type));
}

std::unique_ptr<Control> Titles::make_ach_icon(Ach_type type) {
    return icon_at(icons::achievement(type));
}

std::unique_ptr<Label> Titles::make_label(Type type, bool one_line) {
    return label_of(name(type), type == NONE, one_line);
}

std::unique_ptr<Label> Titles::make_ach_label(Ach_type type, bool one_line) {
    return label_of(name(type), type == UNKNOWN, one_line);
}

// Does nothing once set_aside has failed to make its copy, so callers can save as usual without
// destroying the stored value.
void Titles::save_to_file() const {
    if (keeps_stored_value_) return;
    config().savegame.set_value(SECTION, KEY, Utils::compress(save.to_variant()));
}

// Starts by resetting the record and the marks of an earlier load, so it can be called again. A
// save file without the key is not corrupt: it simply leaves the default record.
void Titles::load_from_file() {
    const ConfigFile& file = config().savegame;
    save = DEFAULT_SAVE;
    set_aside_file_.clear();
    keeps_stored_value_ = false;
    bool corrupt = false;
    std::vector<std::string> problems;
    if (file.has_section_key(SECTION, KEY)) {
        // The limit bounds how much a damaged or oversized value can make the decompression
        // produce.
        Result<Variant> inflated = Utils::decompress(file.get_value(SECTION, KEY), RECORD_VALUE_LIMIT);
        std::optional<Progress_record> read;
        if (inflated) {
            read = Progress_record::from_variant(inflated.value(), problems);
        } else {
            problems.push_back("unreadable (" + inflated.message() + ")");
        }
        for (const std::string& problem : problems)
            debug().print("Progress record: ", problem);
        if (read) {
            save = std::move(*read);
        } else {
            corrupt = true;
        }
    }
    debug().print("ACHIEVEMENTS ", save.achievements.to_text());
    debug().print("MODES PLAYED ", save.modes_played.to_text());
    // A file without a version reads as FIRST_RECORDED_VERSION, so it does not count as old; 399
    // does.
    const bool old_file =
        file.get_value("General", "version", FIRST_RECORDED_VERSION).as_int(FIRST_RECORDED_VERSION) <
        FIRST_RECORDED_VERSION;
    // Must come after the record is read, which replaces `save` as a whole, and before set_aside,
    // which may write the record out.
    if (old_file) {
        debug().print("Old config file, considering default game done");
        save.modes_played.insert("default");
    }
    if (corrupt) set_aside();
    // Any write of the save file stamps the new version: the mark must be in it by then.
    if (old_file) save_to_file();
}

// The copy comes first because the steps after it overwrite the only other trace of the bad value.
// Expects `save` to be already back at the default.
void Titles::set_aside() {
    Result<std::filesystem::path> copy = config().copy_savegame_aside();
    if (!copy) {
        // The stored value may be all that is left of the player's career: no save replaces it.
        keeps_stored_value_ = true;
        debug().print("Progress record is corrupt and the save file could not be copied aside (",
                      copy.message(),
                      "), starting from the default record; the record of this run will not be saved");
        return;
    }
    set_aside_file_ = copy.value().string();
    debug().print("Progress record is corrupt: the save file was copied to \"", set_aside_file_,
                  "\", starting from the default record");
    // Once copied, the bad value goes, so that the next start does not copy it again.
    save_to_file();
    (void)config().write_savegame();
}

void Titles::ready() {
    load_from_file();
}
