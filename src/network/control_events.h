#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/error.h"
#include "engine/core/variant.h"

// The event methods of a pimlet's control: the only ones that a guest may push for its own pimlet
// without force, and the shape of the argument each takes. The controls and the host's check of what
// guests send both read this table, so the two cannot drift apart.
struct Control_event {
    enum class Argument {
        NONE,       // a flag: the event carries nothing
        DIRECTION,  // a finite vector of length at most 1
    };
    std::string_view method;
    Argument argument;
};

const std::vector<Control_event>& control_events();
// Null when the method is not one of them.
const Control_event* find_control_event(std::string_view method);

// The argument as the control may be given it: a direction longer than 1 comes back normalised. An
// unknown method, a flag with an argument, or a direction that is not a finite vector is an error.
Result<Variant> fit_control_argument(std::string_view method, const Variant& argument);
