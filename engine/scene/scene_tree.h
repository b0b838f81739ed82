#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/signal.h"
#include "engine/scene/node.h"

// One-shot countdown run by the tree. With an owner node it counts down only while the owner can
// process (so it stops while paused unless the owner runs when paused) and is dropped when the owner
// dies; without one it stops while paused unless `process_always`.
class Tree_timer {
  public:
    double time_left() const { return time_left_; }
    bool is_finished() const { return fired_ || cancelled_; }
    void cancel() { cancelled_ = true; }  // never fires

    Signal<> timeout;

  private:
    friend class SceneTree;
    double time_left_ = 0;
    const Node* owner_ = nullptr;
    std::weak_ptr<const void> owner_life_;
    bool process_always_ = false;
    bool fired_ = false;
    bool cancelled_ = false;
};

// A predicate checked once per process step (while its owner can process) until it returns true.
class Tree_poll {
  public:
    void cancel() { cancelled_ = true; }
    bool is_finished() const { return cancelled_; }

  private:
    friend class SceneTree;
    const Node* owner_ = nullptr;
    std::weak_ptr<const void> owner_life_;
    std::function<bool()> predicate_;
    std::function<void()> on_true_;
    bool cancelled_ = false;
};

class SceneTree : public Object {
  public:
    SceneTree();
    ~SceneTree() override;

    Node& root() { return *root_; }
    const Node& root() const { return *root_; }

    bool is_paused() const { return paused_; }
    void set_paused(bool paused) { paused_ = paused; }

    // physics_process of every node that can process, in tree order (parents before children).
    void physics_step(double delta);
    // In order: process of every node that can process (tree order), tree timers, polls, deferred
    // calls, deferred frees. Nodes added during the step wait for the next one.
    void process_step(double delta);

    std::vector<Node*> get_nodes_in_group(std::string_view group) const;  // tree order

    // Runs at the end of the current process step, unless `owner` died first. Calls queued while the
    // deferred calls run wait for the next step.
    void call_deferred(const Object& owner, std::function<void()> call);

    // A timer with zero or negative time fires at the next process step.
    std::shared_ptr<Tree_timer> create_timer(double seconds, const Node* owner = nullptr,
                                             bool process_always = false);
    std::shared_ptr<Tree_poll> add_poll(const Node& owner, std::function<bool()> predicate,
                                        std::function<void()> on_true);

    uint64_t process_frames() const { return process_frames_; }  // process steps begun
    uint64_t physics_frames() const { return physics_frames_; }

  private:
    friend class Node;

    struct Deferred_call {
        std::weak_ptr<const void> owner;
        std::function<void()> call;
    };
    struct Pending_free {
        Node* node;
        std::weak_ptr<const void> life;
    };

    // The nodes each step calls, in tree order: all but those known to lack that step. Nodes join and
    // leave as they enter and exit, and a subtree moved among its siblings is listed again.
    struct Steppers {
        std::vector<Node*> physics, process;
    };
    const Steppers& steppers();
    void stepper_entered(Node& node);
    void stepper_exited(Node& node);
    void list_stepper(Node& node);
    void stepper_moved(Node& moved);  // the subtree took another place among its siblings
    // The node's type has no step of that kind: neither has any node of it, now or later.
    void learn_idle(Node& node, uint8_t kind);
    void drop_idle_steppers();

    void queue_delete(Node& node);
    void run_timers(double delta);
    void run_polls();
    void run_deferred_calls();
    void run_deferred_frees();
    bool owner_runs(const Node* owner, const std::weak_ptr<const void>& life) const;

    // Declared before root_ so they outlive it: tasks destroyed with the nodes cancel their entries.
    std::vector<std::shared_ptr<Tree_timer>> timers_;
    std::vector<std::shared_ptr<Tree_poll>> polls_;
    std::vector<Deferred_call> deferred_calls_;
    std::vector<Pending_free> delete_queue_;
    Steppers steppers_;
    bool steppers_stale_ = true;
    bool idle_learned_ = false;
    std::unordered_map<std::type_index, uint8_t> idle_steps_;  // by node type, the Step_kinds it lacks
    std::unique_ptr<Node> root_;
    bool paused_ = false;
    bool stepping_ = false;
    uint64_t process_frames_ = 0;
    uint64_t physics_frames_ = 0;
};
