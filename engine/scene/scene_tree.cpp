/*
 * Drives a tree of nodes in steps. The lists of nodes to call are built on first use and then
 * patched as nodes enter, exit or move, kept in tree order so that a binary search finds each
 * place. A step walks a snapshot of its list and checks each node's life token before touching it,
 * since callbacks may free or move nodes. The process step then runs timers, polls, deferred calls
 * and deferred frees, in that order; these hold life tokens too, so entries of a dead owner are
 * skipped.
 */
#include "engine/scene/scene_tree.h"

#include <algorithm>
#include <utility>

namespace {

using Snapshot = std::vector<std::pair<Node*, std::weak_ptr<const void>>>;

// Nodes freed or moved out while the step runs are skipped by checking their life and tree per call.
Snapshot snapshot_nodes(const std::vector<Node*>& nodes) {
    Snapshot out;
    out.reserve(nodes.size());
    for (Node* node : nodes)
        out.emplace_back(node, node->life());
    return out;
}

// Whether `a` comes before `b` in tree order: a parent before its children, siblings in their order.
bool precedes(const Node* a, const Node* b) {
    // Both nodes are first brought to the same depth, then climb together until they share a
    // parent, where sibling indices decide. Say root has children left, holding leaf, and right:
    // comparing leaf with right lifts leaf to left, and index 0 < 1 puts leaf first. Both must
    // hang under the same root for the answer to mean anything.
    auto depth = [](const Node* node) {
        int d = 0;
        for (; node->parent(); node = node->parent())
            ++d;
        return d;
    };
    int depth_a = depth(a), depth_b = depth(b);
    for (; depth_a > depth_b; --depth_a) {
        a = a->parent();
        if (a == b) return false;  // b is an ancestor of a
    }
    for (; depth_b > depth_a; --depth_b) {
        b = b->parent();
        if (b == a) return true;
    }
    if (a == b) return false;
    while (a->parent() != b->parent()) {
        a = a->parent();
        b = b->parent();
    }
    return a->index_in_parent() < b->index_in_parent();
}

}  // namespace

SceneTree::SceneTree() : root_(std::make_unique<Node>("root")) {
    root_->propagate_enter(this);
    root_->propagate_ready();
}

SceneTree::~SceneTree() {
    // Exit callbacks still see a working tree; the queues outlive the nodes.
    root_->propagate_exit();
    root_.reset();
}

const SceneTree::Steppers& SceneTree::steppers() {
    if (!steppers_stale_) return steppers_;
    steppers_stale_ = false;
    idle_learned_ = false;
    steppers_.physics.clear();
    steppers_.process.clear();
    auto add = [this](auto& self, Node& node) -> void {
        // listed_ mirrors which lists hold the node; stepper_exited reads it to know where to
        // erase, so a rebuild starts it from zero.
        node.listed_ = 0;
        if (node.steps(Node::PHYSICS_STEP)) {
            steppers_.physics.push_back(&node);
            node.listed_ |= Node::PHYSICS_STEP;
        }
        // The internal and the process step share one list, and the PROCESS_STEP bit stands for
        // membership in it, whichever of the two the node has.
        if (node.steps(Node::INTERNAL_STEP) || node.steps(Node::PROCESS_STEP)) {
            steppers_.process.push_back(&node);
            node.listed_ |= Node::PROCESS_STEP;
        }
        for (const auto& child : node.children_)
            self(self, *child);
    };
    add(add, *root_);
    return steppers_;
}

void SceneTree::stepper_entered(Node& node) {
    // A type that has already shown it lacks a step passes that on before listing, so new nodes of
    // it are not tried again.
    if (const auto known = idle_steps_.find(typeid(node)); known != idle_steps_.end())
        node.no_step_ |= known->second;
    node.listed_ = 0;
    list_stepper(node);
}

void SceneTree::list_stepper(Node& node) {
    if (steppers_stale_) return;
    auto insert = [&](std::vector<Node*>& list, uint8_t kind) {
        list.insert(std::lower_bound(list.begin(), list.end(), &node, precedes), &node);
        node.listed_ |= kind;
    };
    if (node.steps(Node::PHYSICS_STEP)) insert(steppers_.physics, Node::PHYSICS_STEP);
    if (node.steps(Node::INTERNAL_STEP) || node.steps(Node::PROCESS_STEP))
        insert(steppers_.process, Node::PROCESS_STEP);
}

void SceneTree::stepper_exited(Node& node) {
    const uint8_t listed = std::exchange(node.listed_, 0);
    if (steppers_stale_) return;
    if (listed & Node::PHYSICS_STEP) std::erase(steppers_.physics, &node);
    if (listed & Node::PROCESS_STEP) std::erase(steppers_.process, &node);
}

void SceneTree::stepper_moved(Node& moved) {
    if (steppers_stale_) return;
    // All out first: the lists stay in order for the searches that put them back.
    std::vector<Node*> listed;
    auto unlist = [&](auto& self, Node& node) -> void {
        if (node.listed_) {
            stepper_exited(node);
            listed.push_back(&node);
        }
        for (const auto& child : node.children_)
            self(self, *child);
    };
    unlist(unlist, moved);
    for (Node* node : listed)
        list_stepper(*node);
}

void SceneTree::learn_idle(Node& node, uint8_t kind) {
    // Only marks the node and its type; the lists are pruned by drop_idle_steppers, after a step
    // has finished its walk.
    node.no_step_ |= kind;
    idle_steps_[typeid(node)] |= kind;
    idle_learned_ = true;
}

void SceneTree::drop_idle_steppers() {
    // Nodes that showed they have no step leave the lists; the order of the others stays.
    if (!idle_learned_ || steppers_stale_) return;
    idle_learned_ = false;
    std::erase_if(steppers_.physics, [](Node* node) {
        if (node->steps(Node::PHYSICS_STEP)) return false;
        node->listed_ &= ~Node::PHYSICS_STEP;
        return true;
    });
    std::erase_if(steppers_.process, [](Node* node) {
        if (node->steps(Node::INTERNAL_STEP) || node->steps(Node::PROCESS_STEP)) return false;
        node->listed_ &= ~Node::PROCESS_STEP;
        return true;
    });
}

void SceneTree::physics_step(double delta) {
    // Shared with process_step: a callback that asks for either step gets an immediate return
    // instead of a nested walk.
    if (stepping_) return;
    stepping_ = true;
    ++physics_frames_;
    for (auto& [node, life] : snapshot_nodes(steppers().physics)) {
        // Life is tested first because the pointer may dangle. can_process is asked at the moment
        // of the call, so what an earlier node changed in this step already counts.
        if (life.expired() || node->tree_ != this || !node->can_process()) continue;
        node->physics_process(delta);
    }
    drop_idle_steppers();
    stepping_ = false;
}

void SceneTree::process_step(double delta) {
    if (stepping_) return;
    stepping_ = true;
    ++process_frames_;
    for (auto& [node, life] : snapshot_nodes(steppers().process)) {
        if (life.expired() || node->tree_ != this || !node->can_process()) continue;
        if (node->steps(Node::INTERNAL_STEP)) node->internal_process(delta);
        // internal_process may have freed the node or taken it out, so both are checked again
        // before process.
        if (life.expired() || node->tree_ != this) continue;
        if (node->steps(Node::PROCESS_STEP)) node->process(delta);
    }
    drop_idle_steppers();
    // Frees come last, so a node queued for deletion during the step is not freed by the queue
    // until timers, polls and calls have run.
    run_timers(delta);
    run_polls();
    run_deferred_calls();
    run_deferred_frees();
    stepping_ = false;
}

std::vector<Node*> SceneTree::get_nodes_in_group(std::string_view group) const {
    std::vector<Node*> nodes;
    root_->collect(nodes);
    std::erase_if(nodes, [&](const Node* node) { return !node->is_in_group(group); });
    return nodes;
}

void SceneTree::call_deferred(const Object& owner, std::function<void()> call) {
    if (call) deferred_calls_.push_back({owner.life(), std::move(call)});
}

std::shared_ptr<Tree_timer> SceneTree::create_timer(double seconds, const Node* owner, bool process_always) {
    auto timer = std::make_shared<Tree_timer>();
    timer->time_left_ = seconds;
    timer->owner_ = owner;
    if (owner) timer->owner_life_ = owner->life();
    timer->process_always_ = process_always;
    // The tree holds the timer as well, so it still fires if the caller drops the handle.
    timers_.push_back(timer);
    return timer;
}

std::shared_ptr<Tree_poll> SceneTree::add_poll(const Node& owner, std::function<bool()> predicate,
                                               std::function<void()> on_true) {
    auto poll = std::make_shared<Tree_poll>();
    poll->owner_ = &owner;
    poll->owner_life_ = owner.life();
    poll->predicate_ = std::move(predicate);
    poll->on_true_ = std::move(on_true);
    if (!poll->predicate_) poll->cancelled_ = true;
    polls_.push_back(poll);
    return poll;
}

void SceneTree::queue_delete(Node& node) {
    delete_queue_.push_back({&node, node.life()});
}

bool SceneTree::owner_runs(const Node* owner, const std::weak_ptr<const void>& life) const {
    if (!owner) return false;
    return !life.expired() && owner->tree_ == this && owner->can_process();
}

void SceneTree::run_timers(double delta) {
    // Timers created by handlers below are appended past `count` and start next step.
    const size_t count = timers_.size();
    for (size_t i = 0; i < count; ++i) {
        // A copy of the pointer, because a handler that creates a timer can reallocate timers_
        // while this one is emitting.
        std::shared_ptr<Tree_timer> timer = timers_[i];
        if (timer->is_finished()) continue;
        if (timer->owner_) {
            if (timer->owner_life_.expired()) {
                timer->cancelled_ = true;
                continue;
            }
            if (!owner_runs(timer->owner_, timer->owner_life_)) continue;
        } else if (paused_ && !timer->process_always_) {
            continue;
        }
        // Overshoot is dropped: 0.01 s left and a step of 0.016 gives -0.006, which is set to 0
        // and fires once.
        timer->time_left_ -= delta;
        if (timer->time_left_ > 0) continue;
        timer->time_left_ = 0;
        // Set before emitting, so a handler sees the timer as finished.
        timer->fired_ = true;
        timer->timeout.emit();
    }
    std::erase_if(timers_, [](const std::shared_ptr<Tree_timer>& t) { return t->is_finished(); });
}

void SceneTree::run_polls() {
    const size_t count = polls_.size();
    for (size_t i = 0; i < count; ++i) {
        std::shared_ptr<Tree_poll> poll = polls_[i];
        if (poll->cancelled_) continue;
        if (poll->owner_life_.expired()) {
            poll->cancelled_ = true;
            continue;
        }
        if (!owner_runs(poll->owner_, poll->owner_life_)) continue;
        // The predicate may cancel its own poll, in which case on_true must not run even if it
        // returned true.
        if (!poll->predicate_() || poll->cancelled_) continue;
        poll->cancelled_ = true;
        // Moved out so that its captures go when this round ends, even if the caller keeps the
        // handle.
        std::function<void()> on_true = std::move(poll->on_true_);
        if (on_true) on_true();
    }
    std::erase_if(polls_, [](const std::shared_ptr<Tree_poll>& p) { return p->cancelled_; });
}

void SceneTree::run_deferred_calls() {
    std::vector<Deferred_call> calls = std::move(deferred_calls_);
    deferred_calls_.clear();
    for (Deferred_call& call : calls) {
        // Tested per call, since an earlier call in the batch may have freed this owner.
        if (!call.owner.expired()) call.call();
    }
}

void SceneTree::run_deferred_frees() {
    // Freeing runs exit callbacks, which may queue more nodes: keep going until nothing is left.
    while (!delete_queue_.empty()) {
        std::vector<Pending_free> batch = std::move(delete_queue_);
        delete_queue_.clear();
        for (Pending_free& pending : batch) {
            // Already freed (queued twice, or with an ancestor), or taken out of the tree by its new owner.
            if (pending.life.expired()) continue;
            Node* node = pending.node;
            // The root has no parent and so is never freed through the queue.
            if (node->tree_ != this || !node->parent_) continue;
            std::unique_ptr<Node> owned = node->parent_->remove_child(*node);
        }
    }
}
