#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>

#include "engine/input/input_event.h"
#include "engine/input/input_map.h"

// Which actions are held, and since which frame and physics tick. "Just pressed" holds for the one frame and
// the one tick that first see the press, even when it was released before them, so a quick tap between two
// ticks still reaches the simulation.
class Action_states {
  public:
    void apply(const Input_map& map, const Input_event& event);

    void begin_frame();
    void end_frame() { in_frame_ = false; }
    void begin_physics_tick();
    void end_physics_tick() { in_physics_tick_ = false; }

    bool is_pressed(std::string_view action) const;
    double strength(std::string_view action) const;
    // Inside a physics tick these speak of the tick, elsewhere of the frame (the coming one between frames).
    bool is_just_pressed(std::string_view action) const;
    bool is_just_released(std::string_view action) const;

  private:
    // One physical control holding an action.
    using Source = std::tuple<Input_kind, int, int, int>;

    struct State {
        std::map<Source, double> held;
        uint64_t pressed_frame = 0, pressed_tick = 0;
        uint64_t released_frame = 0, released_tick = 0;
        bool ever_pressed = false, ever_released = false;
    };

    void set_held(State& state, const Source& source, double strength);
    const State* find(std::string_view action) const;
    uint64_t stamp_frame() const { return in_frame_ ? frame_ : frame_ + 1; }
    uint64_t stamp_tick() const { return in_physics_tick_ ? tick_ : tick_ + 1; }

    std::map<std::string, State, std::less<>> states_;
    uint64_t frame_ = 0, tick_ = 0;
    bool in_frame_ = false, in_physics_tick_ = false;
};
