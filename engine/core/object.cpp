#include "engine/core/object.h"

#include <atomic>

namespace {

// The one process-wide mutable counter we allow: ids must stay unique across every App and thread
// of the process, and an atomic increment is all the state it holds.
std::atomic<uint64_t> next_instance_id{1};

}  // namespace

Object::Object()
    : life_(std::make_shared<char>('\0')),
      instance_id_(next_instance_id.fetch_add(1, std::memory_order_relaxed)) {}

Object::~Object() = default;
