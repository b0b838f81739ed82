#pragma once

#include <filesystem>
#include <string>
#include <string_view>

inline constexpr std::string_view RESOURCE_PACK_EXTENSION = ".pck";
inline constexpr std::string_view DEVELOPMENT_PACK_FOLDER = "asset_packs";

// What decides where a resource pack is read from.
struct Pack_location {
    bool release = true;
    bool mobile = false;
    std::string pack_path;               // the folder the player may give; empty for the game's resources
    std::filesystem::path resource_dir;  // the game's own resources
};

// Release builds on desktops read "quimpa-<name>-resource-pack.pck" from the pack folder; every other build
// reads "asset_packs/<name>.pck" from the game's resources.
std::filesystem::path resource_pack_file(const Pack_location& where, std::string_view name);
