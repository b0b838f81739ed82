/*
 * Builds the map of actions and default bindings that the game starts from. Built-in interface
 * actions come first, then the fixed ones such as OK and ESC, then the rows of one table. The
 * table is read twice: once for solo play under the plain action names, and once per split-screen
 * player under prefixed names. Rows are only read, so both passes start from the same defaults.
 */
#include "utils/input_actions.h"

#include <SDL.h>

#include <initializer_list>
#include <vector>

namespace input_actions {

namespace {

using Event = Input_event;

struct Binding {
    std::string_view action;
    std::vector<Event> events;
};

std::vector<Event> keys(std::initializer_list<int> codes) {
    std::vector<Event> events;
    for (int code : codes)
        events.push_back(Event::key(code));
    return events;
}

// A remappable action: its keys solo, for the first and the second player, and its pad events (of any pad
// solo, of the player's own pad in split screen).
struct Row {
    std::string_view action;
    std::vector<Event> solo, first, second, pad;
};

// An action name here must match its entry in REMAPPABLE and the names that other code looks up,
// such as "move_up" for the interface's up action. In an axis event the second argument is the
// direction of the push: -1 is up or left, 1 is down or right.
std::vector<Row> remappable_rows() {
    return {
        {"move_up",
         keys({SDLK_w, SDLK_UP}),
         keys({SDLK_w}),
         keys({SDLK_UP}),
         {Event::pad_axis(Event::AXIS_LEFT_Y, -1), Event::pad_button(Event::PAD_DPAD_UP)}},
        {"move_down",
         keys({SDLK_s, SDLK_DOWN}),
         keys({SDLK_s}),
         keys({SDLK_DOWN}),
         {Event::pad_axis(Event::AXIS_LEFT_Y, 1), Event::pad_button(Event::PAD_DPAD_DOWN)}},
        {"move_left",
         keys({SDLK_a, SDLK_LEFT}),
         keys({SDLK_a}),
         keys({SDLK_LEFT}),
         {Event::pad_axis(Event::AXIS_LEFT_X, -1), Event::pad_button(Event::PAD_DPAD_LEFT)}},
        {"move_right",
         keys({SDLK_d, SDLK_RIGHT}),
         keys({SDLK_d}),
         keys({SDLK_RIGHT}),
         {Event::pad_axis(Event::AXIS_LEFT_X, 1), Event::pad_button(Event::PAD_DPAD_RIGHT)}},
        {"action1",
         keys({SDLK_SPACE}),
         keys({SDLK_SPACE}),
         keys({SDLK_RCTRL}),
         {Event::pad_button(Event::PAD_A)}},
        {"action2", keys({SDLK_e}), keys({SDLK_e}), keys({SDLK_RSHIFT}), {Event::pad_button(Event::PAD_B)}},
        {"sprint",
         keys({SDLK_LSHIFT}),
         keys({SDLK_LSHIFT}),
         keys({SDLK_RALT}),
         {Event::pad_axis(Event::AXIS_TRIGGER_RIGHT, 1), Event::pad_button(Event::PAD_RIGHT_SHOULDER)}},
        {"objectives",
         keys({SDLK_TAB}),
         keys({SDLK_TAB}),
         keys({SDLK_BACKSPACE}),
         {Event::pad_button(Event::PAD_BACK)}},
    };
}

// Takes its own copy of the events, so binding a row to one pad leaves the row as it was for the
// next player.
std::vector<Event> on_device(std::vector<Event> events, int device) {
    for (auto& event : events)
        event.device = device;
    return events;
}

// Declares the action before giving it events. It is called twice for a table row, keys first and
// pad events second, so it must add to an action and not replace what the first call bound.
void add(Input_map& map, std::string_view action, const std::vector<Event>& events) {
    map.add_action(action);
    for (const auto& event : events)
        map.action_add_event(action, event);
}

}  // namespace

std::string for_player(int player, std::string_view action) {
    return "p" + std::to_string(player) + "_" + std::string(action);
}

Input_map game_input_map() {
    Input_map map = Input_map::with_built_in_actions();
    add(map, OK, {Event::key(SDLK_RETURN), Event::key(SDLK_KP_ENTER), Event::pad_button(Event::PAD_A)});
    add(map, ESC, {Event::key(SDLK_ESCAPE), Event::pad_button(Event::PAD_START)});
    add(map, DEBUG, keys({SDLK_F3}));
    add(map, DEBUG_TEST, keys({SDLK_F9}));
    add(map, CONSOLE, keys({SDLK_BACKQUOTE}));

    const std::vector<Row> rows = remappable_rows();
    for (const auto& row : rows) {
        add(map, row.action, row.solo);
        add(map, row.action, row.pad);
    }
    // The mouse belongs to solo play alone: these events go to the plain names, and the "p1_" and
    // "p2_" copies get none.
    map.action_add_event("action1", Event::mouse_button(SDL_BUTTON_LEFT));
    map.action_add_event("action2", Event::mouse_button(SDL_BUTTON_RIGHT));

    // Players count from 1 and pads from 0, so player 1 listens to device 0 and player 2 to device
    // 1.
    for (int player : {1, 2}) {
        for (const auto& row : rows) {
            const std::string name = for_player(player, row.action);
            add(map, name, player == 1 ? row.first : row.second);
            add(map, name, on_device(row.pad, player - 1));
        }
    }
    return map;
}

}  // namespace input_actions
