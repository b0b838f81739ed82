#pragma once

#include <cstdint>
#include <memory>

// Base of everything that receives signal connections or deferred calls. Its lifetime token lets
// connections and queued work notice that the object is gone instead of calling into freed memory.
class Object {
  public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Expires when the object starts being destroyed.
    std::weak_ptr<const void> life() const { return life_; }
    // Unique among all objects of the process for its whole run (never reused), starting at 1.
    uint64_t instance_id() const { return instance_id_; }

  protected:
    // Lets a subclass cut its connections first thing in its destructor, before its members go away.
    void end_life() { life_.reset(); }

  private:
    std::shared_ptr<const void> life_;
    uint64_t instance_id_;
};
