#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/variant.h"

class Synced_object;

// A method that a peer may name: it takes exactly one argument, which may be null.
using Synced_method = std::function<void(Synced_object&, const Variant&)>;
// What a class lets peers call by name; nothing outside it is reachable from the network.
using Call_table = std::map<std::string, Synced_method, std::less<>>;

// An object every machine registers in the same order, so that peers can name it by its id.
class Synced_object {
  public:
    Synced_object() = default;
    Synced_object(const Synced_object&) = delete;
    Synced_object& operator=(const Synced_object&) = delete;
    virtual ~Synced_object() = default;

    int id = -1;  // its index in the registry; -1 until registered

    // Its kind and id, for logs: "Network[0]".
    virtual std::string full_id() const = 0;
    // Empty unless the class lists methods; a subclass starts from its base's table.
    virtual const Call_table& callable() const;

    // Expires with the object, so that the registry never calls into a freed one.
    std::weak_ptr<const void> sync_life() const { return life_; }

  private:
    std::shared_ptr<const void> life_ = std::make_shared<char>('\0');
};

// An entry of a Call_table from a member function of T. The call is skipped if the object is not a T,
// which only a table shared with the wrong class could cause.
template <class T>
std::pair<const std::string, Synced_method> callable_method(std::string name,
                                                            void (T::*method)(const Variant&)) {
    return {std::move(name), [method](Synced_object& object, const Variant& argument) {
                if (auto* target = dynamic_cast<T*>(&object)) (target->*method)(argument);
            }};
}
