/*
 * Steers a pimlet driven from another machine and, for the host's bots, keeps a target to head
 * for. Saving appends the unstucker's state and a target descriptor to the base control's slots;
 * restoring resolves the name or id in that descriptor to a node of this machine. The physics step
 * turns that node into a direction, corrected by the unstucker, and an ENDGAME target also runs
 * the final walk. init must come first, as it creates the unstucker.
 */
#include "pimlet/control/pimlet_control_remote.h"

#include <string>

#include "engine/scene/node2d.h"
#include "network/network.h"
#include "network/synced_object.h"
#include "network/timeline.h"
#include "pimlet/pimlet_owner.h"
#include "pimlet/pimlet_status.h"
#include "utils/character_body.h"
#include "utils/debug.h"
#include "utils/unstucker.h"

namespace {

// A node without a 2D placement counts as standing at the origin.
Vector2 global_position_of(const Node& node) {
    const auto* placed = dynamic_cast<const Node2D*>(&node);
    return placed ? placed->global_position() : Vector2{};
}

// -1 means null or not synced; save_target then writes no target.
int object_id_of(const Node* node) {
    const auto* synced = dynamic_cast<const Synced_object*>(node);
    return synced ? synced->id : -1;
}

Node* registered_node(const Variant& id) {
    return dynamic_cast<Node*>(network().object(static_cast<int>(id.as_int(-1))));
}

}  // namespace

Pimlet_control_remote::Pimlet_control_remote() = default;
Pimlet_control_remote::~Pimlet_control_remote() = default;

void Pimlet_control_remote::init(Pimlet_owner& owner) {
    Pimlet_control::init(owner);
    // The pointer only borrows the child, which this control owns.
    unstucker = &emplace_child<Unstucker>();
    unstucker->init(owner.pimlet_physics_body(), STUCK_FRAMES);
}

Vector2 Pimlet_control_remote::target_position(const Node& goal) const {
    return global_position_of(goal);
}

Vector2 Pimlet_control_remote::target_direction() const {
    Node* goal = target();
    if (!goal || !pimlet) return {};
    // From (0, 0) to a goal at (30, 40) this gives (0.6, 0.8). Below APPROX_ZERO the difference is
    // too short to hold a meaningful heading.
    const Vector2 difference = target_position(*goal) - pimlet->pimlet_position();
    if (difference.length() < APPROX_ZERO) return {};
    return difference.normalized();
}

void Pimlet_control_remote::physics_step(double) {
    // Only the host keeps these events: on a guest they are its guess until the host's arrive.
    if (is_remote_bot && unstucker && timeline().next_active_frame())
        set_directions(unstucker->fix_direction(target_direction()));
    // Runs after the steering, so the zero direction set on arrival is the one that stands.
    Node* goal = target();
    if (target_type == Target_type::ENDGAME && goal && pimlet) walk_into_school(*goal);
}

void Pimlet_control_remote::walk_into_school(Node& goal) {
    const Vector2 at = global_position_of(goal);
    // The limit is strict: 49 units away snaps to the marker, 50 does not. Farther off, only the
    // school marker slows the pimlet; a line-up place leaves stamina and speed alone.
    if ((at - pimlet->pimlet_position()).length() < ARRIVAL_DISTANCE) {
        pimlet->place_pimlet(at);
        pimlet->pimlet_body().update_position("U", "R");
        set_directions({});
    } else if (goal.name() == SCHOOL_MARKER) {
        // Slowly, like the bot it stands for.
        Pimlet_status& status = pimlet->pimlet_status();
        status.stamina = 0;
        status.speed = Pimlet_status::Speed::WALKING;
    }
}

Array Pimlet_control_remote::save_snapshot() const {
    Array snapshot = Pimlet_control::save_snapshot();
    // The empty array keeps the slot filled without an unstucker, so the target stays at TARGET.
    snapshot.push_back(unstucker ? unstucker->save_snapshot() : Array{});
    snapshot.push_back(save_target());
    return snapshot;
}

void Pimlet_control_remote::restore_snapshot(const Array& snapshot) {
    Pimlet_control::restore_snapshot(snapshot);
    if (snapshot.size() <= Pimlet_control::SIZE) return;
    if (unstucker && snapshot.size() > UNSTUCKER) unstucker->restore_snapshot(snapshot[UNSTUCKER].as_array());
    if (snapshot.size() > TARGET) restore_target(snapshot[TARGET].as_array());
}

// Riding object 12 saves [6, 12], an available piece of equipment [5, 12, true], and a RANDOM
// target whose marker is gone [0].
Array Pimlet_control_remote::save_target() const {
    const int kind = static_cast<int>(target_type);
    Node* goal = target();
    // A target that is gone is no target.
    const Array nothing{static_cast<int>(Target_type::NOTHING)};
    switch (target_type) {
        case Target_type::NOTHING: return nothing;
        case Target_type::RANDOM:
        case Target_type::ENDGAME: return goal ? Array{kind, goal->name()} : nothing;
        case Target_type::PIMLET:
        case Target_type::PIMLET_WITH_OBJECT:
        case Target_type::HAND_OBJECT:
        case Target_type::ON_OBJECT:
            return object_id_of(goal) < 0 ? nothing : Array{kind, object_id_of(goal)};
        case Target_type::GROUND_OBJECT:
            return object_id_of(goal) < 0 ? nothing : Array{kind, object_id_of(goal), target_is_available};
    }
    debug().check(false, "Unknown target type ", kind);
    return {0};
}

Node* Pimlet_control_remote::marker(const std::string& set, const std::string& name) const {
    // A name from a snapshot is one child's name, never a path elsewhere in the tree.
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos) return nullptr;
    Node* ground = pimlet && pimlet->playground() ? pimlet->playground()->get_node("Ground") : nullptr;
    return ground ? ground->get_node(set + "/" + name) : nullptr;
}

void Pimlet_control_remote::set_marker_target(Target_type kind, const std::string& name) {
    Node* found = nullptr;
    if (kind == Target_type::RANDOM) found = marker("Markers", name);
    if (kind == Target_type::ENDGAME) found = marker("End_markers", name);
    set_target(found);
    // Node and type change together: a failed lookup, or a kind that is not a marker's, clears
    // both.
    target_type = found ? kind : Target_type::NOTHING;
}

// An empty descriptor leaves the target as it was, while one that names nothing found here clears
// it.
void Pimlet_control_remote::restore_target(const Array& descriptor) {
    if (descriptor.empty()) return;
    const int64_t kind = descriptor[0].as_int(-1);
    const auto named = [&](const char* set) -> Node* {
        return descriptor.size() < 2 ? nullptr : marker(set, descriptor[1].as_text());
    };
    const auto object = [&]() { return descriptor.size() < 2 ? nullptr : registered_node(descriptor[1]); };
    Node* found = nullptr;
    switch (static_cast<Target_type>(kind)) {
        case Target_type::NOTHING: break;
        case Target_type::RANDOM: found = named("Markers"); break;
        case Target_type::ENDGAME: found = named("End_markers"); break;
        case Target_type::PIMLET:
        case Target_type::PIMLET_WITH_OBJECT:
        case Target_type::HAND_OBJECT:
        case Target_type::ON_OBJECT: found = object(); break;
        case Target_type::GROUND_OBJECT:
            found = object();
            target_is_available = descriptor.size() > 2 && descriptor[2].as_bool();
            break;
        // Returns before set_target, so an unknown kind keeps the old target and type.
        default: debug().check(false, "Unknown target type ", kind); return;
    }
    set_target(found);
    // A marker or an object that this machine does not have: nothing to head for.
    target_type = found ? static_cast<Target_type>(kind) : Target_type::NOTHING;
}
