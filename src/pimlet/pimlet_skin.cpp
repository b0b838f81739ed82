/*
 * Turns a pimlet's look into an array and back, draws random looks, and resolves the stored
 * numbers into styles and colours. A look is six table indices, five positions on colour ramps
 * from 0 to 1, and four attributes that share out a total of 1000. Arrays from outside pass
 * through check_array, which replaces bad values and notes a fault for each, so from_array can
 * read the result without tests of its own. The getters look the numbers up in Pimlet_config when
 * called, so they follow its current tables.
 */
#include "pimlet/pimlet_skin.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log_text.h"
#include "utils/debug.h"

namespace {

using Style = Pimlet_config::Style;
using C = Pimlet_config;

// In array order: six styles, then five ramp positions. check_array uses one index for the value,
// its name here and its size in TABLE_SIZES, so the three must stay in step.
constexpr std::array<const char*, Pimlet_skin::LEGACY_SIZE> FIELD_NAMES = {
    "hair_skin",  "head_skin",  "eyes_skin",    "tshirt_skin", "pants_skin", "shoes_skin",
    "hair_color", "skin_color", "tshirt_color", "pants_color", "shoes_color"};

// Row counts from the constant tables. The seasonal copies of the hair and T-shirt tables have the
// same sizes, so an index that passes here fits them too.
constexpr std::array<size_t, Pimlet_skin::NB_STYLES> TABLE_SIZES = {
    C::HAIR_SKIN_ROWS.size(),   C::POSSIBLE_HEAD_SKINS.size(),  C::POSSIBLE_EYES_SKINS.size(),
    C::TSHIRT_SKIN_ROWS.size(), C::POSSIBLE_PANTS_SKINS.size(), C::POSSIBLE_SHOES_SKINS.size()};

// Hair styles whose tint is a clothes colour (hats, hoods, costumes), and the one that is always white.
constexpr std::array<int, 7> HAIR_STYLES_TINTED_AS_CLOTHES = {17, 18, 19, 20, 21, 23, 24};
// Like the list above, an index into HAIR_SKIN_ROWS, here its Christmas row. Inserting a row
// instead of appending it would shift these numbers onto other styles.
constexpr int WHITE_HAIR_STYLE = 22;

// Values from outside go into log lines: short and without control characters.
std::string shown(const Variant& value) {
    return log_text(value.to_storage_text(), 40);
}

// Goes through a default-made skin, so that the default values are written only in the class.
Array default_array() {
    return Pimlet_skin().to_array();
}

// Returns the value unchanged if it is a whole number within the table, else 0 with a fault. The
// upper bound is exclusive: of the 25 hair rows, 24 passes and 25 becomes 0. The test is made in
// 64 bits, before from_array narrows the value to int.
Variant checked_index(const Variant& value, size_t table_size, const char* field,
                      std::vector<std::string>& faults) {
    if (value.is_int() && value.as_int() >= 0 && value.as_int() < static_cast<int64_t>(table_size))
        return value;
    faults.push_back(std::string(field) + " " + shown(value) + " is not an index of its " +
                     std::to_string(table_size) + " rows: 0");
    return 0;
}

Variant checked_position(const Variant& value, const char* field, std::vector<std::string>& faults) {
    // Must come before the clamp: NaN compares false with both bounds and would pass through it
    // unchanged.
    if (!value.is_number() || !std::isfinite(value.as_real())) {
        faults.push_back(std::string(field) + " " + shown(value) + " is not a finite number: 0");
        return 0.0;
    }
    const double position = value.as_real();
    // 1.3 becomes 1.0 and is reported. A whole number is accepted as well, and leaves here as a
    // real.
    const double clamped = std::clamp(position, 0.0, 1.0);
    if (clamped != position)
        faults.push_back(std::string(field) + " " + shown(value) + " clamped into [0, 1]");
    return clamped;
}

// A wrong shape replaces all four attributes; a single bad entry is replaced alone and its
// neighbours are kept. Each value is judged by itself, without regard to the sum.
Variant checked_attributes(const Variant& value, std::vector<std::string>& faults) {
    if (!value.is_array() || value.as_array().size() != Pimlet_skin::NB_ATTRIBUTES) {
        faults.push_back("attributes " + shown(value) + " are not four numbers: " +
                         std::to_string(Pimlet_skin::DEFAULT_ATTRIBUTE) + " each");
        return Array(Pimlet_skin::NB_ATTRIBUTES, Variant(Pimlet_skin::DEFAULT_ATTRIBUTE));
    }
    Array attributes;
    for (const Variant& attribute : value.as_array()) {
        if (!attribute.is_int()) {
            faults.push_back("attribute " + shown(attribute) +
                             " is not a whole number: " + std::to_string(Pimlet_skin::DEFAULT_ATTRIBUTE));
            attributes.emplace_back(Pimlet_skin::DEFAULT_ATTRIBUTE);
            continue;
        }
        // Clamped in 64 bits, so that a huge number becomes 1000 here and does not wrap when
        // from_array casts it to int.
        const int64_t clamped = std::clamp<int64_t>(attribute.as_int(), 0, Pimlet_skin::ATTRIBUTE_TOTAL);
        if (clamped != attribute.as_int())
            faults.push_back("attribute " + shown(attribute) + " clamped into [0, 1000]");
        attributes.emplace_back(clamped);
    }
    return attributes;
}

// A table lookup that survives a field set out of range by hand.
template <size_t N>
Style row_of(const std::array<Style, N>& table, int index, const char* field) {
    // The sign is tested before the cast: as a size_t, -1 would be a huge number.
    if (index >= 0 && static_cast<size_t>(index) < N) return table[static_cast<size_t>(index)];
    debug().check(false, "Skin ", field, " ", index, " is not an index of its table");
    return table[0];
}

}  // namespace

// Does not refuse input: whatever it is given, the result holds at least eleven usable values, in
// the order of the input, and the faults tell what was changed. A twelfth value, the attributes,
// is there only if the input had one.
Pimlet_skin::Checked_array Pimlet_skin::check_array(const Variant& given) {
    Checked_array checked;
    if (!given.is_array() || given.as_array().size() < LEGACY_SIZE) {
        checked.faults.push_back(shown(given) + " is not a skin array of at least " +
                                 std::to_string(LEGACY_SIZE) + " values: the default skin");
        checked.array = default_array();
        // Drops the default attributes, so that from_array, given something that is no skin,
        // resets the look but leaves the skin's attributes alone.
        checked.array.resize(LEGACY_SIZE);
        return checked;
    }
    const Array& values = given.as_array();
    for (size_t i = 0; i < NB_STYLES; ++i)
        checked.array.push_back(checked_index(values[i], TABLE_SIZES[i], FIELD_NAMES[i], checked.faults));
    for (size_t i = NB_STYLES; i < LEGACY_SIZE; ++i)
        checked.array.push_back(checked_position(values[i], FIELD_NAMES[i], checked.faults));
    // Eleven values without attributes are a legitimate older form, so their absence is no fault.
    if (values.size() > LEGACY_SIZE)
        checked.array.push_back(checked_attributes(values[LEGACY_SIZE], checked.faults));
    if (values.size() > SIZE)
        checked.faults.push_back(std::to_string(values.size() - SIZE) +
                                 " values past the attributes dropped");
    return checked;
}

// Logs each fault with its source and hands over the usable array. The move is written out because
// a returned member is not moved by itself, and the array would be copied.
Array Pimlet_skin::repaired_array(const Variant& given, std::string_view source) {
    Checked_array checked = check_array(given);
    for (const std::string& fault : checked.faults)
        debug().print("Skin from ", source, ": ", fault);
    return std::move(checked.array);
}

// Stricter than repairing: a value that was merely clamped, or an extra one at the end, already
// makes the array invalid. An eleven-value array can be valid.
bool Pimlet_skin::is_valid_array(const Variant& given) {
    return check_array(given).faults.empty();
}

void Pimlet_skin::from_array(const Array& given) {
    // The repair ensures the types, sizes and ranges that the unchecked reads below rely on.
    const Array values = repaired_array(given, "a skin array");
    // These pointers follow the array's order, as do FIELD_NAMES and to_array: a change to one
    // must be made in all of them.
    int* const styles[NB_STYLES] = {&hair_skin,   &head_skin,  &eyes_skin,
                                    &tshirt_skin, &pants_skin, &shoes_skin};
    double* const positions[] = {&hair_color, &skin_color, &tshirt_color, &pants_color, &shoes_color};
    for (size_t i = 0; i < NB_STYLES; ++i)
        *styles[i] = static_cast<int>(values[i].as_int());
    for (size_t i = NB_STYLES; i < LEGACY_SIZE; ++i)
        *positions[i - NB_STYLES] = values[i].as_real();
    // With an eleven-value array the attributes keep their former values.
    if (values.size() > LEGACY_SIZE) {
        const Array& given_attributes = values[LEGACY_SIZE].as_array();
        for (size_t i = 0; i < NB_ATTRIBUTES; ++i)
            attributes[i] = static_cast<int>(given_attributes[i].as_int());
    }
}

// Always writes the long form, with the attributes as a nested array in twelfth place. voice_pitch
// is not part of it, so a skin read back with from_array keeps the pitch it had.
Array Pimlet_skin::to_array() const {
    Array attribute_values;
    for (int attribute : attributes)
        attribute_values.emplace_back(attribute);
    return {hair_skin,  head_skin,  eyes_skin,    tshirt_skin, pants_skin,  shoes_skin,
            hair_color, skin_color, tshirt_color, pants_color, shoes_color, attribute_values};
}

// Draws every field, voice and attributes included. The draws share one generator, so their order
// decides which number each field gets: moving or adding one changes the looks that follow from a
// given seed.
void Pimlet_skin::random_init() {
    const Pimlet_config& config = pimlet_config();
    auto weight = [](const Style& style) { return style.weight; };
    // Picks an index by the rows' weights. A negative result, which is no index, is raised to 0,
    // the first row.
    auto weighted = [&](const auto& table) {
        const std::vector<Style> rows(table.begin(), table.end());
        return std::max(PRNG::random_index(rows, weight, true), 0);
    };
    Random_generator& shared = PRNG::generator(true);

    hair_skin = weighted(config.POSSIBLE_HAIR_SKINS);
    head_skin = weighted(Pimlet_config::POSSIBLE_HEAD_SKINS);
    eyes_skin = weighted(Pimlet_config::POSSIBLE_EYES_SKINS);
    tshirt_skin = weighted(config.POSSIBLE_TSHIRT_SKINS);
    // Pants and shoes rows keep the default weight PRNG::NULL_, so they are drawn evenly by index
    // and not by weight: 0 to 2 for the pants, and 0 for the single pair of shoes.
    pants_skin = static_cast<int>(shared.randi_range(0, Pimlet_config::POSSIBLE_PANTS_SKINS.size() - 1));
    shoes_skin = static_cast<int>(shared.randi_range(0, Pimlet_config::POSSIBLE_SHOES_SKINS.size() - 1));

    // About 2/23 and 18/23: the greys at the start of the ramp and the fancy colours at its end are rare.
    constexpr double COMMON_FROM = 0.087;
    constexpr double COMMON_TO = 0.783;
    // 99 in 100 take the common middle. The rest is split by the width of the two ends: 0.087 /
    // (0.087 + 0.217) is about 0.286, so within that last hundredth each part of the two ends is
    // about equally likely.
    if (shared.chance(0.99)) {
        hair_color = shared.randf_range(COMMON_FROM, COMMON_TO);
    } else if (shared.chance(0.286)) {
        hair_color = shared.randf_range(0.0, COMMON_FROM);
    } else {
        hair_color = shared.randf_range(COMMON_TO, 1.0);
    }
    skin_color = shared.randf();
    tshirt_color = shared.randf();
    pants_color = shared.randf();
    shoes_color = shared.randf();
    voice_pitch = static_cast<int>(shared.randi_range(0, Pimlet_config::NB_VOICE_PITCHES - 1));

    // Four independent draws of 0 to 1000, which shares_of_total then scales to a common total.
    std::array<int64_t, NB_ATTRIBUTES> drawn{};
    for (int64_t& value : drawn)
        value = shared.randi_range(0, ATTRIBUTE_TOTAL);
    attributes = shares_of_total(drawn);
}

// Scales the draws so that they share out 1000 in the same proportions: 500, 500, 1000 and 0 add
// up to 2000 and become 250, 250, 500 and 0. Each share is rounded by itself, so the sum can be
// slightly off: 1, 1, 1 and 0 give three times 333.
std::array<int, Pimlet_skin::NB_ATTRIBUTES> Pimlet_skin::shares_of_total(
    const std::array<int64_t, NB_ATTRIBUTES>& drawn) {
    int64_t sum = 0;
    for (int64_t value : drawn)
        sum += value;
    std::array<int, NB_ATTRIBUTES> shares{};
    for (size_t i = 0; i < NB_ATTRIBUTES; ++i) {
        // Four zeros have no weights to go by: equal shares.
        shares[i] = sum == 0 ? ATTRIBUTE_TOTAL / static_cast<int>(NB_ATTRIBUTES)
                             : static_cast<int>(std::round(static_cast<double>(drawn[i]) /
                                                           static_cast<double>(sum) * ATTRIBUTE_TOTAL));
    }
    return shares;
}

// Hair and T-shirts are read from the config object, whose weights change with the season; the
// other four tables are constants of the class.
Style Pimlet_skin::get_hair_skin() const {
    return row_of(pimlet_config().POSSIBLE_HAIR_SKINS, hair_skin, "hair_skin");
}
Style Pimlet_skin::get_head_skin() const {
    return row_of(Pimlet_config::POSSIBLE_HEAD_SKINS, head_skin, "head_skin");
}
Style Pimlet_skin::get_eyes_skin() const {
    return row_of(Pimlet_config::POSSIBLE_EYES_SKINS, eyes_skin, "eyes_skin");
}
Style Pimlet_skin::get_tshirt_skin() const {
    return row_of(pimlet_config().POSSIBLE_TSHIRT_SKINS, tshirt_skin, "tshirt_skin");
}
Style Pimlet_skin::get_pants_skin() const {
    return row_of(Pimlet_config::POSSIBLE_PANTS_SKINS, pants_skin, "pants_skin");
}
Style Pimlet_skin::get_shoes_skin() const {
    return row_of(Pimlet_config::POSSIBLE_SHOES_SKINS, shoes_skin, "shoes_skin");
}

// The row on the sheet, not the index in the table: index 0 gives 15.
int Pimlet_skin::get_shoes_skin_index() const {
    return get_shoes_skin().row;
}

// The style decides which ramp hair_color is read on: style 18 takes its tint from the clothes
// ramp, style 3 from the hair ramp. The white style ignores the position altogether.
Color Pimlet_skin::get_hair_color() const {
    if (hair_skin == WHITE_HAIR_STYLE) return Color{1, 1, 1, 1};
    const Pimlet_config& config = pimlet_config();
    const bool as_clothes =
        std::find(HAIR_STYLES_TINTED_AS_CLOTHES.begin(), HAIR_STYLES_TINTED_AS_CLOTHES.end(), hair_skin) !=
        HAIR_STYLES_TINTED_AS_CLOTHES.end();
    return (as_clothes ? config.cloths_color_ramp : config.hair_color_ramp).get_color(hair_color);
}
Color Pimlet_skin::get_skin_color() const {
    return pimlet_config().skin_color_ramp.get_color(skin_color);
}
Color Pimlet_skin::get_tshirt_color() const {
    return pimlet_config().cloths_color_ramp.get_color(tshirt_color);
}
Color Pimlet_skin::get_pants_color() const {
    return pimlet_config().cloths_color_ramp.get_color(pants_color);
}
Color Pimlet_skin::get_shoes_color() const {
    return pimlet_config().cloths_color_ramp.get_color(shoes_color);
}

// Turns a share of 0 to 1000 into a factor of 0.5 to 1.5: 250 gives 0.75 and 500 gives 1. Dividing
// by a real keeps the fraction.
double Pimlet_skin::get_attribute(Attribute attribute) const {
    return 0.5 + get_normalized_attribute(attribute) / 1000.0;
}

int Pimlet_skin::get_normalized_attribute(Attribute attribute) const {
    return attributes[static_cast<size_t>(attribute)];
}

// Sets one attribute and fits the others into what is left, in their former proportions. From 400,
// 300, 200 and 100, setting the first to 700 leaves 300 for a former 600, so the others become
// 150, 100 and 50.
void Pimlet_skin::set_attribute(Attribute attribute, int value) {
    const auto chosen = static_cast<size_t>(attribute);
    // Summed before anything is written. The loop below overwrites the others one by one, and a
    // sum taken there would mix old and new values.
    const int before_others = [&] {
        int sum = 0;
        for (size_t i = 0; i < NB_ATTRIBUTES; ++i)
            sum += i == chosen ? 0 : attributes[i];
        return sum;
    }();
    // At least 1, so that an attribute set here keeps a weight for later rescaling.
    attributes[chosen] = std::clamp(value, 1, ATTRIBUTE_TOTAL);
    const double remainder = ATTRIBUTE_TOTAL - attributes[chosen];
    for (size_t i = 0; i < NB_ATTRIBUTES; ++i) {
        if (i == chosen) continue;
        // Others all at zero (a drawn look can hold zeros) have no weights to go by: equal shares.
        const double share = before_others > 0 ? attributes[i] / static_cast<double>(before_others)
                                               : 1.0 / static_cast<double>(NB_ATTRIBUTES - 1);
        // The floor of 1 applies here too: with the chosen one at 1000 nothing is left, yet each
        // of the others gets 1, and the sum is then 1003.
        attributes[i] = std::clamp(static_cast<int>(std::round(remainder * share)), 1, ATTRIBUTE_TOTAL);
    }
}
