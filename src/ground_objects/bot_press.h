#pragma once

#include "engine/core/task.h"
#include "engine/core/variant.h"

class Pimlet;

// A riding bot's answer to a turn of the motion: after its reaction time, it presses that way, through
// its control as a player would.
Task<> bot_press(Pimlet& pimlet, double seconds, Vector2 direction);
