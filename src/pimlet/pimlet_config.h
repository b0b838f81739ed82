#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/pcm.h"
#include "engine/core/variant.h"
#include "engine/scene/node.h"
#include "level/season.h"
#include "utils/color_ramp.h"
#include "utils/prng.h"

// The sprite sheets. PIMLET_VARIANT5 is in no table: the modes take their special looks from it.
enum class Pimlet_picture {
    PIMLET_BASE,
    PIMLET_VARIANT,
    PIMLET_VARIANT2,
    PIMLET_VARIANT3,
    PIMLET_VARIANT4,
    PIMLET_VARIANT5,
    PIMLET_VARIANT6
};

// One style: the strip of `picture` whose top is at 100 * row. Pants and shoes are drawn uniformly and
// carry no weight. The key is a Season::Value or a Season::Holiday.
struct Pimlet_style {
    static constexpr int NO_SEASON_KEY = -1;

    Pimlet_picture picture = Pimlet_picture::PIMLET_BASE;
    int row = 0;
    int weight = PRNG::NULL_;
    int season_key = NO_SEASON_KEY;

    bool operator==(const Pimlet_style&) const = default;
};

// What every pimlet shares: the style tables with their seasonal weights, the colour ramps, the
// translated names with their predefined looks, and the sound banks.
class Pimlet_config : public Node {
  public:
    enum Mood { SADDEST, SAD, NEUTRAL, HAPPY, HAPPIEST, FROZEN };
    enum Voice_pitch { HIGH, MEDIUM, LOW };
    static constexpr int NB_VOICE_PITCHES = 3;

    using Picture = Pimlet_picture;
    using enum Pimlet_picture;
    static constexpr std::array<std::string_view, 7> PICTURE_PATHS = {
        "assets/characters/pimlet_base",     "assets/characters/pimlet_variant",
        "assets/characters/pimlet_variant2", "assets/characters/pimlet_variant3",
        "assets/characters/pimlet_variant4", "assets/characters/pimlet_variant5",
        "assets/characters/pimlet_variant6"};
    static constexpr std::string_view picture_path(Picture picture) {
        return PICTURE_PATHS[static_cast<size_t>(picture)];
    }
    static constexpr int SHEET_ROW_HEIGHT = 100;

    static constexpr int NO_SEASON_KEY = Pimlet_style::NO_SEASON_KEY;
    using Style = Pimlet_style;

    // Stored and sent skins hold indices into these tables: rows are only ever appended.
    static constexpr std::array<Style, 25> HAIR_SKIN_ROWS = {{
        {PIMLET_BASE, 2, PRNG::COMMON},
        {PIMLET_VARIANT, 2, PRNG::COMMON},
        {PIMLET_VARIANT2, 4, PRNG::COMMON},
        {PIMLET_VARIANT3, 8, PRNG::COMMON},
        {PIMLET_VARIANT, 10, PRNG::COMMON},
        {PIMLET_VARIANT2, 10, PRNG::COMMON},
        {PIMLET_VARIANT3, 10, PRNG::COMMON},
        {PIMLET_VARIANT, 8, PRNG::COMMON},
        {PIMLET_VARIANT2, 0, PRNG::COMMON},
        {PIMLET_VARIANT2, 2, PRNG::COMMON},
        {PIMLET_VARIANT3, 12, PRNG::COMMON},
        {PIMLET_VARIANT, 4, PRNG::RARE},
        {PIMLET_VARIANT2, 12, PRNG::RARE},
        {PIMLET_VARIANT, 6, PRNG::RARE},
        {PIMLET_VARIANT2, 6, PRNG::RARE},
        {PIMLET_VARIANT2, 8, PRNG::RARE},
        {PIMLET_BASE, 0, PRNG::VERY_RARE},
        {PIMLET_VARIANT4, 4, PRNG::RARE},
        {PIMLET_VARIANT4, 6, PRNG::VERY_RARE, Season::WINTER},
        {PIMLET_VARIANT4, 0, PRNG::NULL_, Season::HALLOWEEN},
        {PIMLET_VARIANT4, 2, PRNG::NULL_, Season::HALLOWEEN},
        {PIMLET_VARIANT4, 10, PRNG::VERY_RARE, Season::WINTER},
        {PIMLET_VARIANT4, 8, PRNG::NULL_, Season::CHRISTMAS},
        {PIMLET_VARIANT6, 0, PRNG::NULL_, Season::EASTER},
        {PIMLET_VARIANT6, 2, PRNG::VERY_RARE, Season::SPRING},
    }};
    static constexpr std::array<Style, 6> POSSIBLE_HEAD_SKINS = {{
        {PIMLET_BASE, 4, PRNG::COMMON},
        {PIMLET_VARIANT, 0, PRNG::COMMON},
        {PIMLET_VARIANT3, 0, PRNG::RARE},
        {PIMLET_VARIANT3, 2, PRNG::RARE},
        {PIMLET_VARIANT3, 4, PRNG::RARE},
        {PIMLET_VARIANT3, 6, PRNG::RARE},
    }};
    static constexpr std::array<Style, 6> POSSIBLE_EYES_SKINS = {{
        {PIMLET_BASE, 7, PRNG::COMMON},
        {PIMLET_VARIANT, 12, PRNG::RARE},
        {PIMLET_VARIANT, 13, PRNG::RARE},
        {PIMLET_VARIANT2, 14, PRNG::VERY_RARE},
        {PIMLET_VARIANT2, 15, PRNG::VERY_RARE},
        {PIMLET_VARIANT2, 16, PRNG::VERY_RARE},
    }};
    static constexpr std::array<Style, 17> TSHIRT_SKIN_ROWS = {{
        {PIMLET_BASE, 11, PRNG::COMMON},
        {PIMLET_VARIANT, 14, PRNG::COMMON},
        {PIMLET_VARIANT, 15, PRNG::COMMON},
        {PIMLET_VARIANT, 16, PRNG::COMMON},
        {PIMLET_VARIANT, 17, PRNG::COMMON},
        {PIMLET_VARIANT, 18, PRNG::COMMON},
        {PIMLET_VARIANT3, 14, PRNG::COMMON},
        {PIMLET_VARIANT3, 15, PRNG::COMMON},
        {PIMLET_VARIANT3, 16, PRNG::COMMON},
        {PIMLET_VARIANT3, 17, PRNG::NULL_, Season::HALLOWEEN},
        {PIMLET_VARIANT3, 18, PRNG::NULL_, Season::HALLOWEEN},
        {PIMLET_VARIANT4, 15, PRNG::COMMON},
        {PIMLET_VARIANT4, 16, PRNG::RARE, Season::WINTER},
        {PIMLET_VARIANT4, 17, PRNG::RARE, Season::WINTER},
        {PIMLET_VARIANT4, 18, PRNG::NULL_, Season::CHRISTMAS},
        {PIMLET_VARIANT6, 4, PRNG::NULL_, Season::EASTER},
        {PIMLET_VARIANT6, 5, PRNG::COMMON},
    }};
    static constexpr std::array<Style, 3> POSSIBLE_PANTS_SKINS = {{
        {PIMLET_BASE, 12},
        {PIMLET_VARIANT2, 17},
        {PIMLET_VARIANT2, 18},
    }};
    static constexpr std::array<Style, 1> POSSIBLE_SHOES_SKINS = {{{PIMLET_BASE, 15}}};

    // The two tables whose weights follow this machine's season and holiday.
    std::array<Style, HAIR_SKIN_ROWS.size()> POSSIBLE_HAIR_SKINS = HAIR_SKIN_ROWS;
    std::array<Style, TSHIRT_SKIN_ROWS.size()> POSSIBLE_TSHIRT_SKINS = TSHIRT_SKIN_ROWS;

    Color_ramp hair_color_ramp;
    Color_ramp skin_color_ramp;
    Color_ramp cloths_color_ramp;

    static constexpr int NB_NAMES = 100;
    static constexpr int FIRST_GIRL_NAME = 50;  // names before it are boys'
    std::vector<std::string> POSSIBLE_NAMES;    // translated, in key order
    Dictionary PREDEFINED_SKINS;                // translated name -> eleven-value skin array

    struct Sound_bank {
        std::string_view name;
        int count;
    };
    // In load order: slaps that hit, slaps that miss, crying, freezing.
    static constexpr std::array<Sound_bank, 4> SOUND_BANKS = {
        {{"slap", 6}, {"swing", 3}, {"cry", 16}, {"ice", 5}}};
    // Resource paths of the sounds of each bank, from sound 1 upward.
    std::vector<std::string> SLAP_SOUNDS;
    std::vector<std::string> SWING_SOUNDS;
    std::vector<std::string> CRY_SOUNDS;
    std::vector<std::string> ICE_SOUNDS;
    // Given every sound path at start-up, in bank order, to have the loader stream it. Empty: nothing
    // is loaded (headless runs, tests).
    std::function<void(const std::string& path)> stream_sound;
    // The decoded sound of a bank path, once the loader has it. Empty, or null for a path: silence.
    std::function<std::shared_ptr<const Pcm>(const std::string& path)> loaded_sound;
    std::shared_ptr<const Pcm> get_sound(const std::string& path) const {
        return loaded_sound ? loaded_sound(path) : nullptr;
    }

    Pimlet_config();

    void ready() override;

    // The names and predefined looks in the catalogue's current language.
    void update_locale();

    // The year-round weights, then the season's and the holiday's own rows made very common.
    void apply_season(int season_value, int holiday);

  private:
    static std::vector<std::string> bank_paths(const Sound_bank& bank);
};

// The Pimlet_config service of the App that is stepping.
Pimlet_config& pimlet_config();
