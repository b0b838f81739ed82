/*
 * Tracks which device the player used last, and turns input events into the button names shown in
 * hints. Signals from the input object drive most of it: each event stamps a time per device kind,
 * and comparing the keyboard and pad stamps gives the current mode. Pads are listed while
 * connected, and their layouts are kept in the config file by pad id. At start the default
 * bindings are filed first, then saved ones applied, then the interface actions rebuilt from the
 * result. The pointer's image follows the window size, and in AUTO mode its visibility follows the
 * mouse stamp.
 */
#include "utils/input_info.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "app.h"
#include "engine/i18n/translation.h"
#include "engine/input/input.h"
#include "utils/config.h"
#include "utils/debug.h"
#include "utils/input_actions.h"

namespace {

using Gamepad_type = Input_info::Gamepad_type;

// An Xbox label and its names on the other layouts, button by button in the same position.
struct Label_row {
    const char* xbox;
    const char* nintendo;
    const char* playstation;
};

// Rows pair buttons by position, not by letter, which is why "A" stands beside "B" and "X" beside
// "Y" for Nintendo. The Xbox column is the lookup key, so its text must equal what the event's
// xbox_label() gives. The results are passed to tr(), so they serve as translation keys too.
constexpr std::array<Label_row, 13> LABELS = {{
    {"Menu", "+", "Start"},
    {"Back", "-", "Select"},
    {"Home", "Home", "PS"},
    {"A", "B", "PS_CROSS"},
    {"B", "A", "PS_CIRCLE"},
    {"X", "Y", "PS_SQUARE"},
    {"Y", "X", "PS_TRIANGLE"},
    {"RB", "R", "R1"},
    {"LB", "L", "L1"},
    {"RT", "ZR", "R2"},
    {"LT", "ZL", "L2"},
    {"R/RS", "R-stick", "R3"},
    {"L/LS", "L-stick", "L3"},
}};

// A label without a row comes back unchanged on every layout. For example "RT" gives "ZR" for
// NINTENDO and "R2" for PLAYSTATION.
std::string label_in(const std::string& xbox, Gamepad_type layout) {
    if (layout == Gamepad_type::XBOX) return xbox;
    for (const auto& row : LABELS) {
        if (xbox == row.xbox) return layout == Gamepad_type::NINTENDO ? row.nintendo : row.playstation;
    }
    return xbox;
}

// Ordered from largest to smallest, because pointer_for steps through it as the window's scale
// falls.
constexpr std::array<const char*, 5> POINTER_IMAGES = {"cursor_huge", "cursor_big", "cursor_normal",
                                                       "cursor_small", "cursor_tiny"};

// Accepts only the integers 0 to 2 and gives nothing for other values, so a damaged config entry
// can't become an invalid enum value. The upper bound relies on PLAYSTATION staying the last
// enumerator.
std::optional<Gamepad_type> type_from(const Variant& stored) {
    if (!stored.is_int()) return std::nullopt;
    const int64_t value = stored.as_int();
    if (value < 0 || value > static_cast<int64_t>(Gamepad_type::PLAYSTATION)) return std::nullopt;
    return static_cast<Gamepad_type>(value);
}

bool contains(const std::string& text, std::string_view part) {
    return text.find(part) != std::string::npos;
}

std::string upper(std::string text) {
    // The lambda takes an unsigned char because std::toupper is undefined for negative values,
    // which a plain char can hold for non-ASCII bytes.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

}  // namespace

void Input_info::ready() {
    // The pointer rule and the devices keep working in a paused game's menus.
    process_mode = Process_mode::ALWAYS;
    update_cursor();
    input_.window_resized.connect(*this, [this] { update_cursor(); });
    input_.joy_connection_changed.connect(
        *this, [this](int device, bool connected) { on_joy_connection_changed(device, connected); });
    input_.event_received.connect(*this, [this](const Input_event& event) { on_input(event); });

    saved_gamepads.clear();
    const Variant types = config().file.get_value(GAMEPAD_SECTION, "types", Dictionary{});
    if (types.is_dictionary()) {
        // Entries are checked one by one: a key that isn't text or a type out of range is dropped,
        // and the rest are kept.
        for (const auto& [pad_id, type] : types.as_dictionary()) {
            if (pad_id.is_text() && type_from(type)) saved_gamepads.set(pad_id, type);
        }
    }

    // This path returns early, so on mobile default_buttons stays empty and the interface actions
    // lose their events as well.
    if (config().mobile) {
        // Touch controls take the place of every binding.
        for (const auto& action : input_.map.actions())
            input_.map.action_erase_events(action.name);
        return;
    }
    // The defaults must be filed before a saved remapping changes the map, or they could not be
    // restored later. The interface actions come last because they copy whatever bindings the loop
    // leaves.
    for (const auto& action : input_.map.actions()) {
        file_default_buttons(action.name);
        apply_saved_remapping(action.name);
    }
    update_built_in_events();
}

// Splits an action's events by device. Events that are neither key nor pad, such as mouse buttons,
// go in neither list, and an action without events still gets two empty entries.
void Input_info::file_default_buttons(const std::string& action) {
    std::vector<Input_event> keys, pads;
    for (const auto& event : input_.map.action_events(action)) {
        if (event.is_key()) keys.push_back(event);
        if (event.is_pad()) pads.push_back(event);
    }
    default_buttons[{action, true}] = std::move(keys);
    default_buttons[{action, false}] = std::move(pads);
}

void Input_info::apply_saved_remapping(const std::string& action) {
    // The options screen brings the saved bindings of "Keyboard_input", "Gamepad_input", "Player1_input"
    // and "Player2_input"; until then every action keeps its defaults.
    (void)action;
}

void Input_info::process(double delta) {
    (void)delta;
    // SHOWN and HIDDEN were applied once by set_mouse_mode; only AUTO needs a check per frame. The
    // pointer is touched only when its visibility has to change.
    if (mouse_mode != Mouse_mode::AUTO) return;
    const bool active = mouse_is_active();
    if (active != input_.pointer.is_visible()) input_.pointer.set_visible(active);
}

uint64_t Input_info::now_msec() const {
    // 0 stands for "never", so a stamp is never 0 even at the first instant of a virtual clock.
    return std::max<uint64_t>(App::current().clock().msec(), 1);
}

// A motion stamped at 10000 keeps the mouse active up to 12999. With no motion yet the stamp is 0,
// so the mouse also counts as active for the first 3000 ms of the clock.
bool Input_info::mouse_is_active() const {
    const uint64_t now = App::current().clock().msec();
    return now < latest_mouse_input + MOUSE_IDLE_MSEC;
}

// AUTO changes nothing here; the next process() call sets the visibility.
void Input_info::set_mouse_mode(Mouse_mode mode) {
    mouse_mode = mode;
    if (mode == Mouse_mode::SHOWN) input_.pointer.set_visible(true);
    if (mode == Mouse_mode::HIDDEN) input_.pointer.set_visible(false);
}

void Input_info::on_input(const Input_event& event) {
    // The mode is derived from the stamps and not stored, so it is read before and after the
    // update to tell whether this event switched it. Equal stamps count as keyboard, since
    // gamepad_used() needs the pad's to be strictly later.
    const bool was_gamepad = gamepad_used();
    switch (event.kind) {
        case Input_kind::MOUSE_MOTION: latest_mouse_input = now_msec(); break;
        case Input_kind::KEY: latest_keyboard_input = now_msec(); break;
        case Input_kind::PAD_BUTTON: latest_gamepad_input = now_msec(); break;
        case Input_kind::PAD_AXIS:
            if (std::abs(event.value) > STICK_DEAD_ZONE) latest_gamepad_input = now_msec();
            break;
        case Input_kind::MOUSE_BUTTON:
        case Input_kind::TOUCH: break;
    }
    if (gamepad_used() != was_gamepad) input_mode_changed.emit();
}

// The saved layout wins over the name, which keeps a player's own choice. The name search is
// case-sensitive, and a name that matches no part falls back to XBOX.
Input_info::Gamepad_type Input_info::gamepad_type(const std::string& pad_id, const std::string& name) const {
    if (auto saved = type_from(saved_gamepads.get(pad_id))) return *saved;
    if (contains(name, "Nintendo") || contains(name, "Switch")) return Gamepad_type::NINTENDO;
    for (std::string_view part : {"Playstation", "PS2", "PS3", "PS4", "PS5"}) {
        if (contains(name, part)) return Gamepad_type::PLAYSTATION;
    }
    return Gamepad_type::XBOX;
}

// The pointer leads into the gamepads vector, so it must not be kept past a connection or
// disconnection, which can move or remove the elements.
const Input_info::Connected_pad* Input_info::find_gamepad(int device) const {
    auto it =
        std::find_if(gamepads.begin(), gamepads.end(), [&](const auto& pad) { return pad.device == device; });
    return it == gamepads.end() ? nullptr : &*it;
}

void Input_info::store_types() {
    config().file.set_value(GAMEPAD_SECTION, "types", saved_gamepads);
    config().write_config_file();
}

void Input_info::on_joy_connection_changed(int device, bool connected) {
    if (!connected) {
        std::erase_if(gamepads, [&](const auto& pad) { return pad.device == device; });
        // With the last pad gone the stamp returns to 0, which can't be later than the keyboard's,
        // so hints go back to the keyboard. While another pad remains, the mode is left alone.
        if (gamepads.empty()) {
            latest_gamepad_input = 0;
            input_mode_changed.emit();
        }
        gamepad_disconnected.emit();
        return;
    }
    const Gamepad_info* info = input_.gamepads.find(device);
    const std::string name = info ? info->name : std::string();
    const std::string pad_id = info ? info->pad_id() : std::string();
    debug().print("New gamepad ", name);
    const Gamepad_type type = gamepad_type(pad_id, name);
    // Removes an entry already held for this device, so a repeated connection signal leaves one
    // entry per device. The pad then joins the end of the list.
    std::erase_if(gamepads, [&](const auto& pad) { return pad.device == device; });
    gamepads.push_back({.device = device, .pad_id = pad_id, .type = type});
    // A layout worked out from the name is saved too, so from now on the saved entry decides for
    // this pad id.
    saved_gamepads.set(pad_id, static_cast<int>(type));
    store_types();

    // Connecting a pad counts as using it. The mode is read before the stamp changes, so the
    // signal is sent only if the keyboard was in use.
    const bool was_gamepad = gamepad_used();
    latest_gamepad_input = now_msec();
    if (!was_gamepad) input_mode_changed.emit();
    gamepad_connected.emit();
}

// Changes both the live entry, which names buttons at once, and the saved one, which applies when
// the pad connects again. A device that isn't in the list is ignored.
void Input_info::update_gamepad(int device, Gamepad_type type) {
    auto it =
        std::find_if(gamepads.begin(), gamepads.end(), [&](const auto& pad) { return pad.device == device; });
    if (it == gamepads.end()) return;
    it->type = type;
    saved_gamepads.set(it->pad_id, static_cast<int>(type));
    store_types();
}

// Removes one device's bindings and leaves the others: clearing the keyboard side keeps pad and
// mouse events.
void Input_info::clear_actions(const std::string& action, bool on_keyboard) {
    input_.map.action_erase_events_if(action, [on_keyboard](const Input_event& event) {
        return on_keyboard ? event.is_key() : event.is_pad();
    });
}

// Rebuilds the interface actions from the game's current bindings, so it has to run again after a
// binding changes. Each list is emptied first, otherwise old keys would remain. UI_ACCEPT draws on
// two actions: by default it takes Return from OK and Space from "action1".
void Input_info::update_built_in_events() {
    Input_map& map = input_.map;
    const std::array<std::pair<std::string_view, std::vector<std::string_view>>, 5> sources = {{
        {Input_map::UI_UP, {"move_up"}},
        {Input_map::UI_DOWN, {"move_down"}},
        {Input_map::UI_LEFT, {"move_left"}},
        {Input_map::UI_RIGHT, {"move_right"}},
        {Input_map::UI_ACCEPT, {input_actions::OK, "action1"}},
    }};
    for (const auto& [built_in, actions] : sources) {
        map.action_erase_events(built_in);
        for (std::string_view action : actions) {
            // A copy: the source list must not change under the loop that adds to the built-in one.
            const std::vector<Input_event> events = map.action_events(action);
            for (const auto& event : events)
                map.action_add_event(built_in, event);
        }
    }
}

Input_info::Gamepad_type Input_info::layout_of(const Input_event& event) const {
    if (const Connected_pad* pad = find_gamepad(event.device)) return pad->type;
    // An event for any pad has no layout of its own, so it borrows that of the pad connected
    // longest.
    if (event.device == Input_event::ALL_DEVICES && !gamepads.empty()) return gamepads.front().type;
    return Gamepad_type::XBOX;
}

// Tries the most specific name first: stick direction, then button label in the pad's layout, then
// d-pad direction, then the event's plain description. Keys and mouse events skip to the last
// part.
std::string Input_info::event_name(const Input_event& event) const {
    if (event.is_pad()) {
        if (event.kind == Input_kind::PAD_AXIS && event.code >= Input_event::AXIS_LEFT_X &&
            event.code <= Input_event::AXIS_RIGHT_Y) {
            // Odd axis codes are read as vertical and the value's sign picks the side: the left
            // stick's Y axis at -1 gives "LSTICK_UP", its X axis at 1 "LSTICK_RIGHT".
            const bool vertical = event.code % 2 == 1;
            const std::string direction =
                event.value > 0 ? (vertical ? "DOWN" : "RIGHT") : (vertical ? "UP" : "LEFT");
            return tr((event.code < Input_event::AXIS_RIGHT_X ? "LSTICK_" : "RSTICK_") + direction);
        }
        if (auto label = event.xbox_label()) return tr(label_in(*label, layout_of(event)));
        if (auto direction = event.dpad_direction()) return tr("DPAD_" + *direction);
        return tr(event.description());
    }
    // Cuts a bracketed suffix, so "W (Physical)" would become "W" before the lookup.
    std::string description = event.description();
    if (const size_t bracket = description.find(" ("); bracket != std::string::npos)
        description.resize(bracket);
    const std::string key = upper(description);
    // Getting the key back means there is no translation; the description is then returned in its
    // own case and not in capitals.
    std::string translated = tr(key);
    return translated != key ? translated : description;
}

Input_info::Pointer_choice Input_info::pointer_for(Vector2 window_size) {
    const double scale = std::min(window_size.x / 1920, window_size.y / 1080);
    double limit = 1.25;
    Vector2 hotspot{2.4, 3.0};
    for (size_t index = 0;; ++index) {
        // The index check ends the loop: the last image serves every smaller scale, even that of a
        // window of size zero.
        if (scale > limit || index + 1 == POINTER_IMAGES.size()) return {POINTER_IMAGES[index], hotspot};
        limit /= 1.5;
        hotspot = hotspot / 1.5;
    }
}

void Input_info::update_cursor() {
    Pointer_choice choice = pointer_for(input_.window_size);
    input_.pointer.set_arrow(std::move(choice.image), choice.hotspot);
}

Input_info& input_info() {
    return App::current().input_info();
}
