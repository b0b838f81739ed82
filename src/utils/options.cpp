#include "utils/options.h"

#include <algorithm>
#include <cmath>

#include "app.h"
#include "engine/audio/audio_server.h"
#include "engine/i18n/translation.h"
#include "engine/render/display.h"
#include "engine/scene/scene_tree.h"
#include "pimlet/pimlet_config.h"
#include "utils/config.h"
#include "utils/debug.h"

namespace {

// Options come from a file the player can edit: a value of the wrong type or out of range
// falls back to that key's default alone.
double read_volume(const ConfigFile& file, const char* key, double fallback) {
    const Variant value = file.get_value("General", key);
    if (value.is_null()) return fallback;
    if (!value.is_number() || !std::isfinite(value.as_real())) {
        debug().print("Ignoring General/", key, " = ", value.to_storage_text(), ": not a number");
        return fallback;
    }
    return std::clamp(value.as_real(), 0.0, 1.0);
}

bool read_flag(const ConfigFile& file, const char* key, bool fallback) {
    const Variant value = file.get_value("General", key);
    if (value.is_null()) return fallback;
    if (!value.is_bool()) {
        debug().print("Ignoring General/", key, " = ", value.to_storage_text(), ": not true or false");
        return fallback;
    }
    return value.as_bool();
}

}  // namespace

void Options::ready() {
    App& app = App::current();
    const ConfigFile& file = config().file;

    choose_locale();
    app.pimlet_config().update_locale();

    music_volume = read_volume(file, "music_volume", DEFAULT_MUSIC_VOLUME);
    app.audio().set_bus_volume_db(MUSIC_BUS, Audio_server::linear_to_db(music_volume));
    fx_volume = read_volume(file, "fx_volume", DEFAULT_FX_VOLUME);
    app.audio().set_bus_volume_db(FX_BUS, Audio_server::linear_to_db(fx_volume));

    fullscreen = read_flag(file, "fullscreen", true);
    if (!fullscreen && tree()) {
        // The window opens in full screen; leaving it waits for the end of the frame.
        tree()->call_deferred(*this, [] { App::current().display().set_fullscreen(false); });
    }
    large_hud = read_flag(file, "large_hud", config().mobile);
}

void Options::choose_locale() {
    Translation_catalogue& catalogue = App::current().translations();
    const Variant saved = config().file.get_value("General", "locale");
    if (saved.is_text() && !saved.as_text().empty()) {
        locale = saved.as_text();
        catalogue.set_locale(locale);
        return;
    }
    // Without a saved choice, keep the loaded language closest to the system's; the catalogue
    // itself goes on following the system until a pack or the player applies this one.
    const std::string system = App::current().system_locale();
    int best_score = 0;
    locale = "en";
    for (const std::string& candidate : catalogue.loaded_locales()) {
        const int score = Translation_catalogue::compare_locales(candidate, system);
        if (score > best_score) {
            best_score = score;
            locale = candidate;
        }
    }
}
