/*
 * Lists the methods that count as control events, with the kind of argument each takes, and checks
 * a given argument against that list. fit_control_argument finds the method's row through
 * find_control_event, then returns either the value to use or an error. A new event needs only a
 * row, unless it brings a new kind of argument.
 */
#include "network/control_events.h"

#include <cmath>
#include <string>

const std::vector<Control_event>& control_events() {
    using A = Control_event::Argument;
    static const std::vector<Control_event> table = {
        {"start_action1", A::NONE},
        {"stop_action1", A::NONE},
        {"start_action2", A::NONE},
        {"stop_action2", A::NONE},
        {"start_sprint", A::NONE},
        {"stop_sprint", A::NONE},
        {"set_walking_direction", A::DIRECTION},
        {"set_action_direction", A::DIRECTION},
    };
    return table;
}

// Null when the method is not listed. The pointer stays valid because the table is static and
// constant.
const Control_event* find_control_event(std::string_view method) {
    for (const Control_event& event : control_events()) {
        if (event.method == method) return &event;
    }
    return nullptr;
}

Result<Variant> fit_control_argument(std::string_view method, const Variant& argument) {
    const Control_event* event = find_control_event(method);
    if (!event) return {Error::ERR_INVALID_PARAMETER, "not a control event: " + std::string(method)};
    switch (event->argument) {
        case Control_event::Argument::NONE:
            if (!argument.is_null()) return {Error::ERR_INVALID_PARAMETER, "a flag takes no argument"};
            return Variant();
        case Control_event::Argument::DIRECTION: {
            if (!argument.is_vector2()) return {Error::ERR_INVALID_PARAMETER, "a direction is a vector"};
            const Vector2 direction = argument.as_vector2();
            // Tested before the length, since NaN fails every comparison and would slip past the
            // check below.
            if (!std::isfinite(direction.x) || !std::isfinite(direction.y))
                return {Error::ERR_INVALID_PARAMETER, "a direction is finite"};
            // A stick a little past its rim is still a full push; anything longer would be a speed-up.
            if (direction.length() > 1) return Variant(direction.normalized());
            // Lengths up to 1 pass unchanged, so (0.5, 0) stays a half push, while (3, 4), of
            // length 5, has become (0.6, 0.8) above.
            return Variant(direction);
        }
    }
    return {Error::ERR_INVALID_PARAMETER, "unknown argument kind"};
}
