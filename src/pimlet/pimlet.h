#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/signal.h"
#include "engine/core/variant.h"
#include "engine/physics/collision_object2d.h"
#include "games/game_flags.h"
#include "network/synced_object.h"
#include "network/timeline_object.h"
#include "pimlet/pimlet_owner.h"

class Area2d;
class Camera;
class Ground_object;
class Hand_object;
class Line2D;
class Node2D;
class Objectives;
class Pimlet;
class Pimlet_body;
class Pimlet_control;
class Pimlet_skin;
class Pimlet_status;
class Rewindable_timer;
class State;
class State_machine;
class Text2D;

// What the first action would reach: nobody and nothing, one pimlet or the riders of a full
// merry-go-round, a toy, or a piece of equipment.
struct Reach {
    std::vector<Pimlet*> pimlets;
    Hand_object* hand_object = nullptr;
    Ground_object* ground_object = nullptr;

    bool empty() const { return pimlets.empty() && !hand_object && !ground_object; }
};

// A child of the playground, whoever drives it: a player here, a bot, another machine, a menu preview.
// A character body and an object of the rewind timeline; it owns its look, status, objectives, drawn
// body, control and state machine. Everything it does comes from its control's events through its
// states, so that every machine and every re-simulation does the same.
class Pimlet : public Character_body2d,
               public Synced_object,
               public Timeline_object,
               public Timeline_pimlet,
               public Pimlet_owner {
  public:
    enum Snap { COLLISIONS, STATE, POSITION, VELOCITY, CONTROL, STATUS, OBJECTIVES, SIZE };

    static constexpr double INVULNERABILITY_SECONDS = 2;
    static constexpr Vector2 HAND_ORIGIN{0, -75};
    static constexpr double HAND_REACH = 100;
    static constexpr double HAND_RADIUS = 70;
    static constexpr double REACH_RADIUS = 110;
    static constexpr double BODY_RADIUS = 45;
    static constexpr double FEET_RADIUS = 30;
    static constexpr double GROUND_RADIUS = 30;
    static constexpr uint32_t PIMLET_LAYER = 1u << 2;  // the modes make pimlets collide through it
    static constexpr uint32_t AREA_LAYER = 1u << 1;
    static constexpr double APPROX_ZERO = 1e-5;
    static constexpr double GIVEN_SHAKE = 0.1, GIVEN_SHAKE_SECONDS = 0.3;
    static constexpr double RECEIVED_SHAKE = 0.2, RECEIVED_SHAKE_SECONDS = 0.5;
    static constexpr Color WHITE{1, 1, 1, 1};
    static constexpr Color ORANGE_RED{1, 69 / 255.0, 0, 1};
    static constexpr Color GOLD{1, 215 / 255.0, 0, 1};

    explicit Pimlet(std::string name = "Pimlet");
    ~Pimlet() override;

    std::shared_ptr<Pimlet_skin> skin;
    std::shared_ptr<Pimlet_status> status;
    std::shared_ptr<Objectives> objectives;
    Pimlet_body* body = nullptr;        // the one shown now: its own, or a toy's while pushed
    Pimlet_body* saved_body = nullptr;  // its own while a toy's is pushed
    Node2D* canvas_layer = nullptr;
    Line2D* path_to_target = nullptr;
    std::shared_ptr<Rewindable_timer> invulnerability_timer;
    Pimlet_control* control_ptr = nullptr;
    int peer_id = -1;
    std::string pimlet_name;
    Camera* camera = nullptr;
    Vector2 saved_camera_pos;
    std::string action1_name = "Slap";
    Array reachable_objects_list;         // a pimlet's id, or [equipment id, slap zone id]
    Array reachable_ground_objects_list;  // ids of free toys and equipment
    bool is_bot_player = false;
    Game_flags game_flags;

    Signal<Hand_object&> has_just_stolen_object;
    Signal<> has_just_interacted;
    // A fun label was shown over it, with the unrounded change.
    Signal<double> fun_shown;

    // ---- Set-up, in this order ----

    // A bot's name in square brackets, a special role after it.
    void update_name(const std::string& name, bool is_bot = false, const std::string& special = {});
    void init(std::unique_ptr<Pimlet_control> new_control, std::shared_ptr<Pimlet_skin> new_skin = nullptr);
    // The state in force is left and entered again with the same argument, so that its connections
    // move to the new control.
    Pimlet_control& update_control(std::unique_ptr<Pimlet_control> new_control);
    State& add_state(std::unique_ptr<State> state, std::string id);
    void set_skin(std::shared_ptr<Pimlet_skin> new_skin);
    void pick_skin();
    void set_peer(int peer);
    void init_camera();

    // ---- Queries ----

    Pimlet_control& control() const { return *control_ptr; }
    State_machine& states() const { return *states_; }
    Area2d& hand() const { return *hand_; }
    Area2d& reaching_area() const { return *reaching_area_; }
    Area2d& body_area() const { return *body_area_; }
    Area2d& feet() const { return *feet_; }
    Text2D& name_label() const { return *name_label_; }

    std::string full_id() const override;
    State* current_state() const;
    const std::string& current_state_id() const;
    void change_state(const std::string& id, const Variant& argument = {});
    // A toy's walk state, not the plain "Walk".
    bool is_walking() const;
    // Its own body, even while a toy's is shown.
    Pimlet_body& base_body() const;
    bool is_player() const override;
    bool same_team(const Pimlet& other) const;
    bool is_invulnerable() const;
    bool can_sprint() const;
    bool is_there_pimlet_on_object(int object_id) const;
    Hand_object* held_object() const;
    Ground_object* ridden_object() const;
    bool walking_direction_is_zero() const;

    Reach reachable_object() const;
    Ground_object* reachable_ground_object_equipment() const;
    Hand_object* reachable_hand_object() const;
    // The toy in reach if any, else the equipment; what the heads-up display shows.
    Synced_object* reachable_ground_object() const;

    // ---- Actions ----

    void interact();
    void steal_object(Pimlet& victim);
    void assign_object(Hand_object& toy);
    void drop(bool update_state = true);
    void give_slap(Pimlet& victim);
    void receive_slap(Pimlet* slapper);
    void receive_scold();
    void push_body(Pimlet_body& toy_body);
    std::unique_ptr<Pimlet_body> pop_body();
    void update_fun(double difference) override;
    // The objectives' score at the end: push_fun without a label.
    void update_fun_silent(double difference);
    // Fun the host adds from outside the simulation (the line-up, the objectives' score): pushed as a
    // timeline event of the pimlet, so that any re-simulation, here or on a guest, adds it again after
    // an older snapshot. `shown` puts a label over the pimlet on every machine.
    void push_fun(double difference, bool shown = true);
    // The seconds the teacher saw the pimlet, from the host's sight, pushed the same way.
    void push_time_close_to_teacher(double seconds);

    // ---- Timeline ----

    void get_collisions() override;
    Array save_snapshot() override;
    void restore_snapshot(const Array& snapshot) override;
    // Its fun and its time near the teacher: the host counts them alone.
    void restore_host_values(const Array& snapshot) override;
    void rewind_process(double seconds) override { step(seconds); }
    void physics_process(double delta) override;
    const Call_table& callable() const override;

    // Timeline_pimlet
    Event_target* event_control() override;
    int ridden_object_id() const override;
    int held_object_id() const override;

    // Pimlet_owner: what the control and the status read
    int pimlet_id() const override { return id; }
    Vector2 pimlet_position() const override { return global_position(); }
    void place_pimlet(Vector2 at) override { set_global_position(at); }
    Character_body2d& pimlet_physics_body() override { return *this; }
    Character_body& pimlet_body() override;
    const Pimlet_skin& pimlet_skin() const override { return *skin; }
    Pimlet_status& pimlet_status() override { return *status; }
    Vector2 world_mouse_position() const override { return mouse_world_position; }
    Node* playground() const override { return parent() ? parent()->parent() : nullptr; }
    bool has_fun_points() const override { return game_flags.has_fun_points; }
    void mark_no_sprint_failed() override;
    void apply_fun_event(const Variant& difference) override;
    void apply_time_close_to_teacher_event(const Variant& seconds) override;

    // Where the pointer points in the playground, as the camera shows it; kept for a local player.
    Vector2 mouse_world_position;

    // The guests' side of the host's calls by name.
    void update_fun_call(const Variant& difference);
    void update_fun_silent_call(const Variant& difference);

    // The index of a pimlet's own shapes and areas.
    int ground_collision_shape() const;

  private:
    // A counter of the status that only the host changes: an event of the next active frame when it
    // can be one, else changed at once.
    void push_host_change(const char* method, double amount, double& counter);
    void build();
    void step(double seconds);
    void blink();
    // Where a bot control heads, from here; zero for any other control.
    Vector2 bot_target_offset() const;
    void place_hand();
    void place_overlay();
    void push_position();
    void pop_position();
    void push_camera_position();
    void pop_camera_position();
    void show_fun(double difference);
    void leave_or_walk();
    void enter_toy_state(Hand_object& toy);
    std::vector<Area2d*> overlaps(const Area2d& area) const;

    State_machine* states_ = nullptr;
    Area2d* hand_ = nullptr;
    Area2d* reaching_area_ = nullptr;
    Area2d* body_area_ = nullptr;
    Area2d* feet_ = nullptr;
    Text2D* name_label_ = nullptr;
    std::unique_ptr<Pimlet_body> saved_body_owner_;  // own body, out of the tree while a toy's shows
    std::unique_ptr<Node> retired_control_;
    bool debug_line_shown_ = false;
};

// The scene "pimlet/pimlet".
std::unique_ptr<Node> make_pimlet_scene();
