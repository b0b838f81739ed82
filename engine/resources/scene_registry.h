#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/error.h"
#include "engine/resources/resource_decoders.h"
#include "engine/scene/node.h"

// Builds a scene's node tree from the resources it declared. Runs on the main thread.
using Scene_builder = std::function<std::unique_ptr<Node>(const Loaded_files& resources)>;

struct Scene_entry {
    std::vector<std::string> resources;  // loaded, and decoded, before the builder runs
    Scene_builder build;
};

// Scenes by their path below the game's source tree, without extension ("ui/menu/main_menu").
class Scene_registry {
  public:
    // ERR_INVALID_PARAMETER for a name or a resource that is not a resource path, or a builder that is empty.
    Status add(std::string name, std::vector<std::string> resources, Scene_builder build);
    const Scene_entry* find(std::string_view name) const;

  private:
    std::map<std::string, Scene_entry, std::less<>> scenes_;
};

// A scene ready to be instantiated: its builder and its loaded resources.
struct Loaded_scene {
    std::string name;
    Scene_builder build;
    Loaded_files resources;

    std::unique_ptr<Node> instantiate() const { return build(resources); }
};
