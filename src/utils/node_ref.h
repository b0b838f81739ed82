#pragma once

#include <memory>

// A node held without owning it: null again once the node is gone.
template <class T>
class Node_ref {
  public:
    T* get() const { return life_.expired() ? nullptr : node_; }
    void set(T* node) {
        node_ = node;
        life_ = node ? node->life() : std::weak_ptr<const void>();
    }

  private:
    T* node_ = nullptr;
    std::weak_ptr<const void> life_;
};
