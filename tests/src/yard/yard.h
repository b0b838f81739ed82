#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/variant.h"
#include "engine/physics/physics_world.h"
#include "level/ground.h"
#include "pimlet/control/control_kind.h"
#include "pimlet/control/pimlet_control.h"
#include "pimlet/pimlet.h"
#include "pimlet/pimlet_skin.h"
#include "pimlet/pimlet_status.h"

class App;
struct Yard;

// A real pimlet that also keeps what a test wants to look back on: every fun label shown over it and
// every time it asked to sprint.
class Yard_pimlet : public Pimlet {
  public:
    explicit Yard_pimlet(std::string name) : Pimlet(std::move(name)) {
        fun_shown.connect(*this, [this](double difference) { labels.push_back(difference); });
    }

    Pimlet_control& set_control(std::unique_ptr<Pimlet_control> new_control) {
        return update_control(std::move(new_control));
    }
    void mark_no_sprint_failed() override {
        ++no_sprint_failures;
        Pimlet::mark_no_sprint_failed();
    }

    std::vector<double> labels;  // the fun labels shown over it, in order
    int no_sprint_failures = 0;
};

// A small walled playground with markers and pimlets, the same on every machine, laid out as the real
// one: "Yard/World" is the physics world with the walls, "Ground" (with "Markers" and "End_markers"),
// "Pimlets" and "Objects", so that a pimlet's grandparent holds the three.
struct Yard_setup {
    Rect2 bounds{{0, 0}, {2000, 1200}};
    std::vector<Vector2> starts{{400, 600}, {1600, 600}};
    std::vector<std::pair<std::string, Vector2>> markers{{"Marker_0", {300, 300}}, {"Marker_1", {1700, 900}}};
    std::vector<std::pair<std::string, Vector2>> end_markers{
        {"End", {1000, 100}},    {"Line_0", {900, 200}},   {"Marker8", {1000, 400}},
        {"Marker1", {950, 250}}, {"Marker2", {1050, 250}}, {"Marker3", {900, 300}}};
    // Walls inside the yard, as centre and size.
    std::vector<Rect2> walls;
    // The control of each pimlet, by its index; an inert one when unset.
    std::function<Control_kind(size_t)> control_kind;
    // A split-screen index for a player control.
    std::function<int(size_t)> player_index;
    // The look of each pimlet; the default look when unset, so that every machine builds the same.
    std::function<std::shared_ptr<Pimlet_skin>(size_t)> skin;
    // Toys and equipment, made after the pimlets in the same order on every machine.
    std::function<void(Yard&)> objects;
};

struct Yard {
    Physics_world* world = nullptr;
    Ground* ground = nullptr;
    Node* pimlet_list = nullptr;  // "Pimlets"
    Node* objects = nullptr;      // "Objects": every toy and piece of equipment
    std::vector<Yard_pimlet*> pimlets;

    // Under the App's root, the pimlets named, initialised and registered in index order; with peers,
    // pimlet i is peer i + 1's.
    void build(App& app, const Yard_setup& setup = {});
    Yard_pimlet& operator[](size_t i) const { return *pimlets.at(i); }
    Node* marker(const std::string& set, const std::string& name) const;
    // Under "Objects" at `at`, registered, its states added to every pimlet.
    template <class T, class... A>
    T& add_object(Vector2 at, A&&... args) {
        T& object = objects->template emplace_child<T>(std::forward<A>(args)...);
        object.position = at;
        network_register(object);
        for (Yard_pimlet* pimlet : pimlets)
            object.init_states(*pimlet);
        return object;
    }
    // Each pimlet's snapshot, in index order.
    std::vector<Array> state() const;

  private:
    static void network_register(Synced_object& object);
};
