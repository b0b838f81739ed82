#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/variant.h"

class Node;

// Keyed values over time. A value track's path is a node path and a property, joined by ':'
// ("Sprite:position", "Sprite:position:y", "Arm:modulate:a"; ".:rotation" or ":rotation" for the
// root itself). A method track's path is a node path alone; each of its keys names a method and its
// arguments, kept as the dictionary { "method": name, "args": [...] }.
// Track and key indices that are out of range read as empty values and make writes fail.
class Animation {
  public:
    enum class Track_type { VALUE, METHOD };
    enum class Loop_mode { NONE, LINEAR };
    // NEAREST holds each key's value until the next key. LINEAR blends reals, ints (rounded to the
    // nearest whole number), Vector2, Rect2 and Color; any other pair of values is held like NEAREST.
    enum class Interpolation { NEAREST, LINEAR };

    double length = 1;  // seconds
    Loop_mode loop_mode = Loop_mode::NONE;

    int add_track(Track_type type, std::string path);  // returns its index
    bool remove_track(int track);
    int track_count() const { return static_cast<int>(tracks_.size()); }
    // -1 when no track of that type has exactly that path.
    int find_track(std::string_view path, Track_type type) const;

    Track_type track_get_type(int track) const;  // VALUE for a bad index
    std::string track_get_path(int track) const;
    bool track_set_path(int track, std::string path);
    Interpolation track_get_interpolation(int track) const;
    bool track_set_interpolation(int track, Interpolation interpolation);
    bool track_is_enabled(int track) const;
    bool track_set_enabled(int track, bool enabled);

    // Keys stay sorted by time. A key at the time of an existing one replaces its value. Returns the
    // key's index, or -1 for a bad track, a time that is negative or not finite, or a method key
    // value that is not { "method": text, "args": array }.
    int track_insert_key(int track, double time, Variant value);
    int method_track_insert_key(int track, double time, std::string method, Array args = {});
    bool track_remove_key(int track, int key);
    int track_get_key_count(int track) const;
    double track_get_key_time(int track, int key) const;  // 0 for a bad key
    Variant track_get_key_value(int track, int key) const;
    bool track_set_key_value(int track, int key, Variant value);
    std::string method_track_get_name(int track, int key) const;
    Array method_track_get_params(int track, int key) const;

    // The value of a value track at a time: the first key's value before it, the last key's after it
    // (also when looping). Null for a method track or a track without keys.
    Variant value_track_interpolate(int track, double time) const;

    // A copy that shares nothing with this one.
    std::shared_ptr<Animation> duplicate() const { return std::make_shared<Animation>(*this); }

    // Splits a value track path at its first ':' into the node path and the property path.
    static std::pair<std::string_view, std::string_view> split_path(std::string_view path);
    // `weight` 0 gives a, 1 gives b; pairs that do not blend give a.
    static Variant interpolate(const Variant& a, const Variant& b, double weight);

  private:
    struct Key {
        double time;
        Variant value;
    };
    struct Track {
        Track_type type = Track_type::VALUE;
        std::string path;
        Interpolation interpolation = Interpolation::LINEAR;
        bool enabled = true;
        std::vector<Key> keys;
    };

    const Track* track_at(int track) const;
    Track* track_at(int track);
    const Key* key_at(int track, int key) const;

    std::vector<Track> tracks_;
};

// Named animations, shared by the players that use them. Names are not empty and hold no '/'.
class Animation_library {
  public:
    // Replaces an animation of the same name. False for a bad name or no animation.
    bool add_animation(std::string name, std::shared_ptr<Animation> animation);
    bool has_animation(std::string_view name) const { return get_animation(name) != nullptr; }
    std::shared_ptr<Animation> get_animation(std::string_view name) const;
    bool remove_animation(std::string_view name);
    std::vector<std::string> animation_names() const;  // in the order they were added

  private:
    std::vector<std::pair<std::string, std::shared_ptr<Animation>>> animations_;
};

// A property reached through components: "position", "position:x", "modulate:a",
// "region_rect:size:y". Vector2 has x, y; Color r, g, b, a; Rect2 position, size.
Variant get_indexed_property(const Node& node, std::string_view path);
// Reads the whole property, changes the component and writes it back. False when the property or
// a component is unknown or the value has the wrong type.
bool set_indexed_property(Node& node, std::string_view path, const Variant& value);
