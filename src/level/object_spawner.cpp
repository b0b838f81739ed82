/*
 * Draws the list of objects for a game in three stages: a minimum of equipment, the fixed console
 * and ball, then a mix of everything until enough pimlets are served. One running count of places
 * links the stages, so what an early stage adds shortens the last one.
 */
#include "level/object_spawner.h"

#include "utils/config.h"
#include "utils/prng.h"

const std::array<Object_spawner::Entry, 4> Object_spawner::GROUND_OBJECTS{{
    {"ground_objects/swing/swing", 2},
    {"ground_objects/merry_go_round/merry_go_round", 4},
    {"ground_objects/spring_rider/spring_rider", 1},
    {"ground_objects/see_saw/see_saw", 2},
}};
const std::array<Object_spawner::Entry, 4> Object_spawner::HAND_OBJECTS{{
    {"hand_objects/yoyo/yoyo", 1},
    {"hand_objects/skipping_rope/skipping_rope", 1},
    {"hand_objects/bubble_wand/bubble_wand", 1},
    {"hand_objects/cuddly_toy/cuddly_toy", 1},
}};
// The console and the ball are in neither table, so the draws can't yield a second one.
const Object_spawner::Entry Object_spawner::console{"hand_objects/game_console/game_console", 1};
const Object_spawner::Entry Object_spawner::ball{"hand_objects/ball/ball", 1};

namespace {

// The balanced random holds values: an entry goes in as [scene, places].
Variant as_item(const Object_spawner::Entry& entry) {
    return Array{entry.scene, entry.places};
}

Object_spawner::Entry as_entry(const Variant& item) {
    // Anything but a pair gives an empty entry with 0 places, which the last loop of spawn takes
    // as its sign to stop.
    if (!item.is_array() || item.as_array().size() != 2) return {};
    const Array& pair = item.as_array();
    return {pair[0].as_text(), static_cast<int>(pair[1].as_int())};
}

}  // namespace

std::vector<Object_spawner::Entry> Object_spawner::spawn(bool offline) {
    std::vector<Entry> spawned;
    int places = 0;
    auto append = [&](const Entry& entry) {
        spawned.push_back(entry);
        places += entry.places;
    };

    Balanced_random first_equipment;
    for (const Entry& entry : GROUND_OBJECTS)
        first_equipment.add_item(as_item(entry), 1);
    // These pieces count towards the places too: two swings already serve four pimlets.
    for (int i = 0; i < Config::MIN_GROUND_OBJECTS; ++i)
        append(as_entry(first_equipment.pick(true)));

    append(console);
    if (offline) append(ball);

    Balanced_random everything;
    for (const Entry& entry : GROUND_OBJECTS)
        everything.add_item(as_item(entry), 1);
    for (const Entry& entry : HAND_OBJECTS)
        everything.add_item(as_item(entry), 3);
    // The bound is tested before a draw, not after, so the last object may pass it. With 2 places
    // still to fill, a merry-go-round brings 4 and the list ends 2 above the bound.
    while (places < Config::NB_PIMLETS - Config::NB_LONELY_PIMLETS) {
        const Entry drawn = as_entry(everything.pick(true));
        // A failed pick (already reported) adds no places: stop rather than loop for ever.
        if (drawn.places <= 0) break;
        append(drawn);
    }
    return spawned;
}
