#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/variant.h"
#include "engine/physics/collision_object2d.h"
#include "engine/physics/physics_world.h"
#include "network/synced_object.h"
#include "network/timeline_object.h"
#include "pimlet/control/control_kind.h"
#include "pimlet/control/pimlet_control.h"
#include "pimlet/pimlet_owner.h"
#include "pimlet/pimlet_skin.h"
#include "pimlet/pimlet_status.h"
#include "utils/character_body.h"

class App;

// A stand-in for a pimlet until the actor exists: a body that walks by its control at the speed of its
// status's mode, sprints while the control says so, slaps the nearest other one within reach on the
// first action, and keeps its status and control in its snapshot.
class Yard_pimlet : public Character_body2d,
                    public Synced_object,
                    public Timeline_object,
                    public Timeline_pimlet,
                    public Pimlet_owner {
  public:
    static constexpr double WALKING_SPEED = 530, RUNNING_SPEED = 800, SPRINTING_SPEED = 1230;
    static constexpr double REACH = 120;
    static constexpr double RADIUS = 30;

    explicit Yard_pimlet(std::string name, Vector2 at);

    std::string full_id() const override { return "Yard_pimlet[" + std::to_string(id) + "]"; }

    // Leaves the old control and installs the new one as a child.
    Pimlet_control& set_control(std::unique_ptr<Pimlet_control> control);
    Pimlet_control& control() const { return *control_; }
    Pimlet_status& status() { return *status_; }

    Array save_snapshot() override;
    void restore_snapshot(const Array& snapshot) override;
    void rewind_process(double seconds) override { step(seconds); }
    void physics_process(double delta) override { step(delta); }
    const Call_table& callable() const override;

    // Timeline_pimlet
    Event_target* event_control() override { return control_; }
    int ridden_object_id() const override { return -1; }
    int held_object_id() const override { return -1; }
    void get_collisions() override {}
    bool is_player() const override { return player; }

    // Pimlet_owner
    int pimlet_id() const override { return id; }
    Vector2 pimlet_position() const override { return global_position(); }
    void place_pimlet(Vector2 at) override { position = at; }
    Character_body2d& pimlet_physics_body() override { return *this; }
    Character_body& pimlet_body() override { return *body_; }
    const Pimlet_skin& pimlet_skin() const override { return skin; }
    Pimlet_status& pimlet_status() override { return *status_; }
    Vector2 world_mouse_position() const override { return mouse; }
    Node* playground() const override { return parent() ? parent()->parent() : nullptr; }
    bool has_fun_points() const override { return fun_points; }
    void update_fun(double difference) override;
    void mark_no_sprint_failed() override { ++no_sprint_failures; }

    // The guests' side of a fun change: a label, no fun.
    void update_fun_call(const Variant& difference);

    bool player = false;
    bool fun_points = true;
    Pimlet_skin skin;
    Vector2 mouse;
    int no_sprint_failures = 0;
    std::vector<double> labels;  // the fun labels shown over it, in order
    Node2D* overlay = nullptr;   // where they rise

  private:
    void step(double seconds);
    void slap();
    void show_fun(double difference);

    Pimlet_control* control_ = nullptr;
    Character_body* body_ = nullptr;
    std::shared_ptr<Pimlet_status> status_;
};

// A small walled playground with markers and pimlet stand-ins, the same on every machine: the nodes
// "Yard/World" (the physics world, the walls and the pimlets) and "Yard/Ground" with "Markers" and
// "End_markers".
struct Yard_setup {
    Rect2 bounds{{0, 0}, {2000, 1200}};
    std::vector<Vector2> starts{{400, 600}, {1600, 600}};
    std::vector<std::pair<std::string, Vector2>> markers{{"Marker_0", {300, 300}}, {"Marker_1", {1700, 900}}};
    std::vector<std::pair<std::string, Vector2>> end_markers{{"End", {1000, 100}}, {"Line_0", {900, 200}}};
    // The control of each pimlet, by its index; an inert one when unset.
    std::function<Control_kind(size_t)> control_kind;
    // A split-screen index for a player control.
    std::function<int(size_t)> player_index;
    // Which pimlets a player on this machine drives.
    std::function<bool(size_t)> is_player;
};

struct Yard {
    Physics_world* world = nullptr;
    Node* ground = nullptr;
    std::vector<Yard_pimlet*> pimlets;

    // Under the App's root, the pimlets registered in index order; with peers, pimlet i is peer i + 1's.
    void build(App& app, const Yard_setup& setup = {});
    Yard_pimlet& operator[](size_t i) const { return *pimlets.at(i); }
    Node* marker(const std::string& set, const std::string& name) const;
    // Each pimlet's snapshot, in index order.
    std::vector<Array> state() const;
};
