/*
 * Supplies the tables from which a pimlet's look, name and sounds are chosen. The constructor
 * builds the colour ramps and sound paths, and ready() streams the sounds and weights the hair and
 * T-shirt tables for the season. Names and predefined looks depend on the language and are filled
 * by update_locale(), which ready() does not call. Both apply_season() and update_locale() start
 * afresh from constants, so they can be called again after a change.
 */
#include "pimlet/pimlet_config.h"

#include <cstdio>

#include "app.h"
#include "engine/i18n/translation.h"
#include "utils/debug.h"

namespace {

struct Rgb8 {
    int r, g, b;
};

template <size_t N>
Color_ramp ramp_of(const std::array<Rgb8, N>& colors) {
    std::vector<Color> converted;
    converted.reserve(N);
    // Dividing by 255.0 keeps the fraction, so 128 becomes about 0.502; an integer division would
    // turn all values below 255 into 0.
    for (const Rgb8& c : colors)
        converted.push_back({c.r / 255.0, c.g / 255.0, c.b / 255.0, 1});
    return Color_ramp(converted);
}

// Greys first and fancy colours last: the hair colour draw keeps to the middle most of the time.
constexpr std::array<Rgb8, 24> HAIR_COLORS = {{
    {229, 228, 227}, {128, 128, 128}, {25, 25, 25},  {80, 45, 22},    {148, 119, 88},  {139, 69, 19},
    {210, 105, 30},  {218, 165, 32},  {255, 198, 0}, {255, 215, 0},   {255, 228, 175}, {255, 221, 148},
    {255, 160, 122}, {244, 164, 97},  {205, 92, 92}, {192, 64, 0},    {204, 0, 0},     {165, 42, 42},
    {128, 0, 32},    {128, 0, 128},   {76, 76, 178}, {155, 207, 248}, {5, 161, 161},   {19, 191, 19},
}};

// Already in the 0 to 1 range, so these go to the ramp without ramp_of.
constexpr std::array<Color, 9> SKIN_COLORS = {{
    {1.0, 0.922, 0.847, 1},
    {0.98, 0.804, 0.694, 1},
    {0.902, 0.725, 0.545, 1},
    {0.804, 0.608, 0.471, 1},
    {0.957, 0.643, 0.38, 1},
    {0.804, 0.522, 0.247, 1},
    {0.647, 0.396, 0.208, 1},
    {0.502, 0.322, 0.161, 1},
    {0.349, 0.2, 0.09, 1},
}};

constexpr std::array<Rgb8, 13> CLOTHS_COLORS = {{
    {251, 251, 251},
    {219, 219, 227},
    {129, 176, 255},
    {85, 153, 255},
    {95, 211, 141},
    {128, 222, 156},
    {255, 221, 85},
    {220, 166, 85},
    {255, 30, 61},
    {255, 85, 153},
    {141, 95, 211},
    {0, 102, 147},
    {48, 48, 48},
}};

// update_locale joins both lists into one array, with the styles at 0 to 5 and the colours at 6 to
// 10, so the order here matters.
struct Predefined_skin {
    const char* name_key;
    std::array<int, 6> styles;
    std::array<double, 5> colors;
};

constexpr std::array<Predefined_skin, 5> PREDEFINED = {{
    {"NAME49", {0, 0, 1, 2, 0, 0}, {0.348, 0.125, 0.75, 0.5, 0.833}},
    {"NAME99", {2, 1, 0, 0, 0, 0}, {0.13, 0.5, 0.333, 0.25, 0.083}},
    {"NAME00", {0, 0, 0, 0, 0, 0}, {0.217, 0.25, 0.5, 0.167, 0.0}},
    {"NAME50", {8, 1, 0, 0, 0, 0}, {0.348, 0.125, 0.416, 0.917, 0.583}},
    {"NAME48", {0, 0, 0, 4, 2, 0}, {0.417, 0.132, 0.131, 0.261, 0.043}},
}};

// Pads to two digits: 7 gives "NAME07". The buffer has room for three digits and the final null; a
// longer number would be cut short.
std::string name_key(int index) {
    char key[8];
    std::snprintf(key, sizeof key, "NAME%02d", index);
    return key;
}

template <size_t N>
void favour(std::array<Pimlet_config::Style, N>& table, int season_value, int holiday) {
    for (Pimlet_config::Style& style : table) {
        // Tested first, so a style without a season is never favoured, even if the season or
        // holiday value equals the marker.
        if (style.season_key == Pimlet_config::NO_SEASON_KEY) continue;
        if (style.season_key == season_value || style.season_key == holiday) style.weight = PRNG::VERY_COMMON;
    }
}

}  // namespace

Pimlet_config::Pimlet_config()
    : Node("Pimlet_config"),
      hair_color_ramp(ramp_of(HAIR_COLORS)),
      skin_color_ramp(SKIN_COLORS),
      cloths_color_ramp(ramp_of(CLOTHS_COLORS)),
      SLAP_SOUNDS(bank_paths(SOUND_BANKS[0])),
      SWING_SOUNDS(bank_paths(SOUND_BANKS[1])),
      CRY_SOUNDS(bank_paths(SOUND_BANKS[2])),
      ICE_SOUNDS(bank_paths(SOUND_BANKS[3])) {}

// Files are numbered from 1, so a count of 3 gives endings 1, 2 and 3, and a count of 0 an empty
// bank.
std::vector<std::string> Pimlet_config::bank_paths(const Sound_bank& bank) {
    std::vector<std::string> paths;
    for (int i = 1; i <= bank.count; ++i)
        paths.push_back("assets/sounds/" + std::string(bank.name) + std::to_string(i));
    return paths;
}

void Pimlet_config::ready() {
    Profiler& profiler = debug().profiler();
    profiler.start("Pimlet config ready");
    // The hook is optional; without it no sound is streamed and the paths stay usable.
    if (stream_sound) {
        for (const std::vector<std::string>* bank : {&SLAP_SOUNDS, &SWING_SOUNDS, &CRY_SOUNDS, &ICE_SOUNDS}) {
            for (const std::string& path : *bank)
                stream_sound(path);
        }
    }
    const Season& now = season();
    apply_season(now.value, now.holiday);
    profiler.stop("Pimlet config ready");
}

void Pimlet_config::apply_season(int season_value, int holiday) {
    // Fresh copies are needed because favour only overwrites weights and never restores them;
    // otherwise the last season's styles would stay common.
    POSSIBLE_HAIR_SKINS = HAIR_SKIN_ROWS;
    POSSIBLE_TSHIRT_SKINS = TSHIRT_SKIN_ROWS;
    favour(POSSIBLE_HAIR_SKINS, season_value, holiday);
    favour(POSSIBLE_TSHIRT_SKINS, season_value, holiday);
}

void Pimlet_config::update_locale() {
    // Without clearing, a change of language would append a second set of names after the first.
    POSSIBLE_NAMES.clear();
    PREDEFINED_SKINS.clear();
    const Translation_catalogue& catalogue = App::current().translations();
    // Names are stored in key order, so an index means the same key in every language.
    for (int i = 0; i < NB_NAMES; ++i)
        POSSIBLE_NAMES.push_back(catalogue.tr(name_key(i)));
    for (const Predefined_skin& look : PREDEFINED) {
        Array skin;
        for (int style : look.styles)
            skin.emplace_back(style);
        for (double color : look.colors)
            skin.emplace_back(color);
        PREDEFINED_SKINS.set(catalogue.tr(look.name_key), std::move(skin));
    }
}
