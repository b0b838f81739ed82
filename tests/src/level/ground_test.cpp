/*
 * Checks the playground floor from its file through to the end of a game: marker sets and
 * geometry, refusal of malformed text, the decoration draw, the order of the line-up and the end
 * area. Some tests instantiate the floor scene or edit its text, others build a Ground from a
 * layout and let the fixture set it up in a world, then read the results from its child nodes.
 * Each test starts the app first, since loading, resources and the shared generator are reached
 * through it.
 */
#include "level/ground.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/physics/collision_object2d.h"
#include "engine/scene/sprite2d.h"
#include "engine/scene/tile_layer.h"
#include "level/ground_fixture.h"
#include "pimlet/pimlet.h"
#include "teacher/teacher.h"
#include "tools/art/layouts.h"
#include "utils/load.h"

namespace {

// Keeps the order of the children, which the numbering check relies on. A set that does not exist
// gives an empty list, so the caller reports missing names and does not crash.
std::vector<std::string> names_in(const Ground& ground, const char* set) {
    std::vector<std::string> names;
    if (const Node* folder = ground.get_node(set))
        for (const auto& child : folder->children())
            names.push_back(child->name());
    return names;
}

bool has(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Changes the first match only. When from is absent, ASSERT_NE records the failure but returns
// from this helper alone; the caller goes on with the text unchanged.
void replace(std::string& text, const std::string& from, const std::string& to) {
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
}

using Ground_test = Ground_fixture;

TEST_F(Ground_test, TheFloorFileHoldsEveryPlaceTheGameAddresses) {
    start(1);
    Result<Loaded_scene> scene = load().scene("level/ground");
    ASSERT_TRUE(scene.ok()) << scene.message();
    std::unique_ptr<Node> made = scene.value().instantiate();
    auto* built = dynamic_cast<Ground*>(made.get());
    ASSERT_NE(built, nullptr);
    const Ground& g = *built;

    const std::vector<std::string> objects = names_in(g, "Object_markers");
    ASSERT_GE(objects.size(), 18u);
    // The name has to follow from the index: objects[0] is Marker1, objects[17] is Marker18. A
    // marker inserted or swapped in the middle fails here even when every name is still present.
    for (size_t i = 0; i < objects.size(); ++i)
        EXPECT_EQ(objects[i], "Marker" + std::to_string(i + 1));  // numbered in scene order
    const std::vector<std::string> targets = names_in(g, "Markers");
    // These sets are checked by name alone, so their order is free and further markers may be
    // added.
    for (int n = 1; n <= 30; ++n)
        EXPECT_TRUE(has(targets, "Marker" + std::to_string(n))) << n;
    EXPECT_TRUE(has(targets, "Teacher_end_marker"));
    EXPECT_TRUE(has(targets, "End"));
    const std::vector<std::string> line_up = names_in(g, "End_markers");
    for (int n = 1; n <= 15; ++n)
        EXPECT_TRUE(has(line_up, "Marker" + std::to_string(n))) << n;
    EXPECT_TRUE(has(line_up, "End"));

    // Equipment about 1200 wide and 700 tall on any two object markers does not overlap, and no target
    // marker lies under it.
    const Node* object_set = g.get_node("Object_markers");
    for (const auto& a : object_set->children())
        for (const auto& b : object_set->children()) {
            // Compares the owning pointers, so a marker is skipped only against itself. Each pair
            // comes up twice, once either way round, and abs makes both results equal.
            if (a == b) continue;
            const Vector2 d = static_cast<Node2D&>(*a).position - static_cast<Node2D&>(*b).position;
            // Being far apart on one axis is enough. Marker5 at (1300, 650) and Marker6 at (2780,
            // 650) do not differ in y, but 1480 in x leaves 280 between two pieces 1200 wide.
            EXPECT_TRUE(std::abs(d.x) >= 1300 || std::abs(d.y) >= 900) << a->name() << " " << b->name();
        }
    for (const auto& target : g.get_node("Markers")->children())
        for (const auto& object : object_set->children())
            EXPECT_GE(
                (static_cast<Node2D&>(*target).position - static_cast<Node2D&>(*object).position).length(),
                400)
                << target->name() << " " << object->name();

    // Every place stands clear of the walls, by more than a pimlet's width.
    const Ground_layout layout = playground_layout();
    // Each wall is grown by 60 on all four sides before the test, hence 120 on its size. A wall of
    // Rect2(-1760, 3700, 9080, 40) is tested as Rect2(-1820, 3640, 9200, 160).
    for (const auto* set : {&layout.object_markers, &layout.markers, &layout.end_markers})
        for (const auto& [name, at] : *set)
            for (const Rect2& wall : layout.walls)
                EXPECT_FALSE(
                    (Rect2{wall.position - Vector2{60, 60}, wall.size + Vector2{120, 120}}.has_point(at)))
                    << name;

    // The teacher starts inside the school door, beside the line-up's "End", in the middle of the doorway.
    const Vector2 end = g.marker("End_markers", "End")->position;
    EXPECT_LT((end - Teacher::START_POSITION).length(), 300);
    namespace school = art::playground::school;
    // An exact comparison: when the school moves sideways in the layout, "End" has to move by the
    // same amount.
    EXPECT_EQ(layout.school_position.x + school::door_place.x + school::door_place.w / 2.0, end.x);
    EXPECT_LT(end.y, layout.school_position.y + school::ground_line);
    EXPECT_EQ(static_cast<const Tile_layer*>(g.get_node("Layer1"))->cell_count(), 30u * 19u);
    // Instantiating the scene does not decorate it yet. The decorations appear in Layer2 only once
    // the floor is set up in a world.
    EXPECT_EQ(static_cast<const Tile_layer*>(g.get_node("Layer2"))->cell_count(), 0u);
    for (const char* hidden : {"Big_support", "Small_support_1", "Small_support_2", "Plant_hole"})
        EXPECT_FALSE(g.get_node_as<Sprite2D>(hidden)->visible) << hidden;
    EXPECT_EQ(g.get_node_as<Area2d>("End_area")->shapes().size(), 1u);
    EXPECT_GE(g.get_node("Walls")->child_count(), 4u);
}

TEST_F(Ground_test, BadFloorFilesAreRefusedWithTheirReason) {
    start(1);
    Result<std::string> file = App::current().resources().read(Ground_layout::PATH, 1 << 20);
    ASSERT_TRUE(file.ok());
    struct Case {
        std::string from, to, reason;
    };
    // Each case spoils one place in the text of the real floor, so the message has to name that
    // place. Most from texts carry the present values to hit the wanted entry, and must be changed
    // together with the floor file.
    const std::vector<Case> cases = {
        {"[floor]", "[floor", "line"},
        {"origin=Vector2(-1720, -2000)", "origin=12", "[floor] origin"},
        {"tile_size=300", "tile_size=-3", "[floor] tile_size"},
        {"row3=\"", "row3=\"x", "[grass] row3"},
        {"row4=\"", "row4=\"" + std::string(300, '#'), "[grass] row4"},
        {"position=Vector2(1880, -2500)", "", "[school] position: missing"},
        {"Marker5=Vector2(1300, 650)", "Marker5=\"there\"", "[object_markers] Marker5"},
        {"Marker6=Vector2(2780, 650)", "Marker6=Vector2(1e300, 0)", "[object_markers] Marker6"},
        {"polygon=[Vector2(2480, -1480), Vector2(3080, -1480), Vector2(3080, -980), Vector2(2480, -980)]",
         "polygon=[Vector2(0, 0), Vector2(5, 5)]", "[end_area] polygon"},
        {"bottom=Rect2(-1760, 3700, 9080, 40)", "bottom=Rect2(0, 0, -5, 40)", "[walls] bottom"},
        {"left=[Vector2(-1720, -1400), Vector2(-1720, 3700)]", "left=[Vector2(0, 0), Vector2(5, 5)]",
         "[fences] left"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        // A new copy for each case, so that an earlier edit cannot be the reason for a later
        // refusal.
        std::string text = file.value();
        replace(text, c.from, c.to);
        Result<Ground_layout> layout = parse_ground_layout(text);
        ASSERT_FALSE(layout.ok());
        EXPECT_NE(layout.message().find(c.reason), std::string::npos) << layout.message();
    }
}

TEST_F(Ground_test, SetUpHidesTheMarkersDecoratesTheFloorAndTurnsTheEndAreaOff) {
    start(5);
    const Ground& g = add_ground(playground_layout());
    for (const char* set : {"Object_markers", "Markers", "End_markers"})
        EXPECT_FALSE(g.get_node_as<Node2D>(set)->visible) << set;
    EXPECT_EQ(g.target_markers.size(), names_in(g, "Markers").size() - 2);  // all but the teacher's and "End"
    EXPECT_TRUE(g.get_node_as<Area2d>("End_area")->is_shape_disabled(0));

    const auto& floor = *g.get_node_as<Tile_layer>("Layer1");
    const auto& decorations = *g.get_node_as<Tile_layer>("Layer2");
    const std::set<Tile_coords> textures(Ground::POSSIBLE_TEXTURES.begin(), Ground::POSSIBLE_TEXTURES.end());
    // A set drops duplicates, so this also shows that the 16 textures differ from one another.
    EXPECT_EQ(textures.size(), 16u);
    // On a floor of 30 by 19 cells this is 570 / 2 = 285, so at least 286 cells must be decorated.
    EXPECT_GT(decorations.cell_count(), floor.cell_count() / 2);
    for (const Tile_coords cell : decorations.used_cells()) {
        EXPECT_EQ(textures.count(decorations.get_cell(cell).atlas), 1u);
        EXPECT_GE(floor.get_cell(cell).source_id, 0) << cell.x << ", " << cell.y;
    }
}

// Two floors of two cells: on the first each cell is in reach of the other's decorations, on the second
// neither is. Decorations stay on the floor, and what the set-up draws does not depend on where they land.
TEST_F(Ground_test, DecorationsLandOnlyOnTheFloorWithTheSameDraws) {
    start(1);
    bool decorated_the_neighbour = false;
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        std::vector<uint32_t> next_draws;
        for (const int second_x : {Ground::DECORATION_STEP, 10}) {
            std::unique_ptr<Ground> made = make_ground(Ground_layout{});
            // The cells have to be filled before restart, which sets the floor up. The reference
            // outlives the move of made, because the node itself stays where it is.
            auto& floor = *made->get_node_as<Tile_layer>("Layer1");
            for (const Tile_coords cell : {Tile_coords{0, 0}, Tile_coords{second_x, 0}})
                floor.set_cell(cell, 0, {0, 2});
            const Ground& g = restart(seed, std::move(made));
            const auto& decorations = *g.get_node_as<Tile_layer>("Layer2");
            for (const Tile_coords cell : decorations.used_cells())
                EXPECT_GE(floor.get_cell(cell).source_id, 0) << seed << ": " << cell.x << ", " << cell.y;
            // Only the near layout counts towards this flag. A negative source_id stands for an
            // empty cell.
            decorated_the_neighbour |= decorations.get_cell({second_x, 0}).source_id >= 0 && second_x < 10;
            // One more draw shows the generator's state after the set-up. If a decoration falling
            // off the floor skipped or added a draw, the two values would differ, and so would
            // everything drawn afterwards.
            next_draws.push_back(App::current().shared_random().next_u32());
        }
        EXPECT_EQ(next_draws[0], next_draws[1]) << seed;
    }
    // Without this the check above could pass simply because nothing had been drawn towards the
    // second cell. At least one of the 20 seeds has to reach it.
    EXPECT_TRUE(decorated_the_neighbour);
}

TEST_F(Ground_test, TheLineUpStartsAtMarker1AndFollowsARestoredCount) {
    start(1);
    Ground& g = add_ground(playground_layout());
    // Each call hands out a marker and moves on, so the order of these checks matters.
    EXPECT_EQ(g.next_end_marker(), g.marker("End_markers", "Marker1"));
    EXPECT_EQ(g.next_end_marker(), g.marker("End_markers", "Marker2"));
    // The index counts from zero and names the marker to hand out next: 4 gives Marker5.
    g.end_marker_idx = 4;  // as a rewind restores it
    EXPECT_EQ(g.next_end_marker(), g.marker("End_markers", "Marker5"));
    // end_marker() does not follow the sequence here: Marker8 is expected right after Marker5 was
    // handed out.
    EXPECT_EQ(g.end_marker(), g.marker("End_markers", "Marker8"));
}

TEST_F(Ground_test, AfterTheBellTheEndAreaCallsInPimletsAndNothingElse) {
    App& app = start(1);
    Ground& g = add_ground(playground_layout());
    std::vector<int> recalled;
    g.recall_pimlet = [&recalled](int id) { recalled.push_back(id); };
    // Both stand on the doorstep from the start.
    const Vector2 doorstep{2780, -1430};
    auto& pimlet = world->emplace_child<Pimlet>("Pimlet");
    pimlet.id = 7;
    pimlet.process_mode = Process_mode::DISABLED;  // a body, standing there
    pimlet.position = doorstep;
    // The crate is the counterexample: a body in the same place that must not be reported.
    auto& crate = world->emplace_child<Rigid_body2d>("Crate");
    crate.add_shape(Shape2d::circle(20));
    crate.position = doorstep;

    // Several steps give the physics time to report the two bodies, so an empty list means that
    // the area is off and not that it was too early to tell.
    for (int i = 0; i < 5; ++i)
        app.step();
    EXPECT_TRUE(recalled.empty());
    g.endgame();
    for (int i = 0; i < 5; ++i)
        app.step();
    // Neither body crosses the edge after endgame(), so switching the area on must find those
    // already inside. The exact list also rules out a repeated call for the same pimlet during the
    // five steps.
    EXPECT_EQ(recalled, std::vector<int>{7});
}

}  // namespace
