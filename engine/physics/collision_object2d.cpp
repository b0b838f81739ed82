/*
 * Keeps an object's shapes and its link to the nearest physics world, and turns local transforms
 * into world placements. Entering the tree caches the chain of Node2D ancestors and registers with
 * the world; exiting undoes both. Shape edits go through shapes_changed(), so the world can bring
 * its index up to date. Movement, overlap queries and contacts are worked out by the world, and
 * the bodies and areas here mostly forward to it or read the results it left in them.
 */
#include "engine/physics/collision_object2d.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/physics_world.h"

namespace {

Vector2 rotated(Vector2 v, double angle) {
    if (angle == 0) return v;
    const double c = std::cos(angle), s = std::sin(angle);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

// The same steps as Node2D::to_global, so that bodies and drawing agree to the bit.
Placement through_chain(Placement p, const std::vector<const Node2D*>& chain) {
    // Nearest parent first, each step scaling, then rotating, then translating. With a parent at
    // (10, 0), scale (2, 2) and a quarter turn, the point (1, 0) becomes (2, 0), then (0, 2), then
    // (10, 2).
    for (const Node2D* up : chain) {
        p.origin = up->position + rotated(p.origin * up->scale, up->rotation);
        p.rotation += up->rotation;
    }
    return p;
}

// A plain Node in between ends the chain: Node2D ancestors above it have no effect on the
// placement.
std::vector<const Node2D*> chain_of(const Node& node) {
    std::vector<const Node2D*> chain;
    for (const Node* at = node.parent(); at; at = at->parent()) {
        const auto* up = dynamic_cast<const Node2D*>(at);
        if (!up) break;
        chain.push_back(up);
    }
    return chain;
}

}  // namespace

Collision_object2d::Collision_object2d(Kind kind, std::string name) : Node2D(std::move(name)), kind_(kind) {
    // Signals rather than enter_tree/exit_tree overrides, which a subclass could forget to chain up.
    tree_entered.connect(*this, [this] { join_world(); });
    tree_exiting.connect(*this, [this] { leave_world(); });
}

// Runs after the subclass part is destroyed, hence `true`: remove_object() must not touch the
// lists of an Area2d or Character_body2d.
Collision_object2d::~Collision_object2d() {
    // Normally gone already: leaving the tree leaves the world, and a world dying first forgets us.
    if (world_) world_->remove_object(*this, true);
}

void Collision_object2d::join_world() {
    // Filled before add_object(), which asks a moving body for its global_placement(), and that
    // reads chain_ inside the tree.
    chain_ = chain_of(*this);
    if (Physics_world* world = parent() ? physics_world_of(*parent()) : nullptr) world->add_object(*this);
}

void Collision_object2d::leave_world() {
    if (world_) world_->remove_object(*this);
    chain_.clear();
}

// The returned index holds until clear_shapes(): shapes are appended or changed in place, not
// removed singly.
size_t Collision_object2d::add_shape(Shape2d shape, Vector2 offset, double rotation, std::string name) {
    shapes_.push_back({std::move(shape), offset, rotation, std::move(name), false});
    shapes_changed();
    return shapes_.size() - 1;
}

int Collision_object2d::find_shape(std::string_view name) const {
    for (size_t i = 0; i < shapes_.size(); ++i) {
        if (shapes_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

void Collision_object2d::set_shape(size_t index, Shape2d shape) {
    if (index >= shapes_.size()) return;
    shapes_[index].shape = std::move(shape);
    shapes_changed();
}

void Collision_object2d::set_shape_transform(size_t index, Vector2 offset, double rotation) {
    if (index >= shapes_.size()) return;
    shapes_[index].offset = offset;
    shapes_[index].rotation = rotation;
    shapes_changed();
}

void Collision_object2d::set_shape_disabled(size_t index, bool disabled) {
    // Read by every test as it runs: nothing to re-index.
    if (index < shapes_.size()) shapes_[index].disabled = disabled;
}

bool Collision_object2d::is_shape_disabled(size_t index) const {
    return index < shapes_.size() && shapes_[index].disabled;
}

void Collision_object2d::clear_shapes() {
    shapes_.clear();
    shapes_changed();
}

// Outside a world there is no index to update; joining one registers the shapes as they are then.
void Collision_object2d::shapes_changed() {
    if (world_) world_->shapes_changed(*this);
}

// Only the list of ancestors is cached. Their transforms are read through the pointers on each
// call, so a moved parent counts at once.
Placement Collision_object2d::global_placement() const {
    const Placement local{position, rotation};
    if (is_inside_tree()) return through_chain(local, chain_);
    return through_chain(local, chain_of(*this));
}

// An index out of range gives the owner's own placement. No scale is applied to the shape's
// offset.
Placement Collision_object2d::shape_placement(size_t index) const {
    if (index >= shapes_.size()) return global_placement();
    return compose(global_placement(), {shapes_[index].offset, shapes_[index].rotation});
}

void Collision_object2d::set_global_position(Vector2 global) {
    // A named vector, so that the reference below can bind to it without copying chain_ in the
    // usual case.
    const std::vector<const Node2D*> detached =
        is_inside_tree() ? std::vector<const Node2D*>{} : chain_of(*this);
    const std::vector<const Node2D*>& chain = is_inside_tree() ? chain_ : detached;
    if (chain.empty()) {
        position = global;
        return;
    }
    // Undo the parents' transform: solve origin + [ex ey] * local = global.
    const Vector2 origin = through_chain({}, chain).origin;
    // The images of the two unit vectors, less the origin, are the columns of the parents' matrix.
    // A parent at (10, 0) with scale (2, 2) gives ex (2, 0), ey (0, 2) and det 4; global (14, 6)
    // then solves to the local position (2, 3).
    const Vector2 ex = through_chain({{1, 0}, 0}, chain).origin - origin;
    const Vector2 ey = through_chain({{0, 1}, 0}, chain).origin - origin;
    const double det = ex.x * ey.y - ey.x * ex.y;
    // Parents scaled flat on an axis have no inverse: the position stays as it was.
    if (det == 0 || !std::isfinite(det)) return;
    const Vector2 d = global - origin;
    position = {(d.x * ey.y - ey.x * d.y) / det, (ex.x * d.y - d.x * ex.y) / det};
}

bool Character_body2d::move_and_slide(double delta) {
    if (world()) return world()->move_character(*this, delta);
    collisions_.clear();
    const Vector2 motion = velocity * delta;
    // Written as !(delta > 0) so that a NaN delta is refused along with zero and negative ones.
    if (!(delta > 0) || !std::isfinite(motion.x) || !std::isfinite(motion.y)) {
        real_velocity_ = {};
        return false;
    }
    set_global_position(global_placement().origin + motion);
    real_velocity_ = velocity;
    return false;
}

Vector2 Character_body2d::get_wall_normal() const {
    return collisions_.empty() ? Vector2{} : collisions_.back().normal;
}

Slide_collision Character_body2d::get_slide_collision(size_t index) const {
    return index < collisions_.size() ? collisions_[index] : Slide_collision{};
}

void Rigid_body2d::apply_impulse(Vector2 impulse) {
    // The negated test also turns away a NaN mass, which would otherwise spread into the velocity.
    if (!(mass > 0) || !std::isfinite(impulse.x) || !std::isfinite(impulse.y)) return;
    linear_velocity += impulse / mass;
}

// Looks in the list left by the last world step; query_overlapping_areas() asks the world afresh.
bool Area2d::overlaps_area(const Area2d& area) const {
    return std::find(overlapping_areas_.begin(), overlapping_areas_.end(), &area) != overlapping_areas_.end();
}

bool Area2d::overlaps_body(const Physics_body2d& body) const {
    return std::find(overlapping_bodies_.begin(), overlapping_bodies_.end(), &body) !=
           overlapping_bodies_.end();
}

std::vector<Area2d*> Area2d::query_overlapping_areas() const {
    return world() ? world()->query_overlapping_areas(*this) : std::vector<Area2d*>{};
}
