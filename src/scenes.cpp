#include "scenes.h"

#include "engine/resources/scene_registry.h"
#include "ground_objects/merry_go_round/merry_go_round.h"
#include "ground_objects/see_saw/see_saw.h"
#include "ground_objects/spring_rider/spring_rider.h"
#include "pimlet/fun_notification.h"
#include "pimlet/pimlet.h"
#include "ui/camera.h"

void register_scenes(Scene_registry& scenes) {
    // Each screen and game mode adds its builder here as it is written.
    scenes.add("ui/camera", {}, [](const Loaded_files&) { return make_camera_scene(); });
    scenes.add("pimlet/fun_notification", {},
               [](const Loaded_files&) { return std::make_unique<Fun_notification>(); });
    scenes.add("pimlet/pimlet", {}, [](const Loaded_files&) { return make_pimlet_scene(); });

    // Equipment: see-saw, spring rider and merry-go-round.
    scenes.add("ground_objects/see_saw/see_saw", {},
               [](const Loaded_files&) { return make_see_saw_scene(); });
    scenes.add("ground_objects/spring_rider/spring_rider", {},
               [](const Loaded_files&) { return make_spring_rider_scene(); });
    scenes.add("ground_objects/merry_go_round/merry_go_round", {},
               [](const Loaded_files&) { return make_merry_go_round_scene(); });
}
