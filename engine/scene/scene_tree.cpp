#include "engine/scene/scene_tree.h"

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

void SceneTree::physics_step(double delta) {
    if (stepping_) return;
    stepping_ = true;
    ++physics_frames_;
    std::vector<Node*> nodes;
    root_->collect(nodes);
    for (auto& [node, life] : snapshot_nodes(nodes)) {
        if (life.expired() || node->tree_ != this || !node->can_process()) continue;
        node->physics_process(delta);
    }
    stepping_ = false;
}

void SceneTree::process_step(double delta) {
    if (stepping_) return;
    stepping_ = true;
    ++process_frames_;
    std::vector<Node*> nodes;
    root_->collect(nodes);
    for (auto& [node, life] : snapshot_nodes(nodes)) {
        if (life.expired() || node->tree_ != this || !node->can_process()) continue;
        node->internal_process(delta);
        if (life.expired() || node->tree_ != this) continue;
        node->process(delta);
    }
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
        timer->time_left_ -= delta;
        if (timer->time_left_ > 0) continue;
        timer->time_left_ = 0;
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
        if (!poll->predicate_() || poll->cancelled_) continue;
        poll->cancelled_ = true;
        std::function<void()> on_true = std::move(poll->on_true_);
        if (on_true) on_true();
    }
    std::erase_if(polls_, [](const std::shared_ptr<Tree_poll>& p) { return p->cancelled_; });
}

void SceneTree::run_deferred_calls() {
    std::vector<Deferred_call> calls = std::move(deferred_calls_);
    deferred_calls_.clear();
    for (Deferred_call& call : calls) {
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
            if (node->tree_ != this || !node->parent_) continue;
            std::unique_ptr<Node> owned = node->parent_->remove_child(*node);
        }
    }
}
