#include "scenes.h"

#include "engine/resources/scene_registry.h"
#include "hand_objects/ball.h"
#include "hand_objects/toy.h"
#include "hand_objects/toy_bodies.h"
#include "pimlet/fun_notification.h"
#include "pimlet/pimlet.h"
#include "ui/camera.h"

void register_scenes(Scene_registry& scenes) {
    // Each screen and game mode adds its builder here as it is written.
    scenes.add("ui/camera", {}, [](const Loaded_files&) { return make_camera_scene(); });
    scenes.add("pimlet/fun_notification", {},
               [](const Loaded_files&) { return std::make_unique<Fun_notification>(); });
    scenes.add("pimlet/pimlet", {}, [](const Loaded_files&) { return make_pimlet_scene(); });
    scenes.add("hand_objects/ball", {}, [](const Loaded_files&) { return std::make_unique<Ball>(); });
    scenes.add("hand_objects/bubble_wand", {},
               [](const Loaded_files&) { return std::make_unique<Bubble_wand>(); });
    scenes.add("hand_objects/bubble_wand/bubble", {},
               [](const Loaded_files&) { return std::make_unique<Bubble>(); });
    scenes.add("hand_objects/cuddly_toy", {},
               [](const Loaded_files&) { return std::make_unique<Cuddly_toy>(); });
    scenes.add("hand_objects/game_console", {},
               [](const Loaded_files&) { return std::make_unique<Game_console>(); });
    scenes.add("hand_objects/skipping_rope", {},
               [](const Loaded_files&) { return std::make_unique<Skipping_rope>(); });
    scenes.add("hand_objects/yoyo", {}, [](const Loaded_files&) { return std::make_unique<Yoyo>(); });
}
