#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/variant.h"
#include "pimlet/pimlet_config.h"

// A pimlet's look: six styles (indices into the tables of Pimlet_config), five tint positions, a voice
// and four gameplay attributes. Modes derive from it to dress their teams; whatever draws a skin goes
// through the getters, never the fields.
//
// The skin array is how looks are saved and sent: the six indices, the five positions, then the four
// attributes as one array (the legacy form stops after the positions). The voice is not in it.
class Pimlet_skin {
  public:
    enum Attribute { STRENGTH, TOUGHNESS, STAMINA, PRECISION };  // the names are translation keys
    static constexpr size_t NB_ATTRIBUTES = 4;
    static constexpr int DEFAULT_ATTRIBUTE = 250;
    static constexpr int ATTRIBUTE_TOTAL = 1000;  // what a drawn or edited skin shares out
    static constexpr size_t LEGACY_SIZE = 11;
    static constexpr size_t SIZE = 12;
    static constexpr size_t NB_STYLES = 6;

    using Style = Pimlet_config::Style;

    // A skin array with every value that cannot be used replaced, and what was replaced.
    struct Checked_array {
        Array array;  // LEGACY_SIZE values, or SIZE when the attributes were given
        std::vector<std::string> faults;
    };
    // From a peer or a file, anything at all: fewer than LEGACY_SIZE values or a value of the wrong type
    // takes the default of a new skin; an index outside its table takes 0; a tint position must be a
    // finite number and is clamped to [0, 1]; attributes are whole numbers clamped to [0, 1000]. Values
    // past SIZE are dropped.
    static Checked_array check_array(const Variant& given);
    // check_array's array, with each fault logged under `source` ("peer 3", "config.cfg Players/first_skin").
    static Array repaired_array(const Variant& given, std::string_view source);
    // Whether check_array finds nothing to repair.
    static bool is_valid_array(const Variant& given);

    Pimlet_skin() = default;
    virtual ~Pimlet_skin() = default;
    Pimlet_skin(const Pimlet_skin&) = default;
    Pimlet_skin& operator=(const Pimlet_skin&) = default;

    int hair_skin = 0;
    int head_skin = 0;
    int eyes_skin = 0;
    int tshirt_skin = 0;
    int pants_skin = 0;
    int shoes_skin = 0;
    double hair_color = 0;
    double skin_color = 0;
    double tshirt_color = 0;
    double pants_color = 0;
    double shoes_color = 0;
    int voice_pitch = Pimlet_config::HIGH;
    std::array<int, NB_ATTRIBUTES> attributes = {DEFAULT_ATTRIBUTE, DEFAULT_ATTRIBUTE, DEFAULT_ATTRIBUTE,
                                                 DEFAULT_ATTRIBUTE};

    // The styles and positions, repaired first (and logged) when they need it; the attributes only when
    // the array holds them. The voice is kept.
    void from_array(const Array& values);
    Array to_array() const;

    // A whole look from the shared generator: 17 draws, or 18 when the hair colour is a rare one.
    void random_init();
    // Each drawn value's share of ATTRIBUTE_TOTAL, rounded half away from zero; all zeros share alike.
    static std::array<int, NB_ATTRIBUTES> shares_of_total(const std::array<int64_t, NB_ATTRIBUTES>& drawn);

    // [picture, sheet row, ...] of the style in use.
    virtual Style get_hair_skin() const;
    virtual Style get_head_skin() const;
    virtual Style get_eyes_skin() const;
    virtual Style get_tshirt_skin() const;
    virtual Style get_pants_skin() const;
    virtual Style get_shoes_skin() const;
    // Feet show this sheet row on the ground and the next one when lifted.
    int get_shoes_skin_index() const;

    virtual Color get_hair_color() const;
    virtual Color get_skin_color() const;
    virtual Color get_tshirt_color() const;
    virtual Color get_pants_color() const;
    virtual Color get_shoes_color() const;

    // The factor 0.5 + value / 1000.
    double get_attribute(Attribute attribute) const;
    int get_normalized_attribute(Attribute attribute) const;
    // Clamps the value to [1, 1000] and shares the rest among the other three by their weights.
    void set_attribute(Attribute attribute, int value);

    bool operator==(const Pimlet_skin&) const = default;
};
