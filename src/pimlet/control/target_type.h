#pragma once

// What a computer-driven pimlet heads for. The numbers travel in snapshots.
enum class Target_type {
    NOTHING = 0,
    RANDOM = 1,              // a target marker
    PIMLET = 2,              // another pimlet to slap
    PIMLET_WITH_OBJECT = 3,  // a pimlet holding a toy, to slap and rob
    HAND_OBJECT = 4,         // a toy lying free
    GROUND_OBJECT = 5,       // a piece of equipment
    ON_OBJECT = 6,           // the equipment being ridden
    ENDGAME = 7,             // a marker of the end-of-recess walk
};
