#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/signal.h"
#include "engine/core/variant.h"
#include "engine/physics/collision_object2d.h"
#include "network/synced_object.h"
#include "network/timeline.h"
#include "network/timeline_object.h"

class Area2d;
class Line2D;
class Node2D;
class Pimlet;
class State_machine;
class Teacher;
class Teacher_body;
class Timer;
class Unstucker;

// A control that wants to know when the teacher runs after its pimlet (a bot may flee).
class Chase_listener {
  public:
    virtual ~Chase_listener() = default;
    virtual void make_chased(Teacher& teacher) = 0;
    virtual void make_unchased(Teacher& teacher) = 0;
};

// The grown-up who watches the recess: it walks where the pimlets crowd, looks around, runs after a
// pimlet it sees land a slap and scolds it. The host alone decides; every machine moves it by its
// states, so guests re-simulate it from the host's snapshots and events.
class Teacher : public Character_body2d, public Synced_object, public Timeline_object {
  public:
    // UNSTUCKER is ours: without it a re-simulation would not steer round an obstacle as the first run did.
    enum Snap { POSITION, VELOCITY, STATE, TARGET, UNSTUCKER, SIZE };

    static constexpr Vector2 START_POSITION{2780, -1450};
    static constexpr int STUCK_FRAMES = 4 * Timeline::SYNC_EVERY_X_FRAMES;
    static constexpr double DECISION_DISTANCE = 100;
    static constexpr double ARRIVAL_DISTANCE = 10;
    static constexpr double STOP_CHANCE = 0.1;
    static constexpr uint32_t TEACHER_LAYER = 1u << 3;
    static constexpr double RADIUS = 40;
    static constexpr double FIRST_DECISION_SECONDS = 5;

    explicit Teacher(std::string name = "Teacher");
    ~Teacher() override;

    Teacher_body* body = nullptr;
    Timer* behavior_change_timer = nullptr;
    Node* ground = nullptr;       // holds "Markers"; set by the playground
    Node* pimlet_list = nullptr;  // holds the pimlets; set by the playground
    Unstucker* unstucker = nullptr;
    Vector2 current_direction{1, 0};
    bool is_endgame = false;
    Line2D* path_to_target = nullptr;

    void init();
    void start();
    std::string full_id() const override;

    State_machine& states() const { return *states_; }
    const std::string& current_state_id() const;
    void change_state(const std::string& id, const Variant& argument = {});
    Area2d& detection_area() const { return *detection_area_; }

    // Null when none, or when the marker is gone.
    Node2D* target() const;
    void set_target(Node2D* marker);
    // The marker of that name under the ground's "Markers"; null when none.
    Node2D* marker(const std::string& name) const;
    // The "Marker<number>" children of "Markers", in their order.
    std::vector<Node2D*> target_markers() const;

    void set_direction(Vector2 direction);
    Vector2 target_direction();
    void pick_target();
    void behavior_decision();
    // Restarts the behaviour timer with its last period, on the host only.
    void resume_behavior();

    // Event methods: outside event application they record themselves.
    void scold(const Variant& pimlet_id);
    void start_endgame(const Variant& = {});
    void end_endgame(const Variant& = {});
    void enter_school(const Variant& = {});

    Array save_snapshot() override;
    void restore_snapshot(const Array& snapshot) override;
    void rewind_process(double seconds) override { step(seconds); }
    void physics_process(double delta) override { step(delta); }
    const Event_table& event_methods() const override;
    const Call_table& callable() const override;

  private:
    void build();
    void step(double seconds);
    void update_sight(double seconds);
    void count_sight(const std::vector<Pimlet*>& watched, double seconds);
    std::vector<Area2d*> seen_areas() const;
    void update_debug_line();

    State_machine* states_ = nullptr;
    Area2d* detection_area_ = nullptr;
    Node2D* target_ = nullptr;
    std::weak_ptr<const void> target_life_;
    bool debug_line_shown_ = false;
    // The seconds in sight of each pimlet, by object id, not pushed yet.
    std::map<int, double> unsent_sight_;
};

// The scene "teacher/teacher".
std::unique_ptr<Node> make_teacher_scene();
