/*
 * Turns the date into a season and a holiday and applies both to the game's looks. The order in
 * `ready` matters: the date picks the resource pack and the menu hue, and the scenes are preloaded
 * last. `init` reads the stored holiday, so it belongs after `ready`.
 */
#include "level/season.h"

#include <array>

#include "engine/os/os.h"
#include "engine/scene/canvas_item.h"
#include "engine/scene/scene_tree.h"
#include "games/game.h"
#include "utils/config.h"
#include "utils/debug.h"
#include "utils/load.h"
#include "utils/prng.h"

int Season::get_date() const {
    const Debug& d = debug();
    if (d.SIMULATE_DATE) return d.FORCED_DATE;
    const Local_date today = local_date();
    return today.month * 100 + today.day;
}

// Month times 100 plus day keeps calendar order, so plain comparisons work. Winter wraps round the
// new year and is what the ranges leave over: 1225 and 105 both end there.
Season::Value Season::season_of(int date) {
    if (date >= 320 && date <= 620) return SPRING;
    if (date >= 621 && date <= 921) return SUMMER;
    if (date >= 922 && date <= 1219) return FALL;
    return WINTER;
}

// Holidays are independent of the seasons: 1215 is already Christmas but still fall, and winter
// begins at 1220.
Season::Holiday Season::holiday_of(int date) {
    if (date >= 320 && date <= 425) return EASTER;
    if (date >= 701 && date <= 831) return SUMMER_CAMP;
    if (date >= 901 && date <= 915) return BACK_TO_SCHOOL;
    if (date >= 1017 && date <= 1107) return HALLOWEEN;
    if (date >= 1215 && date <= 1231) return CHRISTMAS;
    return NONE;
}

void Season::ready() {
    // Read once: a run that crosses midnight keeps the looks it started with.
    const int date = get_date();
    value = season_of(date);
    holiday = holiday_of(date);
    constexpr std::array<const char*, 4> SEASONS = {"spring", "summer", "fall", "winter"};
    constexpr std::array<const char*, 6> HOLIDAYS = {"none",           "Easter",    "summer camp",
                                                     "back to school", "Halloween", "Christmas"};
    // Both tables follow the order of their enum. Holidays count from 4, so Halloween, 8, is entry
    // 4.
    debug().print("Date ", date, ": ", SEASONS[value], ", holiday ", HOLIDAYS[holiday - NONE]);
    // Summer looks are the base resources themselves.
    if (value != SUMMER) (void)load().load_resource_pack(SEASONS[value]);
    draw_menu_hue();
    // After the pack, so that the playgrounds are built from its resources.
    Game::preload_scenes();
}

void Season::draw_menu_hue() {
    // Not the shared generator: the number of draws here depends on this machine's date and would
    // put the shared sequence out of step.
    Random_generator& local = PRNG::generator(false);
    if (holiday == HALLOWEEN) {
        config().init_hue(local.randf_range(0.03, 0.12));
    } else if (holiday == CHRISTMAS) {
        const bool green = local.randi_range(0, 1) == 1;
        config().init_hue(green ? local.randf_range(0.22, 0.43) : local.randf_range(0.0, 0.05));
    }
}

void Season::init() {
    const struct {
        const char* group;
        Holiday holiday;
    } groups[] = {{"Halloween", HALLOWEEN}, {"Christmas", CHRISTMAS}, {"Easter", EASTER}};
    if (!tree()) return;
    // With no holiday, or one without a group here, such as the summer camp, all three groups are
    // hidden.
    for (const auto& group : groups) {
        for (Node* node : tree()->get_nodes_in_group(group.group)) {
            if (auto* item = dynamic_cast<CanvasItem*>(node)) item->visible = holiday == group.holiday;
        }
    }
}
