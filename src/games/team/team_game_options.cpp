#include "games/team/team_game_options.h"

#include <memory>
#include <utility>

#include "engine/resources/scene_registry.h"
#include "engine/ui/list_controls.h"
#include "games/team/team_game.h"

Team_game_options::Team_game_options(std::string name) : Default_game_options(std::move(name)) {}

void Team_game_options::init(Game_creation_menu* menu, const Dictionary& saved) {
    Default_game_options::init(menu, saved);
    select = Team_game::wish_of(saved, Team_game::WISH_KEY);
    select_2 = Team_game::wish_of(saved, WISH_2_KEY);
}

void Team_game_options::enter_tree() {
    if (!wanna_be) wanna_be = dynamic_cast<OptionButton*>(get_node("Wanna_options"));
    if (wanna_be) wanna_be->select(select);
}

int Team_game_options::wish_1() const {
    return wanna_be ? wanna_be->get_selected() : select;
}

int Team_game_options::wish_2() const {
    return wanna_be_2 ? wanna_be_2->get_selected() : select_2;
}

Dictionary Team_game_options::save_values() const {
    Dictionary out;
    out.set(Variant(Team_game::WISH_KEY), Variant(wish_1()));
    out.set(Variant(WISH_2_KEY), Variant(wish_2()));
    return out;
}

Dictionary Team_game_options::values() const {
    Dictionary out;
    out.set(Variant(Team_game::WISH_KEY), Variant(wish_1()));
    return out;
}

Dictionary Team_game_options::values_player2() const {
    Dictionary out;
    out.set(Variant(Team_game::WISH_KEY), Variant(wish_2()));
    return out;
}

void register_team_game_options_scene(Scene_registry& scenes) {
    scenes.add(Team_game_options::SCENE, {}, [](const Loaded_files&) {
        auto panel = std::make_unique<Team_game_options>();
        for (const char* row : Default_game_options::ROWS)
            panel->emplace_child<HBoxContainer>(row);
        auto& wish = panel->emplace_child<OptionButton>("Wanna_options");
        for (const char* item : {"RANDOM", "RED", "BLUE"})
            wish.add_item(item);
        panel->wanna_be = &wish;
        return panel;
    });
}
