#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/core/config_file.h"
#include "engine/core/error.h"
#include "engine/core/signal.h"
#include "engine/core/variant.h"
#include "engine/scene/node.h"

class Platform;

// What the whole game shares before any screen opens: the configuration and save files,
// the platform, the fixed numbers, pausing, and the menu palette.
class Config : public Node {
  public:
    static constexpr std::array<std::string_view, 7> GAME_MODES = {
        "default", "team", "bulldog", "cfs", "tag", "family_tag", "freeze_tag"};
    static constexpr int NB_PIMLETS = 15;
    static constexpr int MIN_GROUND_OBJECTS = 4;
    static constexpr int NB_LONELY_PIMLETS = 3;
    static constexpr const char* CONFIG_FILE_NAME = "config.cfg";
    static constexpr const char* SAVE_FILE_NAME = "save.cfg";

    enum class Players { SOLO, DUO, NETWORK };
    static const char* players_name(Players players);  // also its translation key

    struct Setup {
        bool release = true;
        std::string version_setting = "4.0";
        std::filesystem::path data_dir;
        std::filesystem::path resource_dir;
    };
    explicit Config(Setup setup);
    ~Config() override;

    bool release = true;
    Platform* platform = nullptr;
    bool use_default_network = false;

    double menu_hue = 0;  // the hue the palette below was made from
    Color menu_color;
    Color button_pressed_color;
    Color button_hover_color;
    Color button_light_color;
    Color grabber_pressed_color;
    Color grabber_hover_color;
    Color lineedit_color;

    ConfigFile file;
    ConfigFile savegame;
    bool game_paused = false;
    bool mobile = false;
    std::string pack_path;

    Signal<> game_just_paused;
    Signal<> game_just_resumed;

    std::string version() const;
    int version_number() const;
    const std::string& version_setting() const { return version_setting_; }
    static int game_mode_index(std::string_view mode);
    static std::string mode_scene_path(std::string_view mode);
    static std::string mode_options_path(std::string_view mode);

    // Where a resource pack of that file name is read from.
    std::filesystem::path pack_file(std::string_view file_name) const;

    Status write_config_file();
    Status write_savegame();
    // A copy of the save file as it is on disk, beside it as "save.cfg.corrupt-<unix time>" and never over
    // another file: kept for a later look when a part of it cannot be used.
    Result<std::filesystem::path> copy_savegame_aside() const;

    void pause_game();
    void resume_game();
    void init_hue(double hue);

    const std::filesystem::path& data_dir() const { return data_dir_; }

    void ready() override;

  private:
    void load_file(ConfigFile& target, const char* name);
    Status write_file(ConfigFile& source, const char* name);
    void create_platform();

    std::string version_setting_;
    std::filesystem::path data_dir_;
};

Config& config();
