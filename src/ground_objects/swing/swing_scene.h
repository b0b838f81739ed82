#pragma once

#include <string>
#include <vector>

#include "engine/core/variant.h"

class Node2D;

// The swing's nodes, built in code with the names the swing addresses on the art's layout: the frame,
// the right seat "Bar_R" whole, and the left seat "Bar_L" with its gauge only (the swing copies the rest
// at set-up).
struct Swing_scene {
    // From a seat's node, high on the beam: the ground under its board, where its rider is put and
    // where its zones sweep.
    static constexpr Vector2 GROUND{0, 360};
    static constexpr Vector2 REACH_SIZE{480, 200};
    static constexpr double POST_RADIUS = 30;
    static constexpr double DANGER_RADIUS = 70;
    static constexpr double SLAP_RADIUS =
        45;  // the rider's body: a neighbour mounting the other seat stays clear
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
