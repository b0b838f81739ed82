/*
 * Stores tracks of timed keys, computes the value a track has at a given time, and reads and
 * writes node properties by component path. track_insert_key keeps the keys of a track sorted by
 * time with no two at the same time, and the binary searches rely on that. Method keys are checked
 * on the way in, so their readers unpack them without testing. Track and key accessors go through
 * track_at and key_at, which turn a bad index into null and so into a default result or a refusal.
 */
#include "engine/scene/animation.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/scene/node.h"

namespace {

bool is_method_key(const Variant& value) {
    const Dictionary* key = value.dictionary_ptr();
    // With the size fixed at two, finding both "method" and "args" below proves there is no other
    // entry.
    if (!key || key->size() != 2) return false;
    const Variant* method = key->find("method");
    const Variant* args = key->find("args");
    return method && method->is_text() && !method->as_text().empty() && args && args->is_array();
}

// Weights outside 0 to 1 extrapolate: from 10 to 20, a weight of 1.5 gives 25.
double lerp(double a, double b, double weight) {
    return a + (b - a) * weight;
}

Vector2 lerp(Vector2 a, Vector2 b, double weight) {
    return {lerp(a.x, b.x, weight), lerp(a.y, b.y, weight)};
}

// Splits at the first colon, so "position:x" gives "position" and "x". Without a colon the second
// half is empty, which callers take as nothing left to descend into. Both halves are views into
// the caller's string and must not outlive it.
std::pair<std::string_view, std::string_view> split_component(std::string_view path) {
    const size_t colon = path.find(':');
    if (colon == std::string_view::npos) return {path, {}};
    return {path.substr(0, colon), path.substr(colon + 1)};
}

// Null for an unknown name or a kind without components, which is how callers notice a bad path.
Variant get_component(const Variant& whole, std::string_view name) {
    if (whole.is_vector2()) {
        const Vector2 v = whole.as_vector2();
        if (name == "x") return v.x;
        if (name == "y") return v.y;
    } else if (whole.is_color()) {
        const Color c = whole.as_color();
        if (name == "r") return c.r;
        if (name == "g") return c.g;
        if (name == "b") return c.b;
        if (name == "a") return c.a;
    } else if (whole.is_rect2()) {
        const Rect2 r = whole.as_rect2();
        if (name == "position") return r.position;
        if (name == "size") return r.size;
    }
    return {};
}

// Works on a copy and assigns `whole` only after both the value's type and the name have passed,
// so a false result leaves it unchanged.
bool set_component(Variant& whole, std::string_view name, const Variant& value) {
    if (whole.is_vector2()) {
        if (!value.is_number()) return false;
        Vector2 v = whole.as_vector2();
        if (name == "x") {
            v.x = value.as_real();
        } else if (name == "y") {
            v.y = value.as_real();
        } else {
            return false;
        }
        whole = v;
        return true;
    }
    if (whole.is_color()) {
        if (!value.is_number()) return false;
        Color c = whole.as_color();
        // Points into the local copy, so the four channels share one check and one write.
        double* slot = name == "r"   ? &c.r
                       : name == "g" ? &c.g
                       : name == "b" ? &c.b
                       : name == "a" ? &c.a
                                     : nullptr;
        if (!slot) return false;
        *slot = value.as_real();
        whole = c;
        return true;
    }
    if (whole.is_rect2()) {
        if (!value.is_vector2()) return false;
        Rect2 r = whole.as_rect2();
        if (name == "position") {
            r.position = value.as_vector2();
        } else if (name == "size") {
            r.size = value.as_vector2();
        } else {
            return false;
        }
        whole = r;
        return true;
    }
    return false;
}

// `path` names components of `whole`, outermost first.
bool set_component_path(Variant& whole, std::string_view path, const Variant& value) {
    auto [first, rest] = split_component(path);
    if (rest.empty()) return set_component(whole, first, value);
    Variant inner = get_component(whole, first);
    // For "position:x" on a rectangle, the position vector is read out, its x is set in that copy,
    // and the vector is stored back. A failure deeper down stops the chain before `whole` is
    // written.
    return !inner.is_null() && set_component_path(inner, rest, value) && set_component(whole, first, inner);
}

}  // namespace

int Animation::add_track(Track_type type, std::string path) {
    Track track;
    track.type = type;
    track.path = std::move(path);
    tracks_.push_back(std::move(track));
    return track_count() - 1;
}

// Later tracks move down by one, so indices a caller has kept for them no longer fit.
bool Animation::remove_track(int track) {
    if (!track_at(track)) return false;
    tracks_.erase(tracks_.begin() + track);
    return true;
}

// add_track does not refuse repeats, so several tracks may share a path and type; the lowest index
// is given, or -1 for none.
int Animation::find_track(std::string_view path, Track_type type) const {
    for (size_t i = 0; i < tracks_.size(); ++i) {
        if (tracks_[i].type == type && tracks_[i].path == path) return static_cast<int>(i);
    }
    return -1;
}

// The pointer goes straight into tracks_, so it must not be kept across adding or removing a
// track.
const Animation::Track* Animation::track_at(int track) const {
    return track >= 0 && static_cast<size_t>(track) < tracks_.size() ? &tracks_[static_cast<size_t>(track)]
                                                                     : nullptr;
}

Animation::Track* Animation::track_at(int track) {
    return const_cast<Track*>(std::as_const(*this).track_at(track));
}

const Animation::Key* Animation::key_at(int track, int key) const {
    const Track* t = track_at(track);
    if (!t || key < 0 || static_cast<size_t>(key) >= t->keys.size()) return nullptr;
    return &t->keys[static_cast<size_t>(key)];
}

Animation::Track_type Animation::track_get_type(int track) const {
    const Track* t = track_at(track);
    // A bad index also reads as VALUE, so the type alone does not show that the track exists.
    return t ? t->type : Track_type::VALUE;
}

std::string Animation::track_get_path(int track) const {
    const Track* t = track_at(track);
    return t ? t->path : std::string();
}

bool Animation::track_set_path(int track, std::string path) {
    Track* t = track_at(track);
    if (!t) return false;
    t->path = std::move(path);
    return true;
}

Animation::Interpolation Animation::track_get_interpolation(int track) const {
    const Track* t = track_at(track);
    return t ? t->interpolation : Interpolation::LINEAR;
}

bool Animation::track_set_interpolation(int track, Interpolation interpolation) {
    Track* t = track_at(track);
    if (!t) return false;
    t->interpolation = interpolation;
    return true;
}

bool Animation::track_is_enabled(int track) const {
    const Track* t = track_at(track);
    return t && t->enabled;
}

bool Animation::track_set_enabled(int track, bool enabled) {
    Track* t = track_at(track);
    if (!t) return false;
    t->enabled = enabled;
    return true;
}

int Animation::track_insert_key(int track, double time, Variant value) {
    Track* t = track_at(track);
    // NaN has to stay out: it compares false with every time and would break the order that the
    // searches depend on.
    if (!t || !std::isfinite(time) || time < 0) return -1;
    if (t->type == Track_type::METHOD && !is_method_key(value)) return -1;
    // Finds the first key not earlier than `time`, which is either the key to overwrite or the
    // place that keeps the order. With keys at 0 and 2, time 1 is inserted at index 1, while time
    // 2 replaces the value already at index 1. Inserting shifts the indices of later keys.
    auto at = std::lower_bound(t->keys.begin(), t->keys.end(), time,
                               [](const Key& key, double when) { return key.time < when; });
    if (at != t->keys.end() && at->time == time) {
        at->value = std::move(value);
    } else {
        at = t->keys.insert(at, Key{time, std::move(value)});
    }
    return static_cast<int>(at - t->keys.begin());
}

int Animation::method_track_insert_key(int track, double time, std::string method, Array args) {
    // Packs the call into the form is_method_key accepts, so on a method track an empty name is
    // refused by the insertion.
    return track_insert_key(track, time,
                            Dictionary{{"method", std::move(method)}, {"args", std::move(args)}});
}

bool Animation::track_remove_key(int track, int key) {
    if (!key_at(track, key)) return false;
    // key_at succeeded, so the track exists and track_at cannot give null here.
    auto& keys = track_at(track)->keys;
    keys.erase(keys.begin() + key);
    return true;
}

int Animation::track_get_key_count(int track) const {
    const Track* t = track_at(track);
    return t ? static_cast<int>(t->keys.size()) : 0;
}

double Animation::track_get_key_time(int track, int key) const {
    const Key* k = key_at(track, key);
    return k ? k->time : 0;
}

Variant Animation::track_get_key_value(int track, int key) const {
    const Key* k = key_at(track, key);
    return k ? k->value : Variant();
}

bool Animation::track_set_key_value(int track, int key, Variant value) {
    if (!key_at(track, key)) return false;
    Track& t = *track_at(track);
    // The same test as on insertion, since the method readers count on the form. The key's time
    // stays as it is, so the order holds.
    if (t.type == Track_type::METHOD && !is_method_key(value)) return false;
    t.keys[static_cast<size_t>(key)].value = std::move(value);
    return true;
}

std::string Animation::method_track_get_name(int track, int key) const {
    const Key* k = key_at(track, key);
    if (!k || track_get_type(track) != Track_type::METHOD) return {};
    // Needs no test for missing entries: a key in a method track passed is_method_key when it was
    // inserted or changed.
    return k->value.as_dictionary().get("method").as_text();
}

Array Animation::method_track_get_params(int track, int key) const {
    const Key* k = key_at(track, key);
    if (!k || track_get_type(track) != Track_type::METHOD) return {};
    return k->value.as_dictionary().get("args").as_array();
}

// Times before the first key or after the last hold that key's value. Null for a track that is
// missing, not a value track or empty.
Variant Animation::value_track_interpolate(int track, double time) const {
    const Track* t = track_at(track);
    if (!t || t->type != Track_type::VALUE || t->keys.empty()) return {};
    // Finds the first key strictly later than `time`, so a time exactly on a key makes that key
    // `before`, with weight 0. With real keys 10 at time 1 and 20 at time 3, time 1.5 has weight
    // 0.25 and gives 12.5; integer keys give 13.
    auto after = std::upper_bound(t->keys.begin(), t->keys.end(), time,
                                  [](double when, const Key& key) { return when < key.time; });
    if (after == t->keys.begin()) return t->keys.front().value;
    if (after == t->keys.end()) return t->keys.back().value;
    const Key& before = *(after - 1);
    if (t->interpolation == Interpolation::NEAREST) return before.value;
    // The divisor is above zero because no two keys of a track share a time.
    return interpolate(before.value, after->value, (time - before.time) / (after->time - before.time));
}

Variant Animation::interpolate(const Variant& a, const Variant& b, double weight) {
    // Two integers give an integer, rounded to the nearest, while an integer and a real fall
    // through to the next case and give a real. The blend runs in double, so integers beyond 2^53
    // may lose their last digits.
    if (a.is_int() && b.is_int()) {
        const double v = lerp(static_cast<double>(a.as_int()), static_cast<double>(b.as_int()), weight);
        // Out of range only for extrapolating weights; keep the key rather than overflow.
        if (!(std::fabs(v) < 9.2e18)) return a;
        return static_cast<int64_t>(std::llround(v));
    }
    if (a.is_number() && b.is_number()) return lerp(a.as_real(), b.as_real(), weight);
    if (a.is_vector2() && b.is_vector2()) return lerp(a.as_vector2(), b.as_vector2(), weight);
    if (a.is_rect2() && b.is_rect2()) {
        const Rect2 ra = a.as_rect2(), rb = b.as_rect2();
        return Rect2{lerp(ra.position, rb.position, weight), lerp(ra.size, rb.size, weight)};
    }
    if (a.is_color() && b.is_color()) {
        const Color ca = a.as_color(), cb = b.as_color();
        return Color{lerp(ca.r, cb.r, weight), lerp(ca.g, cb.g, weight), lerp(ca.b, cb.b, weight),
                     lerp(ca.a, cb.a, weight)};
    }
    // Kinds that do not blend, such as text or a vector paired with a color, hold the earlier
    // value until the next key is reached.
    return a;
}

std::pair<std::string_view, std::string_view> Animation::split_path(std::string_view path) {
    return split_component(path);
}

bool Animation_library::add_animation(std::string name, std::shared_ptr<Animation> animation) {
    if (name.empty() || name.find('/') != std::string::npos || !animation) return false;
    for (auto& [existing, held] : animations_) {
        if (existing == name) {
            // Replacing in place keeps the name's position in animation_names. Whoever still holds
            // the old animation's shared pointer keeps it alive.
            held = std::move(animation);
            return true;
        }
    }
    animations_.emplace_back(std::move(name), std::move(animation));
    return true;
}

std::shared_ptr<Animation> Animation_library::get_animation(std::string_view name) const {
    for (const auto& [existing, held] : animations_) {
        if (existing == name) return held;
    }
    return nullptr;
}

bool Animation_library::remove_animation(std::string_view name) {
    // Drops only the library's share; an animation handed out by get_animation lives on with its
    // holder.
    return std::erase_if(animations_, [&](const auto& entry) { return entry.first == name; }) > 0;
}

std::vector<std::string> Animation_library::animation_names() const {
    std::vector<std::string> names;
    for (const auto& entry : animations_)
        names.push_back(entry.first);
    return names;
}

Variant get_indexed_property(const Node& node, std::string_view path) {
    auto [property, components] = split_component(path);
    Variant value = node.get_property(property);
    // Each round goes one component deeper: a path ending in "position:x" takes the vector out of
    // the rectangle, then the number out of the vector. A null on the way ends the walk and
    // becomes the answer.
    while (!components.empty() && !value.is_null()) {
        auto [first, rest] = split_component(components);
        value = get_component(value, first);
        components = rest;
    }
    return value;
}

bool set_indexed_property(Node& node, std::string_view path, const Variant& value) {
    auto [property, components] = split_component(path);
    if (components.empty()) return node.set_property(property, value);
    // set_property takes whole values, so a component is changed in a copy that is then written
    // back. The node is not written to when the property is null or the component path does not
    // fit, and its own set_property can still refuse the result.
    Variant whole = node.get_property(property);
    return !whole.is_null() && set_component_path(whole, components, value) &&
           node.set_property(property, whole);
}
