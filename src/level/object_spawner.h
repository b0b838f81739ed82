#pragma once

#include <array>
#include <string>
#include <vector>

// Which pieces of equipment and which toys a game holds, drawn from the shared generator so that every
// peer spawns the same list. Keeps nothing between calls.
class Object_spawner {
  public:
    // A scene to instantiate and how many pimlets the object serves.
    struct Entry {
        std::string scene;
        int places = 0;

        bool operator==(const Entry&) const = default;
    };

    // In this order: the order takes part in the draws.
    static const std::array<Entry, 4> GROUND_OBJECTS;
    static const std::array<Entry, 4> HAND_OBJECTS;
    static const Entry console;
    static const Entry ball;

    // In draw order, which is the order the objects are registered in. The ball only comes with
    // `offline` (a solo or split-screen game), right after the console.
    static std::vector<Entry> spawn(bool offline);
};
