/*
 * Builds input events, compares them as bindings, names them for the player and converts them to
 * and from text. The text form is driven by tables: KINDS gives each kind a name and a list of
 * fields, and both to_text and parse_input_event walk that list, so the two directions stay in
 * step. Field values pass between the event and the text as doubles, through read_field and
 * write_field. The list functions at the end store several events as an array of such texts.
 */
#include "engine/input/input_event.h"

#include <SDL.h>

#include <array>
#include <charconv>
#include <cmath>
#include <initializer_list>
#include <span>

namespace {

// The fields each kind writes, all of them required when read back.
enum class Field { DEVICE, CODE, PRESSED, VALUE, X, Y, DX, DY };
enum class Field_type { INT, BOOL, REAL };

// One field of the text form. The bounds are inclusive and are checked when reading, not when
// writing.
struct Field_spec {
    Field field;
    std::string_view name;
    Field_type type;
    double min, max;
};

constexpr double COORD = Input_event::MAX_COORDINATE;
// The lower bound is ALL_DEVICES (-1), so a binding for any device can be read back.
constexpr Field_spec DEVICE_FIELD{Field::DEVICE, "device", Field_type::INT, Input_event::ALL_DEVICES,
                                  Input_event::MAX_DEVICE};
constexpr Field_spec PRESSED_FIELD{Field::PRESSED, "pressed", Field_type::BOOL, 0, 1};
constexpr Field_spec X_FIELD{Field::X, "x", Field_type::REAL, -COORD, COORD};
constexpr Field_spec Y_FIELD{Field::Y, "y", Field_type::REAL, -COORD, COORD};

// The code needs the full int range: SDL sets bit 30 in the codes of keys without a character, so
// the up arrow is 1073741906.
constexpr std::array KEY_FIELDS{DEVICE_FIELD, Field_spec{Field::CODE, "code", Field_type::INT, 0, INT32_MAX},
                                PRESSED_FIELD};
// SDL numbers mouse buttons from 1, unlike pad buttons, axes and fingers, which start at 0.
constexpr std::array MOUSE_BUTTON_FIELDS{
    DEVICE_FIELD, Field_spec{Field::CODE, "button", Field_type::INT, 1, Input_event::MAX_MOUSE_BUTTON},
    PRESSED_FIELD, X_FIELD, Y_FIELD};
constexpr std::array MOUSE_MOTION_FIELDS{DEVICE_FIELD, X_FIELD, Y_FIELD,
                                         Field_spec{Field::DX, "dx", Field_type::REAL, -COORD, COORD},
                                         Field_spec{Field::DY, "dy", Field_type::REAL, -COORD, COORD}};
constexpr std::array PAD_BUTTON_FIELDS{
    DEVICE_FIELD, Field_spec{Field::CODE, "button", Field_type::INT, 0, Input_event::MAX_PAD_BUTTON},
    PRESSED_FIELD};
// An axis has no pressed field; its value carries both direction and amount.
constexpr std::array PAD_AXIS_FIELDS{
    DEVICE_FIELD, Field_spec{Field::CODE, "axis", Field_type::INT, 0, Input_event::MAX_PAD_AXIS},
    Field_spec{Field::VALUE, "value", Field_type::REAL, -1, 1}};
constexpr std::array TOUCH_FIELDS{
    DEVICE_FIELD, Field_spec{Field::CODE, "finger", Field_type::INT, 0, Input_event::MAX_FINGER},
    PRESSED_FIELD, X_FIELD, Y_FIELD};

// `fields` is a view, so it must point at arrays that outlive the table, as the constants above
// do.
struct Kind_spec {
    Input_kind kind;
    std::string_view name;
    std::span<const Field_spec> fields;
};

// These names and the field names are the stored format: renaming one makes texts written earlier
// unreadable. A new kind needs an entry here, and the array size raised, before it can be written
// or parsed.
const std::array<Kind_spec, 6> KINDS{{
    {Input_kind::KEY, "key", KEY_FIELDS},
    {Input_kind::MOUSE_BUTTON, "mouse_button", MOUSE_BUTTON_FIELDS},
    {Input_kind::MOUSE_MOTION, "mouse_motion", MOUSE_MOTION_FIELDS},
    {Input_kind::PAD_BUTTON, "pad_button", PAD_BUTTON_FIELDS},
    {Input_kind::PAD_AXIS, "pad_axis", PAD_AXIS_FIELDS},
    {Input_kind::TOUCH, "touch", TOUCH_FIELDS},
}};

const Kind_spec& kind_spec(Input_kind kind) {
    for (const auto& spec : KINDS) {
        if (spec.kind == kind) return spec;
    }
    // A kind absent from the table falls back to the key entry, so there is always something to
    // refer to.
    return KINDS[0];
}

double read_field(const Input_event& event, Field field) {
    switch (field) {
        case Field::DEVICE: return event.device;
        case Field::CODE: return event.code;
        case Field::PRESSED: return event.pressed ? 1 : 0;
        case Field::VALUE: return event.value;
        case Field::X: return event.position.x;
        case Field::Y: return event.position.y;
        case Field::DX: return event.relative.x;
        case Field::DY: return event.relative.y;
    }
    return 0;
}

// The casts rely on the caller having checked the bounds first, since converting a double that
// does not fit an int is undefined. parse_input_event does so with the field's min and max.
void write_field(Input_event& event, Field field, double value) {
    switch (field) {
        case Field::DEVICE: event.device = static_cast<int>(value); break;
        case Field::CODE: event.code = static_cast<int>(value); break;
        case Field::PRESSED: event.pressed = value != 0; break;
        case Field::VALUE: event.value = value; break;
        case Field::X: event.position.x = value; break;
        case Field::Y: event.position.y = value; break;
        case Field::DX: event.relative.x = value; break;
        case Field::DY: event.relative.y = value; break;
    }
}

// to_chars without a precision writes the shortest text that reads back as the same double,
// whatever the locale: 0.1 becomes "0.1". The longest such text is 24 characters, so the buffer
// has room to spare.
std::string format_real(double value) {
    std::array<char, 32> buffer{};
    auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return error == std::errc{} ? std::string(buffer.data(), end) : std::string("0");
}

std::string format_field(const Field_spec& spec, double value) {
    switch (spec.type) {
        case Field_type::INT: return std::to_string(static_cast<int64_t>(value));
        case Field_type::BOOL: return value != 0 ? "true" : "false";
        case Field_type::REAL: return format_real(value);
    }
    return {};
}

// Accepts a value only if the whole text is used up: "12x" stops at the x and is refused, and so
// is an empty text. from_chars takes neither leading spaces nor a plus sign, so callers trim
// first.
std::optional<double> parse_number(std::string_view text, Field_type type) {
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    if (type == Field_type::BOOL) {
        if (text == "true") return 1.0;
        if (text == "false") return 0.0;
        return std::nullopt;
    }
    if (type == Field_type::INT) {
        int64_t number = 0;
        auto [stop, error] = std::from_chars(begin, end, number);
        if (error != std::errc{} || stop != end) return std::nullopt;
        // A very large int64 may be rounded here, but only far beyond the bounds of the integer
        // fields, so an accepted value is exact.
        return static_cast<double>(number);
    }
    double number = 0;
    auto [stop, error] = std::from_chars(begin, end, number);
    // from_chars also reads "inf" and "nan". NaN has to be stopped here, because it compares false
    // with both bounds and would slip through the caller's range check.
    if (error != std::errc{} || stop != end || !std::isfinite(number)) return std::nullopt;
    return number;
}

// Strips spaces only; a tab or line break stays and makes the name or number fail to match.
std::string_view trim(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

Result<Input_event> parse_fail(std::string message) {
    return {Error::ERR_PARSE_ERROR, "bad input event: " + std::move(message)};
}

// Indexed by Pad_button, so the order must follow that enum: entry 9 is "LB", PAD_LEFT_SHOULDER.
constexpr std::array<const char*, 15> XBOX_BUTTON_LABELS = {
    "A", "B", "X", "Y", "Back", "Home", "Menu", "L/LS", "R/RS", "LB", "RB", "", "", "", ""};
// In the order of the four D-pad values of Pad_button, which must stay consecutive.
constexpr std::array<const char*, 4> DPAD_DIRECTIONS = {"UP", "DOWN", "LEFT", "RIGHT"};

}  // namespace

namespace {

// Fills what the factories share; echo, value, position and relative keep their defaults unless
// the factory sets them.
Input_event make(Input_kind kind, int device, int code, bool pressed) {
    Input_event event;
    event.kind = kind;
    event.device = device;
    event.code = code;
    event.pressed = pressed;
    return event;
}

}  // namespace

Input_event Input_event::key(int keycode, bool pressed, int device) {
    return make(Input_kind::KEY, device, keycode, pressed);
}

Input_event Input_event::mouse_button(int button, bool pressed, int device) {
    return make(Input_kind::MOUSE_BUTTON, device, button, pressed);
}

Input_event Input_event::mouse_motion(Vector2 position, Vector2 relative, int device) {
    Input_event event = make(Input_kind::MOUSE_MOTION, device, 0, false);
    event.position = position;
    event.relative = relative;
    return event;
}

Input_event Input_event::pad_button(int button, bool pressed, int device) {
    return make(Input_kind::PAD_BUTTON, device, button, pressed);
}

// `pressed` stays false even for a fully pushed axis, so ask strength() rather than `pressed`.
Input_event Input_event::pad_axis(int axis, double value, int device) {
    Input_event event = make(Input_kind::PAD_AXIS, device, axis, false);
    event.value = value;
    return event;
}

Input_event Input_event::touch(int finger, bool pressed, Vector2 position, int device) {
    Input_event event = make(Input_kind::TOUCH, device, finger, pressed);
    event.position = position;
    return event;
}

// Called on the binding, not on the incoming event: ALL_DEVICES is a wildcard on this side only.
// Mouse motion and touches cannot be bound, so they are refused even when the numbers agree.
bool Input_event::binds(const Input_event& event) const {
    if (kind != event.kind || code != event.code) return false;
    if (kind == Input_kind::MOUSE_MOTION || kind == Input_kind::TOUCH) return false;
    return device == ALL_DEVICES || device == event.device;
}

// Devices must be equal here, so a binding for all devices and one for device 0 are different and
// can stand side by side. Of an axis value only the sign counts: 0.3 and 1 are the same binding, 1
// and -1 are not.
bool Input_event::same_binding(const Input_event& other) const {
    if (kind != other.kind || device != other.device || code != other.code) return false;
    return kind != Input_kind::PAD_AXIS || direction() == other.direction();
}

double Input_event::strength(const Input_event& event, double deadzone) const {
    if (kind != Input_kind::PAD_AXIS) return event.pressed ? 1.0 : 0.0;
    // Positive when the axis moves the binding's way: -0.75 on a binding of -1 gives 0.75, on a
    // binding of +1 it gives -0.75 and so no strength.
    const double along = event.value * direction();
    // The second test matters with a dead zone of 0, where an axis at rest would otherwise pass.
    if (along < deadzone || along <= 0) return 0.0;
    // Avoids dividing by zero when the dead zone is 1 and the axis is pushed all the way.
    if (deadzone >= 1) return 1.0;
    // Rescales what lies past the dead zone so that strength starts from 0 instead of jumping:
    // with a dead zone of 0.5, a value of 0.75 gives 0.25 / 0.5 = 0.5.
    return std::min(1.0, (along - deadzone) / (1 - deadzone));
}

std::optional<std::string> Input_event::xbox_label() const {
    // Button codes may go up to MAX_PAD_BUTTON, well past the table, so the index is checked
    // first. An empty entry means no label.
    if (kind == Input_kind::PAD_BUTTON && code >= 0 && code < static_cast<int>(XBOX_BUTTON_LABELS.size()) &&
        *XBOX_BUTTON_LABELS[code] != '\0') {
        return XBOX_BUTTON_LABELS[code];
    }
    // The triggers are axes, but players know them as buttons.
    if (kind == Input_kind::PAD_AXIS && code == AXIS_TRIGGER_LEFT) return "LT";
    if (kind == Input_kind::PAD_AXIS && code == AXIS_TRIGGER_RIGHT) return "RT";
    return std::nullopt;
}

std::optional<std::string> Input_event::dpad_direction() const {
    if (kind != Input_kind::PAD_BUTTON || code < PAD_DPAD_UP || code > PAD_DPAD_RIGHT) return std::nullopt;
    // PAD_DPAD_LEFT is 13 and PAD_DPAD_UP 11, so it picks entry 2, "LEFT".
    return DPAD_DIRECTIONS[code - PAD_DPAD_UP];
}

std::string Input_event::description() const {
    switch (kind) {
        case Input_kind::KEY: {
            const char* name = SDL_GetKeyName(static_cast<SDL_Keycode>(code));
            // SDL gives an empty name for a key it cannot name, and the number is shown instead.
            if (name && *name) return name;
            return "Key " + std::to_string(code);
        }
        case Input_kind::MOUSE_BUTTON:
            if (code == SDL_BUTTON_LEFT) return "Left Mouse Button";
            if (code == SDL_BUTTON_MIDDLE) return "Middle Mouse Button";
            if (code == SDL_BUTTON_RIGHT) return "Right Mouse Button";
            return "Mouse Button " + std::to_string(code);
        case Input_kind::MOUSE_MOTION: return "Mouse Motion";
        case Input_kind::PAD_BUTTON: {
            std::string text = "Gamepad Button " + std::to_string(code);
            if (auto label = xbox_label()) return text + " (" + *label + ")";
            if (auto direction = dpad_direction()) return text + " (D-pad " + *direction + ")";
            return text;
        }
        case Input_kind::PAD_AXIS: {
            // A value of 0 shows as "-", in line with direction(). The left trigger reads "Gamepad
            // Axis 4 + (LT)".
            std::string text = "Gamepad Axis " + std::to_string(code) + (value > 0 ? " +" : " -");
            if (auto label = xbox_label()) return text + " (" + *label + ")";
            return text;
        }
        case Input_kind::TOUCH: return "Screen Touch " + std::to_string(code);
    }
    return {};
}

// Writes the fields in table order: the space key on any device becomes
// "key(device=-1,code=32,pressed=true)". Data the kind has no field for is left out.
std::string Input_event::to_text() const {
    const Kind_spec& spec = kind_spec(kind);
    std::string text(spec.name);
    text += '(';
    bool first = true;
    for (const Field_spec& field : spec.fields) {
        if (!first) text += ',';
        first = false;
        text += field.name;
        text += '=';
        text += format_field(field, read_field(*this, field.field));
    }
    text += ')';
    return text;
}

// Reads the header, then the fields in whatever order they come, and stops at the first error. A
// field counts only once its name, uniqueness, type and bounds are checked, and the event is
// returned only when none is missing.
Result<Input_event> parse_input_event(std::string_view text) {
    // Checked before anything else, so the work and the text quoted in error messages stay
    // bounded.
    if (text.size() > Input_event::MAX_TEXT_SIZE) return parse_fail("too long");
    text = trim(text);
    const size_t open = text.find('(');
    if (open == std::string_view::npos || text.empty() || text.back() != ')') {
        return parse_fail("expected kind(fields)");
    }
    const std::string_view name = trim(text.substr(0, open));
    const Kind_spec* spec = nullptr;
    for (const auto& candidate : KINDS) {
        if (candidate.name == name) spec = &candidate;
    }
    if (!spec) return parse_fail("unknown kind '" + std::string(name) + "'");

    Input_event event;
    event.kind = spec->kind;
    // Runs parallel to spec->fields: entry i says whether field i has been read.
    std::vector<bool> seen(spec->fields.size(), false);
    // The text has a '(' at `open` and ends in ')', so it is at least open + 2 long and the
    // subtraction cannot wrap: "key()" gives 5 - 3 - 2 = 0.
    std::string_view body = text.substr(open + 1, text.size() - open - 2);
    while (!body.empty()) {
        const size_t comma = body.find(',');
        const std::string_view item = body.substr(0, comma);
        body = comma == std::string_view::npos ? std::string_view{} : body.substr(comma + 1);
        // Without this test the loop would simply end on the empty rest and accept the stray
        // comma.
        if (comma != std::string_view::npos && body.empty()) return parse_fail("trailing ','");
        const size_t equals = item.find('=');
        if (equals == std::string_view::npos) return parse_fail("expected field=value");
        const std::string_view key = trim(item.substr(0, equals));
        const std::string_view value_text = trim(item.substr(equals + 1));
        size_t index = 0;
        while (index < spec->fields.size() && spec->fields[index].name != key)
            ++index;
        if (index == spec->fields.size()) return parse_fail("unknown field '" + std::string(key) + "'");
        // Refused outright, so a later value cannot silently replace an earlier one.
        if (seen[index]) return parse_fail("repeated field '" + std::string(key) + "'");
        seen[index] = true;
        const Field_spec& field = spec->fields[index];
        const std::optional<double> value = parse_number(value_text, field.type);
        // Must come before write_field, whose int casts depend on it.
        if (!value || *value < field.min || *value > field.max) {
            return parse_fail("bad value for '" + std::string(key) + "'");
        }
        write_field(event, field.field, *value);
    }
    // An empty body skips the loop above, so "key()" fails here on "device".
    for (size_t index = 0; index < seen.size(); ++index) {
        if (!seen[index]) return parse_fail("missing field '" + std::string(spec->fields[index].name) + "'");
    }
    return event;
}

Variant events_to_variant(const std::vector<Input_event>& events) {
    Array texts;
    texts.reserve(events.size());
    for (const auto& event : events)
        texts.emplace_back(event.to_text());
    return Variant(std::move(texts));
}

// All or nothing: one bad entry fails the whole list with that entry's own error, while an empty
// array gives an empty list. The order of the texts is kept.
Result<std::vector<Input_event>> events_from_variant(const Variant& value) {
    if (!value.is_array()) return {Error::ERR_INVALID_DATA, "input events: expected a list"};
    const Array& texts = value.as_array();
    if (texts.size() > MAX_STORED_EVENTS) return {Error::ERR_INVALID_DATA, "input events: too many"};
    std::vector<Input_event> events;
    for (const Variant& text : texts) {
        if (!text.is_text()) return {Error::ERR_INVALID_DATA, "input events: expected texts"};
        Result<Input_event> event = parse_input_event(text.as_text());
        if (!event) return {event.error(), event.message()};
        events.push_back(event.take());
    }
    return events;
}
