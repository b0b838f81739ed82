#include "scenes.h"

#include "engine/resources/scene_registry.h"
#include "ground_objects/swing/swing.h"
#include "pimlet/fun_notification.h"
#include "pimlet/pimlet.h"
#include "ui/camera.h"
#include "ui/success_bar.h"

void register_scenes(Scene_registry& scenes) {
    // Each screen and game mode adds its builder here as it is written.
    scenes.add("ui/camera", {}, [](const Loaded_files&) { return make_camera_scene(); });
    scenes.add("pimlet/fun_notification", {},
               [](const Loaded_files&) { return std::make_unique<Fun_notification>(); });
    scenes.add("pimlet/pimlet", {}, [](const Loaded_files&) { return make_pimlet_scene(); });
    scenes.add("ground_objects/swing/swing", {}, [](const Loaded_files&) { return make_swing_scene(); });
    scenes.add("ui/success_bar", {}, [](const Loaded_files&) { return std::make_unique<Success_bar>(); });
}
