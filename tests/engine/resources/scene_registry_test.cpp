/*
 * Checks that a scene registry keeps a build function with the resource paths it declares, and
 * that the function can later make a node tree from decoded files. The refused registrations must
 * leave nothing behind to be found.
 */
#include "engine/resources/scene_registry.h"

#include <gtest/gtest.h>

namespace {

TEST(SceneRegistryTest, BuildsWithTheDeclaredResources) {
    Scene_registry scenes;
    ASSERT_TRUE(scenes.add("ui/menu/main_menu", {"ui/menu/logo.png"}, [](const Loaded_files& resources) {
        auto root = std::make_unique<Node>("Main_menu");
        // The child takes its name from the decoded text, so finding a node called "Logo" later
        // proves that the resource reached the builder.
        root->emplace_child<Node>(*resources.get<std::string>("ui/menu/logo.png"));
        return root;
    }));
    const Scene_entry* entry = scenes.find("ui/menu/main_menu");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->resources, std::vector<std::string>{"ui/menu/logo.png"});
    // Lookup needs the whole name; a leading part of a registered one does not match.
    EXPECT_EQ(scenes.find("ui/menu/main"), nullptr);

    Loaded_scene loaded{"ui/menu/main_menu", entry->build, {}};
    loaded.resources.files["ui/menu/logo.png"] = Decoded_resource::make(std::string("Logo"));
    const std::unique_ptr<Node> instance = loaded.instantiate();
    EXPECT_EQ(instance->name(), "Main_menu");
    EXPECT_NE(instance->get_node("Logo"), nullptr);
}

TEST(SceneRegistryTest, RefusesWhatCouldNotBeLoaded) {
    const auto build = [](const Loaded_files&) { return std::make_unique<Node>(); };
    Scene_registry scenes;
    EXPECT_FALSE(scenes.add("/ui/menu", {}, build));
    EXPECT_FALSE(scenes.add("ui/menu", {"../secret.png"}, build));
    EXPECT_FALSE(scenes.add("ui/menu", {}, nullptr));
    EXPECT_EQ(scenes.find("ui/menu"), nullptr);
}

}  // namespace
