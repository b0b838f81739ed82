/*
 * Keeps the members in an array, which gives order, iteration and text, beside a hash index from
 * member to array position, which answers lookups. Every change updates both, so they hold the
 * same members at matching positions.
 */
#include "utils/containers/set.h"

#include <utility>

bool Set::insert(Variant value) {
    if (has(value)) return false;
    // The index takes its copy first, because the next line moves the value away; the size before
    // the append is the new member's position.
    index_.emplace(value, members_.size());
    members_.push_back(std::move(value));
    return true;
}

bool Set::erase(const Variant& value) {
    auto found = index_.find(value);
    if (found == index_.end()) return false;
    const size_t position = found->second;
    index_.erase(found);
    members_.erase(members_.begin() + static_cast<std::ptrdiff_t>(position));
    // Members behind the gap slid down by one: erasing b from {a, b, c} leaves c at position 1, so
    // its index entry must change from 2.
    for (size_t i = position; i < members_.size(); ++i)
        index_[members_[i]] = i;
    return true;
}

void Set::clear() {
    members_.clear();
    index_.clear();
}

void Set::from_array(const Array& values) {
    clear();
    for (const Variant& value : values)
        insert(value);
}

Set Set::of(const Array& values) {
    Set set;
    set.from_array(values);
    return set;
}

std::string Set::to_text() const {
    // Written as one array and re-bracketed, so members show exactly as they do inside arrays.
    std::string text = Variant(members_).to_text();
    text.front() = '{';
    text.back() = '}';
    return text;
}

Result<Set> Set::from_variant(const Variant& value) {
    if (!value.is_array()) {
        return {Error::ERR_INVALID_DATA,
                std::string("a set is stored as an array, not as ") + Variant::type_name(value.type())};
    }
    return of(value.as_array());
}

bool Set::operator==(const Set& other) const {
    if (size() != other.size()) return false;
    // Checking one direction is enough: neither set holds repeats and the sizes match.
    for (const Variant& member : members_) {
        if (!other.has(member)) return false;
    }
    return true;
}
