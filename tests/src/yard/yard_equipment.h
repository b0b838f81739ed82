#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/resources/scene_registry.h"
#include "network/network.h"
#include "network/timeline.h"
#include "network/timestamp.h"
#include "utils/load.h"
#include "yard/yard_fixture.h"

// Real equipment built from its scene as the playground builds it: added under the yard's "Objects",
// registered, its symbol and its states given to every pimlet.
template <class T>
T& add_equipment(Yard& yard, const std::string& scene, Vector2 at) {
    Result<Loaded_scene> loaded = load().scene(scene);
    EXPECT_TRUE(loaded.ok()) << scene;
    std::unique_ptr<Node> made = loaded.value().instantiate();
    auto* object = dynamic_cast<T*>(made.get());
    EXPECT_NE(object, nullptr) << scene;
    object->position = at;
    yard.objects->add_child(std::move(made));
    network().register_object(*object);
    object->init_hud_symbol();
    for (Yard_pimlet* pimlet : yard.pimlets)
        object->init_states(*pimlet);
    return *object;
}

// A yard with real equipment.
class Yard_equipment_fixture : public Yard_fixture {
  protected:
    // A development run, so that a failed check is recorded.
    Yard_equipment_fixture() : Yard_fixture(development()) {}
    static App_setup development() {
        App_setup setup;
        setup.release = false;
        return setup;
    }

    template <class T>
    T& add_equipment(const std::string& scene, Vector2 at) {
        return ::add_equipment<T>(yard, scene, at);
    }
    void walk(size_t i, Vector2 direction) { apply(i, "set_walking_direction", direction); }
    // Every object's snapshot now, as the host keeps them.
    Timestamp snapshot() { return timeline().get_snapshot(0); }
    // A host's restore of that moment, inside a rewind as the host makes it.
    void restore(const Timestamp& moment) {
        timeline().begin_rewind();
        timeline().restore_snapshot(moment);
        timeline().end_rewind();
    }
    // The failed checks so far.
    const std::vector<std::string>& failures() const { return test_app.halts(); }
};
