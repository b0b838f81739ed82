#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/shape2d.h"
#include "engine/resources/resource_tree.h"
#include "engine/scene/scene_tree.h"
#include "ground_objects/ground_object.h"
#include "level/ground.h"
#include "level/ground_layout.h"
#include "test_app.h"

// A stand-in piece of equipment: its kind and an area, all that placement looks at.
class Test_piece : public Ground_object {
  public:
    explicit Test_piece(std::string key) : Ground_object(key), key_(std::move(key)) {
        auto& area = emplace_child<Area2d>(REACHABLE_AREA);
        area.add_shape(Shape2d::circle(100));
    }
    std::string object_id() const override { return key_; }

  private:
    std::string key_;
};

// The floor file as the game reads it.
inline Ground_layout playground_layout() {
    Result<std::string> text = App::current().resources().read(Ground_layout::PATH, 1 << 20);
    EXPECT_TRUE(text.ok()) << text.message();
    Result<Ground_layout> layout = parse_ground_layout(text.ok() ? text.value() : "");
    EXPECT_TRUE(layout.ok()) << layout.message();
    return layout.ok() ? layout.value() : Ground_layout{};
}

// A bare ground with only these object markers, "Marker<n>" at each point.
inline Ground_layout object_markers_layout(const std::vector<std::pair<int, Vector2>>& markers) {
    Ground_layout layout;
    for (const auto& [n, at] : markers)
        layout.object_markers.emplace_back("Marker" + std::to_string(n), at);
    return layout;
}

// One development App (a failed check is recorded as a halt) with a physics world holding the ground,
// the pieces of equipment and the plants.
class Ground_fixture : public testing::Test {
  protected:
    Ground_fixture() : test_app(development()) {}
    static App_setup development() {
        App_setup setup;
        setup.release = false;
        return setup;
    }

    App& start(uint64_t seed) {
        App& app = test_app.start();
        app.shared_random().seed(seed);
        world = &app.tree().root().emplace_child<Physics_world>("World");
        plants = &world->emplace_child<Node>("Plants");
        return app;
    }
    // Entering the tree, it decorates its floor.
    Ground& add_ground(const Ground_layout& layout) { return add_ground(make_ground(layout)); }
    Ground& add_ground(std::unique_ptr<Ground> made) {
        ground = made.get();
        world->add_child(std::move(made));
        return *ground;
    }
    // In place of everything the world held: a new ground and plants node, the shared generator seeded anew.
    Ground& restart(uint64_t seed, const Ground_layout& layout) { return restart(seed, make_ground(layout)); }
    Ground& restart(uint64_t seed, std::unique_ptr<Ground> made) {
        for (const auto& child : world->children())
            child->queue_free();
        App::current().step();
        App::current().shared_random().seed(seed);
        add_ground(std::move(made));
        plants = &world->emplace_child<Node>("Plants");
        return *ground;
    }
    std::vector<Ground_object*> add_pieces(const std::vector<std::string>& keys) {
        std::vector<Ground_object*> pieces;
        for (const std::string& key : keys)
            pieces.push_back(&world->emplace_child<Test_piece>(key));
        return pieces;
    }
    Node2D* object_marker(int n) const {
        return ground->marker("Object_markers", "Marker" + std::to_string(n));
    }
    bool failed(const std::string& message) const {
        for (const std::string& halt : test_app.halts())
            if (halt.find(message) != std::string::npos) return true;
        return false;
    }

    Test_app test_app;
    Physics_world* world = nullptr;
    Node* plants = nullptr;
    Ground* ground = nullptr;
};
