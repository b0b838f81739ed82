#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/signal.h"
#include "engine/physics/geometry.h"
#include "engine/physics/shape2d.h"
#include "engine/scene/node2d.h"

class Physics_world;

struct Collision_shape {
    Shape2d shape;
    Vector2 offset;  // within the owner, before the owner's rotation
    double rotation = 0;
    std::string name;
    bool disabled = false;
};

// The shape put in world space, its owner placed at `owner`.
inline Placed_shape place_shape(const Collision_shape& shape, const Placement& owner) {
    return place_shape(shape.shape, compose(owner, {shape.offset, shape.rotation}));
}
// False proves, without placing the shape, that its box placed with its owner at `owner` misses `box`.
inline bool may_overlap(const Collision_shape& shape, const Placement& owner, const Aabb& box) {
    const double reach = shape.offset.length() + shape.shape.reach();
    // A little more, for the rounding of placing it.
    const double slack = 1e-9 * reach + 1e-6 * (1 + std::abs(owner.origin.x) + std::abs(owner.origin.y));
    return Aabb{owner.origin, owner.origin}.grown(reach + slack).overlaps(box);
}

// Something with shapes in a Physics_world: the nearest Physics_world among its ancestors, joined
// when it enters the tree and left when it exits. Shapes follow the object's global position and
// rotation (scale does not resize them). Changes to shapes, layers and masks count at once.
class Collision_object2d : public Node2D {
  public:
    enum class Kind { STATIC, CHARACTER, RIGID, AREA };

    ~Collision_object2d() override;

    Kind kind() const { return kind_; }
    bool is_body() const { return kind_ != Kind::AREA; }

    // This object meets another when its mask shares a bit with the other's layer.
    uint32_t collision_layer = 1;
    uint32_t collision_mask = 1;
    bool collides_with(const Collision_object2d& other) const {
        return (collision_mask & other.collision_layer) != 0;
    }

    size_t add_shape(Shape2d shape, Vector2 offset = {}, double rotation = 0, std::string name = {});
    const std::vector<Collision_shape>& shapes() const { return shapes_; }
    int find_shape(std::string_view name) const;  // the first with that name, -1 when none
    // Out-of-range indices are ignored.
    void set_shape(size_t index, Shape2d shape);
    void set_shape_transform(size_t index, Vector2 offset, double rotation);
    void set_shape_disabled(size_t index, bool disabled);
    bool is_shape_disabled(size_t index) const;
    void clear_shapes();

    Physics_world* world() const { return world_; }
    // Where this object sits in its world's space, from the transforms of its Node2D ancestors.
    Placement global_placement() const;
    Placement shape_placement(size_t index) const;
    // Moves the object so that its global position becomes `global`, whatever its parents' transforms.
    void set_global_position(Vector2 global);

  protected:
    Collision_object2d(Kind kind, std::string name);

  private:
    friend class Physics_world;

    void join_world();
    void leave_world();
    void shapes_changed();

    Kind kind_;
    std::vector<Collision_shape> shapes_;
    Physics_world* world_ = nullptr;
    // The Node2D ancestors up to the first that is not one; only changes through a tree exit and entry.
    std::vector<const Node2D*> chain_;
    uint64_t sequence_ = 0;        // registration order in the world
    Placement indexed_placement_;  // where the world last indexed it
    uint32_t mover_slot_ = 0;      // moving bodies: where the world files it
    uint64_t moved_round_ = 0;     // moving bodies: the world's round of its last move
};

// A body that blocks others: static, character or rigid.
class Physics_body2d : public Collision_object2d {
  protected:
    using Collision_object2d::Collision_object2d;
};

class Static_body2d : public Physics_body2d {
  public:
    explicit Static_body2d(std::string name = {}) : Physics_body2d(Kind::STATIC, std::move(name)) {}
};

struct Slide_collision {
    Vector2 position;  // on the collider's outline
    Vector2 normal;    // away from the collider
    Vector2 travel;    // moved in this slide before the contact
    Vector2 remainder;
    Physics_body2d* collider = nullptr;  // cleared when the collider leaves the world
    uint64_t collider_id = 0;            // its instance_id
    int collider_shape = -1;
    int local_shape = -1;
};

// Moved only by its owner, through move_and_slide. Seen from above: every contact is a wall.
class Character_body2d : public Physics_body2d {
  public:
    explicit Character_body2d(std::string name = {}) : Physics_body2d(Kind::CHARACTER, std::move(name)) {}

    Vector2 velocity;
    double safe_margin = 0.08;  // the gap kept from what it touches
    int max_slides = 4;

    // Moves by velocity * delta, sliding along what it meets. Outside a world it moves freely. The
    // velocity loses its part heading into each surface met. True when it met something.
    bool move_and_slide(double delta);

    Vector2 real_velocity() const { return real_velocity_; }  // of the last move_and_slide
    bool is_on_wall() const { return !collisions_.empty(); }
    Vector2 get_wall_normal() const;  // of the last contact, zero when none
    size_t get_slide_collision_count() const { return collisions_.size(); }
    Slide_collision get_slide_collision(size_t index) const;  // empty when out of range
    const std::vector<Slide_collision>& slide_collisions() const { return collisions_; }

  private:
    friend class Physics_world;
    Vector2 real_velocity_;
    std::vector<Slide_collision> collisions_;
};

// Moved by its world's step: linear motion only (no spin, no gravity), bouncing off the bodies its
// mask meets. Others take it as an obstacle.
class Rigid_body2d : public Physics_body2d {
  public:
    explicit Rigid_body2d(std::string name = {}) : Physics_body2d(Kind::RIGID, std::move(name)) {}

    double mass = 1;
    // Each step first scales the velocity by max(0, 1 - linear_damp * delta).
    double linear_damp = 0;
    double bounce = 0;  // share of the closing speed given back by a contact
    Vector2 linear_velocity;
    bool freeze = false;  // stays where it is; keeps its velocity for when it thaws
    double safe_margin = 0.08;

    void apply_impulse(Vector2 impulse);  // velocity += impulse / mass; ignored for a mass not above 0
};

// Reports what overlaps it, refreshed once per world step, and can be asked right away.
class Area2d : public Collision_object2d {
  public:
    explicit Area2d(std::string name = {}) : Collision_object2d(Kind::AREA, std::move(name)) {}

    bool monitoring = true;   // keeps overlap lists and sends the signals
    bool monitorable = true;  // can be seen by other areas' lists

    // Registration order in the world, as of the last step.
    const std::vector<Area2d*>& get_overlapping_areas() const { return overlapping_areas_; }
    const std::vector<Physics_body2d*>& get_overlapping_bodies() const { return overlapping_bodies_; }
    bool overlaps_area(const Area2d& area) const;
    bool overlaps_body(const Physics_body2d& body) const;

    // The areas overlapping this one's first shape now, whatever their layers, this one included.
    std::vector<Area2d*> query_overlapping_areas() const;

    Signal<Area2d&> area_entered;
    Signal<Area2d&> area_exited;
    Signal<Physics_body2d&> body_entered;
    Signal<Physics_body2d&> body_exited;

  private:
    friend class Physics_world;
    std::vector<Area2d*> overlapping_areas_;
    std::vector<Physics_body2d*> overlapping_bodies_;
};
