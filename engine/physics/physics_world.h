#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/box_grid.h"
#include "engine/physics/collision_object2d.h"
#include "engine/physics/geometry.h"
#include "engine/scene/node.h"

// The space shared by the bodies and areas below it in the tree: each joins its nearest world
// ancestor on entering the tree and leaves it on exiting. Being a plain Node, the world starts its
// Node2D descendants' transform chain, so their global positions are world positions. Everything
// runs in a fixed order (registration order, then shape order), so the same calls give the same bits.
//
// A tick: step() integrates the rigid bodies, then refreshes every area's overlap lists and sends
// their signals. Characters move only when their owners call move_and_slide, and every move sees
// the others where they stand at that moment. With auto_step the world steps in its own
// physics_process, which the tree calls before its descendants': the characters those move are in
// the next tick's lists. Without it the caller steps the world when it likes.
//
// Moving bodies are found through a grid of where they were last seen, which follows every move the
// world makes, and reads again a body that just joined. With up to 32 of them, the world reads where
// each stands before every move. With more, one put in place by code instead (a restore, a teleport)
// is read where it stands at the start of the next round: every step, every refresh_movers(), and a
// body moving a second time begin one. Until then, if it was put more than 64 units away from where
// it was seen, the moves near its new place may not see it. Immediate queries always see every body
// where it stands.
class Physics_world : public Node {
  public:
    explicit Physics_world(std::string name = "Physics_world");
    ~Physics_world() override;

    bool auto_step = true;
    void physics_process(double delta) override;

    void step(double delta);
    uint64_t step_count() const { return steps_; }
    // Static bodies are indexed once; one whose transform changed is indexed again here (step() does it).
    void refresh_statics();
    // Begins a round: reads where every moving body stands now (step() does it).
    void refresh_movers();

    // The objects whose enabled shapes overlap `shape` placed at `at` now, in registration order.
    std::vector<Collision_object2d*> intersect_shape(const Shape2d& shape, const Placement& at, uint32_t mask,
                                                     bool with_areas, bool with_bodies);
    // The areas overlapping `area`'s first shape at its current transform, every layer, `area` included.
    std::vector<Area2d*> query_overlapping_areas(const Area2d& area);

    size_t object_count() const { return statics_.size() + movers_.size() + areas_.size(); }

  private:
    friend class Collision_object2d;
    friend class Character_body2d;

    struct Static_entry {
        Collision_object2d* object;
        uint32_t shape;
        Placed_shape placed;
    };
    struct Candidate {
        Collision_object2d* object;
        uint32_t shape;
        const Placed_shape* placed;
    };
    struct Contact {
        Collision_object2d* object;
        uint32_t shape;
        uint32_t own_shape;
        double fraction;
        Separation separation;
    };
    struct Placed_part {
        Collision_object2d* object;
        uint32_t shape;
        Placed_shape placed;
    };
    struct Near_mover {
        Collision_object2d* object;
        Placement at;
    };
    struct Pending_signal {
        enum Kind { AREA_EXITED, AREA_ENTERED, BODY_EXITED, BODY_ENTERED } kind;
        Area2d* area;
        Collision_object2d* other;
        std::weak_ptr<const void> area_life, other_life;
    };

    std::vector<Collision_object2d*> intersect(const Shape2d& shape, const Placement& at, uint32_t mask,
                                               bool any_layer, bool with_areas, bool with_bodies);
    void add_object(Collision_object2d& object);
    void remove_object(Collision_object2d& object, bool dying = false);
    void shapes_changed(Collision_object2d& object);

    void ensure_static_index();
    void rebuild_static_index();
    void query_static_index(const Aabb& box);  // into static_hits_, in entry order
    void index_mover(Collision_object2d& object, const Placement& at);
    void begin_move(Collision_object2d& object);
    // Into near_movers_, in registration order: the moving bodies with a shape whose box may overlap `box`.
    void query_movers(const Aabb& box);

    bool place_own_shapes(const Collision_object2d& object, const Placement& at);
    void gather_obstacles(const Collision_object2d& self, const Aabb& box);
    Vector2 recover(double margin, std::vector<Contact>* pushes);
    bool first_hit(Vector2 offset, Vector2 motion, double margin, Contact& hit);

    bool move_character(Character_body2d& body, double delta);
    void integrate(Rigid_body2d& body, double delta);
    void refresh_areas();

    std::vector<Collision_object2d*> statics_, movers_, areas_;
    uint64_t next_sequence_ = 1;
    uint64_t steps_ = 0;

    bool statics_dirty_ = true;
    std::vector<Static_entry> static_entries_;
    Vector2 grid_origin_;
    double cell_size_ = 128;
    int grid_columns_ = 0, grid_rows_ = 0;
    std::vector<uint32_t> cell_start_, cell_entries_;
    std::vector<uint32_t> entry_stamp_;
    uint32_t stamp_ = 0;

    static constexpr size_t read_before_each_move_up_to = 32;
    static constexpr double placed_by_code_slack = 64;
    Box_grid mover_grid_;
    std::vector<Aabb> mover_boxes_;  // by slot: around its shapes where it was last seen
    Box_grid area_grid_;             // the area shapes of the last step, by their index in placed_areas_
    std::vector<Placed_part> placed_areas_;
    std::vector<Collision_object2d*> mover_slots_;  // by the slot each is filed under; null when free
    std::vector<uint32_t> free_slots_;
    std::vector<Collision_object2d*> unseen_movers_;  // joined since the last query
    uint64_t round_ = 1;

    // Scratch reused from call to call.
    std::vector<uint32_t> static_hits_, mover_hits_, area_hits_;
    std::vector<Near_mover> near_movers_;
    std::vector<Placed_shape> own_, placed_pool_;
    std::vector<uint32_t> own_index_;
    std::vector<Candidate> candidates_;
    std::vector<Contact> contacts_;
};

// The nearest Physics_world among the node and its ancestors, null when none.
Physics_world* physics_world_of(const Node& node);
