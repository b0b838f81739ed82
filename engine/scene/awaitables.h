#pragma once

#include <coroutine>
#include <functional>
#include <memory>

#include "engine/scene/scene_tree.h"

// Awaiters live in the awaiting coroutine's frame; destroying the frame cancels their tree entry.
// A node outside a tree has no clock: waiting on it suspends until the task is destroyed.

class Wait_awaiter {
  public:
    Wait_awaiter(const Node& node, double seconds) : node_(&node), seconds_(seconds) {}
    Wait_awaiter(const Wait_awaiter&) = delete;
    Wait_awaiter& operator=(const Wait_awaiter&) = delete;
    ~Wait_awaiter() {
        if (timer_) timer_->cancel();
    }

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> awaiting) {
        SceneTree* tree = node_->tree();
        if (!tree) return;
        timer_ = tree->create_timer(seconds_, node_);
        timer_->timeout.connect_free([awaiting] { awaiting.resume(); }, true);
    }
    void await_resume() const noexcept {}

  private:
    const Node* node_;
    double seconds_;
    std::shared_ptr<Tree_timer> timer_;
};

class Until_awaiter {
  public:
    Until_awaiter(const Node& node, std::function<bool()> predicate)
        : node_(&node), predicate_(std::move(predicate)) {}
    Until_awaiter(const Until_awaiter&) = delete;
    Until_awaiter& operator=(const Until_awaiter&) = delete;
    ~Until_awaiter() {
        if (poll_) poll_->cancel();
    }

    bool await_ready() const { return !predicate_ || predicate_(); }
    void await_suspend(std::coroutine_handle<> awaiting) {
        SceneTree* tree = node_->tree();
        if (!tree) return;
        poll_ = tree->add_poll(*node_, std::move(predicate_), [awaiting] { awaiting.resume(); });
    }
    void await_resume() const noexcept {}

  private:
    const Node* node_;
    std::function<bool()> predicate_;
    std::shared_ptr<Tree_poll> poll_;
};

// Resumes after `seconds` of the tree's process time during which `node` could process (the tree's
// pause stops it unless the node runs while paused). Zero or less: the next process step.
inline Wait_awaiter wait(const Node& node, double seconds) {
    return Wait_awaiter(node, seconds);
}

// Resumes once `predicate` holds: checked now, then once per process step while `node` can process.
inline Until_awaiter until(const Node& node, std::function<bool()> predicate) {
    return Until_awaiter(node, std::move(predicate));
}
