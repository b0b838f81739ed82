/*
 * Holds the settings, the savegame, the menu colours and the pause state. The constructor sets
 * only what needs no App; ready() then loads both files, creates the platform node and picks a
 * random menu hue. Both files are written through write_file(), which stamps the version. Pausing
 * goes through a flag, a signal and the scene tree, in that order.
 */
#include "utils/config.h"

#include <charconv>

#include "app.h"
#include "engine/i18n/translation.h"
#include "engine/os/file.h"
#include "engine/os/os.h"
#include "engine/render/display.h"
#include "engine/scene/scene_tree.h"
#include "platform/platform.h"
#include "utils/debug.h"

namespace {

// Reads digits up to the first other character; text that starts with none leaves 0.
int parse_leading_int(std::string_view text) {
    int value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

}  // namespace

const char* Config::players_name(Players players) {
    switch (players) {
        case Players::SOLO: return "SOLO";
        case Players::DUO: return "DUO";
        case Players::NETWORK: return "NETWORK";
    }
    return "SOLO";
}

Config::Config(Setup setup)
    : Node("Config"),
      release(setup.release),
      version_setting_(std::move(setup.version_setting)),
      data_dir_(std::move(setup.data_dir)) {
    // Joining with an empty name leaves a separator at the end of the folder.
    pack_path = setup.resource_dir.empty() ? std::string() : (setup.resource_dir / "").string();
    // Gives the colours valid values until ready() draws a random hue.
    init_hue(0);
}

Config::~Config() = default;

std::string Config::version() const {
    // Keeps the part before the first space; with no space, find() returns npos and the whole text
    // is kept.
    return version_setting_.substr(0, version_setting_.find(' '));
}

// Major times 100 plus minor, later parts being ignored: "2.13.4" gives 213 and "3" gives 300. A
// minor of 100 or more would run into the next major.
int Config::version_number() const {
    const std::string text = version();
    const size_t first_dot = text.find('.');
    const int major = parse_leading_int(text);
    if (first_dot == std::string::npos) return major * 100;
    const std::string_view rest = std::string_view(text).substr(first_dot + 1);
    return major * 100 + parse_leading_int(rest.substr(0, rest.find('.')));
}

int Config::game_mode_index(std::string_view mode) {
    for (size_t i = 0; i < GAME_MODES.size(); ++i) {
        if (GAME_MODES[i] == mode) return static_cast<int>(i);
    }
    // No such mode; callers must test for -1 before using it as an index.
    return -1;
}

std::string Config::mode_scene_path(std::string_view mode) {
    // A mode "x" gives "games/x/x_game".
    return "games/" + std::string(mode) + "/" + std::string(mode) + "_game";
}

std::string Config::mode_options_path(std::string_view mode) {
    return mode_scene_path(mode) + "_options";
}

std::filesystem::path Config::pack_file(std::string_view file_name) const {
    // Joined as a path, so a folder given without its final separator works too.
    return std::filesystem::path(pack_path) / std::string(file_name);
}

void Config::ready() {
    App& app = App::current();
    app.display().set_title(app.translations().tr("GAME_NAME"));

    load_file(file, CONFIG_FILE_NAME);
    load_file(savegame, SAVE_FILE_NAME);

    create_platform();
    init_hue(app.local_random().randf());
    mobile = debug().FORCE_MOBILE;

    if (release) {
        debug().print("Running Release version");
        app.erase_development_bindings();
    } else {
        debug().print("Running Debug version");
    }

    // The command line wins over the resource folder set in the constructor.
    if (auto folder = app.command_line().value_after("--pack-path")) pack_path = *folder;
}

void Config::load_file(ConfigFile& target, const char* name) {
    const ConfigFile::Load_report report = target.load(data_dir_ / name, unix_time());
    // The report says where an unreadable file went, or that it is kept untouched.
    if (!report.message.empty()) debug().print("Could not read ", name, ": ", report.message);
}

void Config::create_platform() {
    // The store platform joins here once it exists; development builds always take the default one.
    auto created = std::make_unique<Platform>();
    // The plain pointer is taken before the move, which leaves `created` empty; the tree owns the
    // node from then on.
    platform = created.get();
    add_child(std::move(created));
}

Status Config::write_file(ConfigFile& source, const char* name) {
    // Stamped on every write, so a file carries the version that last saved it.
    source.set_value("General", "version", version_number());
    Status status = source.save(data_dir_ / name);
    if (!status) debug().print("Could not write ", name, ": ", status.message);
    return status;
}

Status Config::write_config_file() {
    return write_file(file, CONFIG_FILE_NAME);
}

Status Config::write_savegame() {
    return write_file(savegame, SAVE_FILE_NAME);
}

Result<std::filesystem::path> Config::copy_savegame_aside() const {
    // Copies the file on disk, so changes not yet written with write_savegame() are not in the
    // copy.
    return copy_aside(data_dir_ / SAVE_FILE_NAME, unix_time(), ConfigFile::MAX_FILE_SIZE);
}

void Config::pause_game() {
    // A second pause would stop the timeline's clock twice and throw it off: act on a change only.
    if (game_paused) return;
    // Set before the signal, so a listener that calls pause_game() again returns at once.
    // Listeners run before the tree is paused.
    game_paused = true;
    game_just_paused.emit();
    if (tree()) tree()->set_paused(true);
}

void Config::resume_game() {
    // Mirrors pause_game(): without a pause in force, no signal goes out.
    if (!game_paused) return;
    game_paused = false;
    game_just_resumed.emit();
    if (tree()) tree()->set_paused(false);
}

// All colours derive from one hue. The button colours share the full colour and differ only in
// alpha, from 2/3 pressed to 1/6 light; the grabber and line edit colours are lightened or
// darkened instead.
void Config::init_hue(double hue) {
    menu_hue = hue;
    const Color full = Color::from_hsv(hue, 1, 1);
    menu_color = Color::from_hsv(hue, 0.21, 0.89);
    button_pressed_color = Color{full.r, full.g, full.b, 2.0 / 3.0};
    button_hover_color = Color{full.r, full.g, full.b, 1.0 / 3.0};
    button_light_color = Color{full.r, full.g, full.b, 1.0 / 6.0};
    grabber_hover_color = full.lightened(2.0 / 3.0);
    grabber_pressed_color = full.lightened(1.0 / 3.0);
    lineedit_color = full.darkened(2.0 / 3.0);
}
