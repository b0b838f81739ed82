/*
 * Fills the scene registry with builders keyed by path, so that code holding the registry can ask
 * for a scene by its text name. Scenes with a factory or a public type at hand are added directly
 * through small lambdas, which hand back a new object each time they run. The others are left to
 * register functions that receive the same registry. Toys go through a local helper that files one
 * builder under two paths.
 */
#include "scenes.h"

#include "engine/resources/scene_registry.h"
#include "games/default/default_game.h"
#include "games/default/default_game_options.h"
#include "games/team/team_game.h"
#include "games/team/team_game_options.h"
#include "ground_objects/merry_go_round/merry_go_round.h"
#include "ground_objects/see_saw/see_saw.h"
#include "ground_objects/spring_rider/spring_rider.h"
#include "ground_objects/swing/swing.h"
#include "hand_objects/ball.h"
#include "hand_objects/toy.h"
#include "hand_objects/toy_bodies.h"
#include "level/butterflies.h"
#include "level/fall_leaves.h"
#include "level/ground_layout.h"
#include "level/playground.h"
#include "level/playground_splitscreen.h"
#include "level/snow.h"
#include "pimlet/fun_notification.h"
#include "pimlet/pimlet.h"
#include "pimlet/titles.h"
#include "teacher/teacher.h"
#include "ui/camera.h"
#include "ui/dialog.h"
#include "ui/menu/credits_menu.h"
#include "ui/menu/game_creation_menu.h"
#include "ui/menu/main_menu.h"
#include "ui/menu/placeholder_menu.h"
#include "ui/menu/play_game_menu.h"
#include "ui/menu/scoreboard.h"
#include "ui/menu/statistics.h"
#include "ui/menu/support_button.h"
#include "ui/menu/title_screen.h"
#include "ui/menu/wobbloid_menu.h"
#include "ui/success_bar.h"
#include "ui/teleport.h"
#include "wobbloid/wobbloid_card_on_floor.h"

void register_scenes(Scene_registry& scenes) {
    // Each screen and game mode adds its builder here as it is written.
    scenes.add("ui/camera", {}, [](const Loaded_files&) { return make_camera_scene(); });
    // The builders leave their Loaded_files parameter unnamed because they read nothing from it,
    // and the list before each of them is empty.
    scenes.add("pimlet/fun_notification", {},
               [](const Loaded_files&) { return std::make_unique<Fun_notification>(); });
    // A factory such as make_teacher_scene returns a plain Node pointer, so its declaration is
    // enough here; the types built with make_unique need their full definition included above.
    scenes.add("pimlet/pimlet", {}, [](const Loaded_files&) { return make_pimlet_scene(); });
    scenes.add("teacher/teacher", {}, [](const Loaded_files&) { return make_teacher_scene(); });
    scenes.add("ground_objects/swing/swing", {}, [](const Loaded_files&) { return make_swing_scene(); });
    scenes.add("ui/success_bar", {}, [](const Loaded_files&) { return std::make_unique<Success_bar>(); });
    // This path comes from the class constant, so users of the constant follow a change by
    // themselves. The literal paths around it must be changed together with the text that asks for
    // them.
    scenes.add(Teleport::SCENE, {}, [](const Loaded_files&) { return make_teleport_scene(); });
    // These helpers get the registry itself, so the paths they add are written in their own code;
    // look there for a path that this function does not spell out.
    register_dialog_scene(scenes);
    register_playground_scenes(scenes);
    register_playground_splitscreen_scene(scenes);
    register_title_screen(scenes);
    register_main_menu(scenes);
    register_support_button(scenes);
    register_placeholder_menus(scenes);
    register_play_game_menu(scenes);
    // The screens of the career, the cards and the credits, and the titles' icon.
    register_title_icon_scene(scenes);
    register_statistics_scene(scenes);
    register_wobbloid_menu_scene(scenes);
    register_credits_menu_scene(scenes);
    register_scoreboard_scene(scenes);
    register_game_creation_menu(scenes);
    register_default_game_scene(scenes);
    register_team_game_scenes(scenes);
    register_default_game_options_scene(scenes);
    register_team_game_options_scene(scenes);
    register_wobbloid_card_on_floor_scene(scenes);
    // Each toy also under "<toy>/<toy>", the path the object spawner names it by.
    auto add_toy = [&scenes](const std::string& toy, const Scene_builder& build) {
        // With "ball" this adds "hand_objects/ball" and then "hand_objects/ball/ball". The builder
        // is taken by const reference because it is handed over twice; moving it into the first
        // call would leave the second path without one.
        scenes.add("hand_objects/" + toy, {}, build);
        scenes.add("hand_objects/" + toy + "/" + toy, {}, build);
    };
    add_toy("ball", [](const Loaded_files&) { return std::make_unique<Ball>(); });
    add_toy("bubble_wand", [](const Loaded_files&) { return std::make_unique<Bubble_wand>(); });
    // The bubble lives under the wand's folder. add_toy("bubble") would give "hand_objects/bubble"
    // and "hand_objects/bubble/bubble" instead, so it is added by hand.
    scenes.add("hand_objects/bubble_wand/bubble", {},
               [](const Loaded_files&) { return std::make_unique<Bubble>(); });
    add_toy("cuddly_toy", [](const Loaded_files&) { return std::make_unique<Cuddly_toy>(); });
    add_toy("game_console", [](const Loaded_files&) { return std::make_unique<Game_console>(); });
    add_toy("skipping_rope", [](const Loaded_files&) { return std::make_unique<Skipping_rope>(); });
    add_toy("yoyo", [](const Loaded_files&) { return std::make_unique<Yoyo>(); });

    // Equipment: see-saw, spring rider and merry-go-round.
    scenes.add("ground_objects/see_saw/see_saw", {},
               [](const Loaded_files&) { return make_see_saw_scene(); });
    // The equipment cannot use add_toy either, since that helper puts "hand_objects/" before each
    // name.
    scenes.add("ground_objects/spring_rider/spring_rider", {},
               [](const Loaded_files&) { return make_spring_rider_scene(); });
    scenes.add("ground_objects/merry_go_round/merry_go_round", {},
               [](const Loaded_files&) { return make_merry_go_round_scene(); });
    register_ground_scenes(scenes);

    // The seasons' ambient effects.
    scenes.add("level/butterflies", {}, [](const Loaded_files&) { return make_butterflies_scene(); });
    scenes.add("level/fall_leaves", {}, [](const Loaded_files&) { return make_fall_leaves_scene(); });
    scenes.add("level/snow", {}, [](const Loaded_files&) { return make_snow_scene(); });
}
