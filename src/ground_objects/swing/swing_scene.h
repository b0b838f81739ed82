#pragma once

#include <string>
#include <vector>

#include "engine/core/variant.h"

class Node2D;

// The swing's nodes, built in code with the names the swing addresses: the frame, the right seat
// "Bar_R" whole, and the left seat "Bar_L" with its gauge only (the swing copies the rest at set-up).
struct Swing_scene {
    static constexpr double BEAM_HEIGHT = 430;  // px from the ground to the ropes' knots
    static constexpr double SEAT_HEIGHT = 110;
    static constexpr double SEAT_X = 130;
    static constexpr double FRAME_HALF_WIDTH = 300;
    static constexpr double DANGER_RADIUS = 70;
    static constexpr double SLAP_RADIUS = 75;
    static constexpr double PERIOD = 2.4;  // s of one swing there and back

    // A track the amplitude scales, relative to the seat: key 0 is idle + A * first, the middle key
    // idle + A * second. Angles in radians.
    struct Track_row {
        std::string path;
        Variant idle, first, second;
        bool zone;  // moves a danger or slap zone: also written during rewinds
    };
    static const std::vector<Track_row>& tracks();

    static void build(Node2D& swing);
    // Everything of a seat but its gauge and the holiday decorations.
    static void build_seat_parts(Node2D& bar);
};
