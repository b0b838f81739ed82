#include "games/default/default_game_options.h"

#include <memory>
#include <utility>

#include "engine/resources/scene_registry.h"

Default_game_options::Default_game_options(std::string name) : GridContainer(std::move(name), 2) {}

void Default_game_options::init(Game_creation_menu* menu, const Dictionary&) {
    creation_menu = menu;
}

void register_default_game_options_scene(Scene_registry& scenes) {
    scenes.add(Default_game_options::SCENE, {}, [](const Loaded_files&) {
        auto panel = std::make_unique<Default_game_options>();
        for (const char* row : Default_game_options::ROWS)
            panel->emplace_child<HBoxContainer>(row);
        return panel;
    });
}
