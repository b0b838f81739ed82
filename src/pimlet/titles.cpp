#include "pimlet/titles.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "app.h"
#include "engine/resources/scene_registry.h"
#include "engine/scene/sprite2d.h"
#include "engine/ui/label.h"
#include "engine/ui/theme.h"
#include "tools/art/layouts.h"
#include "utils/config.h"
#include "utils/debug.h"
#include "utils/utils.h"

namespace {

namespace icons = art::title_icons;

static_assert(icons::titles.size() == Titles::NB_TITLES + 1, "a cell for every title and NONE");
static_assert(icons::achievements.size() == Titles::NB_ACHIEVEMENTS + 1, "a cell for every achievement");

constexpr const char* SECTION = "Progress";
constexpr const char* KEY = "value";
constexpr const char* LABEL_FONT = "assets/fonts/PTN77F";
// Far beyond any career, well inside what a double holds exactly.
constexpr double MAX_TOTAL_FUN = 1e15;

const std::array<std::pair<const char*, int64_t Progress_record::*>, 4> COUNTERS{{
    {"slaps_given", &Progress_record::slaps_given},
    {"slaps_received", &Progress_record::slaps_received},
    {"scolds_received", &Progress_record::scolds_received},
    {"games_completed", &Progress_record::games_completed},
}};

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
    size_t dropped = 0;
    for (const auto& [name, value] : stored.as_dictionary()) {
        if (name.is_text() && known(name.as_text())) {
            names.insert(name);
        } else {
            ++dropped;
        }
    }
    if (dropped > 0)
        problems.push_back(std::to_string(dropped) + " unknown names in \"" + std::string(key) + "\"");
    return names;
}

bool is_mode_name(std::string_view name) {
    return Config::game_mode_index(name) >= 0;
}

std::unique_ptr<Control> icon_at(art::Rect cell) {
    std::unique_ptr<Control> icon = build_title_icon();
    auto* sprite = icon->get_node_as<Sprite2D>("Icon");
    sprite->region_rect = {{static_cast<double>(cell.x), static_cast<double>(cell.y)},
                           {static_cast<double>(cell.w), static_cast<double>(cell.h)}};
    return icon;
}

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

Progress_record Progress_record::from_variant(const Variant& stored, std::vector<std::string>& problems) {
    Progress_record record;
    if (!stored.is_dictionary()) {
        problems.push_back("the record is not a dictionary");
        return record;
    }
    Dictionary fields = stored.as_dictionary();
    // Older saves kept the achievements under another name.
    if (const Variant* old = fields.find("success")) {
        fields.set("achievements", *old);
        fields.erase("success");
    }
    size_t unknown = 0;
    for (const auto& [key, value] : fields) {
        const std::string& name = key.as_text();
        const auto counter = std::find_if(COUNTERS.begin(), COUNTERS.end(),
                                          [&](const auto& c) { return key.is_text() && name == c.first; });
        if (counter != COUNTERS.end()) {
            if (value.is_int() && value.as_int() >= 0) {
                record.*(counter->second) = value.as_int();
            } else {
                problems.push_back("\"" + name + "\" is not a whole number of 0 or more");
            }
        } else if (key == Variant("total_fun")) {
            if (value.is_number() && std::isfinite(value.as_real()) &&
                std::fabs(value.as_real()) <= MAX_TOTAL_FUN) {
                record.total_fun = value.as_real();
            } else {
                problems.push_back("\"total_fun\" is not a number in range");
            }
        } else if (key == Variant("modes_played")) {
            record.modes_played = names_from_variant(value, name, is_mode_name, problems);
        } else if (key == Variant("achievements")) {
            record.achievements = names_from_variant(value, name, Titles::is_known_name, problems);
        } else {
            ++unknown;
        }
    }
    if (unknown > 0) problems.push_back(std::to_string(unknown) + " unknown keys");
    return record;
}

std::string_view Titles::name(Type type) {
    return icons::titles[static_cast<size_t>(type)];
}

std::string_view Titles::name(Ach_type type) {
    return icons::achievements[static_cast<size_t>(type)];
}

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

void Titles::save_to_file() const {
    config().savegame.set_value(SECTION, KEY, Utils::compress(save.to_variant()));
}

void Titles::load_from_file() {
    const ConfigFile& file = config().savegame;
    save = DEFAULT_SAVE;
    std::vector<std::string> problems;
    if (file.has_section_key(SECTION, KEY)) {
        Result<Variant> stored = Utils::decompress(file.get_value(SECTION, KEY), Utils::SAVE_VALUE_LIMIT);
        if (stored) {
            save = Progress_record::from_variant(stored.value(), problems);
        } else {
            problems.push_back("unreadable (" + stored.message() + ")");
        }
    }
    for (const std::string& problem : problems)
        debug().print("Progress record: ", problem, ", ignored");
    debug().print("ACHIEVEMENTS ", save.achievements.to_text());
    debug().print("MODES PLAYED ", save.modes_played.to_text());
    if (file.get_value("General", "version", FIRST_RECORDED_VERSION).as_int(FIRST_RECORDED_VERSION) <
        FIRST_RECORDED_VERSION) {
        debug().print("Old config file, considering default game done");
        save.modes_played.insert("default");
    }
}

void Titles::ready() {
    load_from_file();
}
