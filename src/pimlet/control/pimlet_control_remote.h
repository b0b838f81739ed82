#pragma once

#include <memory>
#include <string>

#include "pimlet/control/pimlet_control.h"
#include "pimlet/control/target_type.h"
#include "utils/node_ref.h"

class Unstucker;

// A pimlet driven from another machine: its inputs come in the host's events and snapshots. For the
// host's bots seen on a guest it also keeps their target, which the end-of-recess walk needs.
class Pimlet_control_remote : public Pimlet_control {
  public:
    enum Snap { UNSTUCKER = Pimlet_control::SIZE, TARGET, SIZE };
    static constexpr int STUCK_FRAMES = 4;
    static constexpr double ARRIVAL_DISTANCE = 50;
    static constexpr const char* SCHOOL_MARKER = "End";
    static constexpr double APPROX_ZERO = 1e-5;  // standing on the target

    Pimlet_control_remote();
    ~Pimlet_control_remote() override;

    bool is_remote_bot = false;
    Target_type target_type = Target_type::NOTHING;
    bool target_is_available = false;
    Unstucker* unstucker = nullptr;

    std::string id() const override { return is_remote_bot ? "remote_bot" : "remote"; }
    void init(Pimlet_owner& owner) override;
    void physics_step(double delta) override;

    // A marker, or a registered object; none once that node is gone.
    Node* target() const { return target_.get(); }
    void set_target(Node* node) { target_.set(node); }
    // The modes aim every pimlet at a marker as play starts: one of "Markers" for RANDOM, of
    // "End_markers" for ENDGAME. A marker that is not there leaves nothing to head for.
    void set_marker_target(Target_type kind, const std::string& name);

    // Zero without a target or when standing on it.
    Vector2 target_direction() const;

    Array save_snapshot() const override;
    // A player's five slots leave the target and the steering as they were; a bot's extra slots past
    // the target are not ours.
    void restore_snapshot(const Array& snapshot) override;

  protected:
    // The target descriptor: [kind, marker name or object id(, target_is_available)].
    Array save_target() const;
    // What does not resolve here becomes no target at all.
    void restore_target(const Array& descriptor);
    // The marker of that name in one of the playground ground's sets; null when none.
    Node* marker(const std::string& set, const std::string& name) const;
    // Where the pimlet heads for that target.
    virtual Vector2 target_position(const Node& goal) const;
    // The end-of-recess walk: standing on a line-up place, or slowly into the school.
    void walk_into_school(Node& goal);

  private:
    Node_ref<Node> target_;
};
