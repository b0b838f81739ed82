#pragma once

class Scene_registry;

// Every scene of the game under its path, as each App starts.
void register_scenes(Scene_registry& scenes);
