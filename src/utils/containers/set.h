#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>

#include "engine/core/error.h"
#include "engine/core/variant.h"

// An insertion-ordered set of values. Members compare by value, arrays included, so a pair of object ids
// is one member however it was built; types count (1 and 1.0 are two members). Shared by its users through
// std::shared_ptr where several hold the same set.
class Set {
  public:
    using const_iterator = Array::const_iterator;

    // False, and nothing changes, when the value is already a member.
    bool insert(Variant value);
    // False when the value was not a member; the others keep their order.
    bool erase(const Variant& value);
    void clear();
    bool has(const Variant& value) const { return index_.count(value) != 0; }
    size_t size() const { return members_.size(); }
    bool is_empty() const { return members_.empty(); }

    // Members in insertion order.
    const Array& to_array() const { return members_; }
    // Clears the set, then inserts the elements in order; a repeated element counts once.
    void from_array(const Array& values);
    static Set of(const Array& values);

    const_iterator begin() const { return members_.begin(); }
    const_iterator end() const { return members_.end(); }

    // "{1, [2, 3]}": each member as it shows inside an array, so texts are quoted ({"a", 1}); "{}" when
    // empty.
    std::string to_text() const;

    // Stored as the Array of its members in order. Reading back accepts only an array (its repeats
    // collapse); anything else is an error.
    Variant to_variant() const { return members_; }
    static Result<Set> from_variant(const Variant& value);

    // Same members, in any order.
    bool operator==(const Set& other) const;

  private:
    Array members_;
    std::unordered_map<Variant, size_t> index_;  // member -> position in members_
};
