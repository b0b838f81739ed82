#pragma once

// What the running mode allows the objects of the playground. The mode sets them; until a mode runs, a
// pimlet plays as in a recess.
struct Game_flags {
    bool has_fun_points = true;
    bool has_ground_object_interactions = true;  // equipment can be ridden
    bool has_hand_objects = true;
    bool has_custom_interactions = false;  // the mode answers the first action itself
    bool has_objectives = true;
};
