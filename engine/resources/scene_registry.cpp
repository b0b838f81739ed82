/*
 * Keeps scenes by name, each with the resources it needs and the function that builds it. All
 * checks come before the map is touched, so a refused add leaves an earlier entry of that name
 * intact.
 */
#include "engine/resources/scene_registry.h"

#include "engine/resources/resource_path.h"

Status Scene_registry::add(std::string name, std::vector<std::string> resources, Scene_builder build) {
    if (Status valid = check_resource_path(name); !valid) return valid;
    for (const std::string& resource : resources) {
        if (Status valid = check_resource_path(resource); !valid) return valid;
    }
    if (!build) return Status::failure(Error::ERR_INVALID_PARAMETER, "scene " + name + " has no builder");
    // Adding a known name replaces its entry.
    scenes_[std::move(name)] = Scene_entry{std::move(resources), std::move(build)};
    return Status::success();
}

const Scene_entry* Scene_registry::find(std::string_view name) const {
    const auto found = scenes_.find(name);
    return found == scenes_.end() ? nullptr : &found->second;
}
