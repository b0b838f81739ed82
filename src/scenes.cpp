#include "scenes.h"

#include "engine/resources/scene_registry.h"
#include "ui/dialog.h"
#include "ui/menu/credits_menu.h"
#include "ui/menu/statistics.h"
#include "ui/menu/wobbloid_menu.h"

void register_scenes(Scene_registry& scenes) {
    // Each screen and game mode adds its builder here as it is written.
    register_dialog_scene(scenes);
    // The screens of the career, the cards and the credits.
    register_statistics_scene(scenes);
    register_wobbloid_menu_scene(scenes);
    register_credits_menu_scene(scenes);
}
