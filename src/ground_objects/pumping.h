#pragma once

class Pimlet;
class Precision_2d_buffer;
class Success_bar;

// The rhythm that the swing, the see-saw and the spring rider share: their animation flips the phase
// of a place at each turning point, and the rider presses along the apparatus axis in time with it.
namespace Pumping {

enum Position { DESCENT, ASCENT };

// Whether a press `d` along the axis is right for the phase: forwards going up, backwards coming down.
bool is_success(Position phase, double d);
// One step of a ridden place: records the press, shows a player rider's gauge, and gives the target
// amplitude, clamp(clamp(rate / k) / precision); a precision that has reached 0 makes any hit perfect.
double target(Precision_2d_buffer& buffer, Position phase, double d, double k, const Pimlet& rider,
              Success_bar* bar);

}  // namespace Pumping
