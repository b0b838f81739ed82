#include "scenes.h"

#include "engine/resources/scene_registry.h"
#include "ui/dialog.h"

void register_scenes(Scene_registry& scenes) {
    // Each screen and game mode adds its builder here as it is written.
    register_dialog_scene(scenes);
}
