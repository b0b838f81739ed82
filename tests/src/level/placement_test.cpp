/*
 * Runs the placement of equipment, supports and plants on whole playgrounds and checks where
 * everything ends up. Two tests predict the outcome: they shuffle the object markers with the
 * shared generator, put it back, and let placement draw the same list. The tests for small
 * supports and plants use hand-made marker layouts whose distances and counts are easy to work
 * out. The last ones build separate machines and compare a flat record of the choices, which must
 * be equal for equal seeds. The order throughout is seeding, then any marker removal, then
 * placement.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/render/recording_renderer.h"
#include "engine/scene/sprite2d.h"
#include "engine/scene/tile_layer.h"
#include "level/ground.h"
#include "level/ground_fixture.h"
#include "level/object_spawner.h"
#include "level/plant.h"
#include "tools/art/layouts.h"
#include "utils/load.h"
#include "utils/prng.h"
#include "utils/utils.h"

namespace {

// Keeps the order of the children. upcoming_free_list depends on that, since a shuffle with the
// same draws gives the same result only for the same starting order.
std::vector<Node2D*> markers_of(const Ground& ground) {
    std::vector<Node2D*> markers;
    for (const auto& child : ground.get_node("Object_markers")->children())
        markers.push_back(static_cast<Node2D*>(child.get()));
    return markers;
}

// The free list that placement is about to draw, the generator put back as it was.
std::vector<Node2D*> upcoming_free_list(App& app, const Ground& ground) {
    // A copy of the whole generator, not just its seed. Call this directly before placement: a
    // draw in between, or leaving out the restore, would make the predicted list differ from the
    // real one.
    const Random_generator before = app.shared_random();
    std::vector<Node2D*> shuffled = PRNG::sync_shuffle(markers_of(ground));
    app.shared_random() = before;
    return shuffled;
}

// The last marker of `free` that is none of `used`.
Node2D* last_free(const std::vector<Node2D*>& free, const std::vector<Node2D*>& used) {
    // Walks from the back, because placement takes its markers from the end of the free list. Null
    // means that every marker is used.
    for (auto it = free.rbegin(); it != free.rend(); ++it)
        if (std::find(used.begin(), used.end(), *it) == used.end()) return *it;
    return nullptr;
}

// The object marker a piece stands on; null when it stands on none.
Node2D* marker_under(const Ground& ground, const Ground_object& piece) {
    // Exact comparison works because a placed piece has the very position of its marker. Where two
    // markers share a place, the first one is returned.
    for (Node2D* marker : markers_of(ground))
        if (marker->global_position() == piece.global_position()) return marker;
    return nullptr;
}

const Sprite2D& sprite(const Ground& ground, const char* name) {
    return *ground.get_node_as<Sprite2D>(name);
}

using Placement_test = Ground_fixture;

TEST_F(Placement_test, FiveEqualPiecesStandOnFiveMarkersThreeOfThemRoundTheBigSupport) {
    App& app = start(0);
    std::set<bool> mirrors_seen;
    for (uint64_t seed = 1; seed <= 16; ++seed) {
        SCOPED_TRACE(seed);
        restart(seed, playground_layout());
        const std::vector<Ground_object*> swings = add_pieces({"Swing", "Swing", "Swing", "Swing", "Swing"});
        // Taken after the pieces are added and right before placement, so that both shuffles start
        // from the same generator state.
        const std::vector<Node2D*> free = upcoming_free_list(app, *ground);
        ground->assign_random_positions(swings, *plants);

        const Sprite2D& big = sprite(*ground, "Big_support");
        ASSERT_TRUE(big.visible);
        const bool mirrored = Utils::is_mirrored(big);
        mirrors_seen.insert(mirrored);
        const std::vector<Node2D*> spots =
            mirrored ? std::vector<Node2D*>{object_marker(6), object_marker(5), object_marker(9)}
                     : std::vector<Node2D*>{object_marker(14), object_marker(15), object_marker(16)};
        // The support stands on the middle marker of its side: Marker6 when mirrored, which is
        // spots[0], otherwise Marker15, which is spots[1].
        EXPECT_EQ(big.position, spots[mirrored ? 0 : 1]->position);
        // The middle marker of the side that was not drawn. The leftover swings are not put there,
        // so the prediction below passes over it as well.
        Node2D* opposite = mirrored ? object_marker(15) : object_marker(6);

        std::vector<Node2D*> used;
        for (Ground_object* swing : swings)
            used.push_back(marker_under(*ground, *swing));
        // Both checks are needed. Four markers and one null are also five distinct values, so the
        // count of nulls has to be zero too.
        EXPECT_EQ(std::set<Node2D*>(used.begin(), used.end()).size(), 5u);
        EXPECT_EQ(std::count(used.begin(), used.end(), nullptr), 0);
        // The two the support has no room for come from the end of the free list, never its own spots.
        std::vector<Node2D*> expected = spots;
        std::vector<Node2D*> passed = spots;
        passed.push_back(opposite);
        // Each pick joins passed, so the second cannot repeat the first. With the support mirrored
        // and a free list ending in markers 2, 15, 3, 6, the search skips 6 as a spot and takes 3,
        // then skips 15 as the opposite and takes 2.
        for (int extra = 0; extra < 2; ++extra) {
            expected.push_back(last_free(free, passed));
            passed.push_back(expected.back());
        }
        // Compared as sets, because which of the equal swings gets which marker is not fixed here.
        EXPECT_EQ(std::set<Node2D*>(used.begin(), used.end()),
                  std::set<Node2D*>(expected.begin(), expected.end()));
    }
    EXPECT_EQ(mirrors_seen.size(), 2u);  // both branches of the support's draw
    EXPECT_TRUE(test_app.halts().empty());
}

TEST_F(Placement_test, WithoutMarker6TheSupportTakesMarker15AndTheSecondGroupTheLastFreeMarker) {
    App& app = start(0);
    for (uint64_t seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE(seed);
        restart(seed, playground_layout());
        // Removal comes before the free list is predicted, so that the removed markers are in
        // neither shuffle.
        ground->remove_markers({6, 4, 13});
        // Only the swings come more than once, so they are the group that shares the big support.
        // They are pieces[0] and pieces[2].
        const std::vector<Ground_object*> pieces = add_pieces({"Swing", "See_saw", "Swing", "Spring_rider"});
        const std::vector<Node2D*> free = upcoming_free_list(app, *ground);
        ground->assign_random_positions(pieces, *plants);

        const Sprite2D& big = sprite(*ground, "Big_support");
        EXPECT_EQ(big.position, object_marker(15)->position);
        EXPECT_FALSE(Utils::is_mirrored(big));
        const std::vector<Node2D*> around{object_marker(14), object_marker(15), object_marker(16)};
        Node2D* first = marker_under(*ground, *pieces[0]);
        Node2D* second = marker_under(*ground, *pieces[2]);
        EXPECT_NE(std::find(around.begin(), around.end(), first), around.end());
        EXPECT_NE(std::find(around.begin(), around.end(), second), around.end());
        EXPECT_NE(first, second);
        // No opposite spot: the see-saw and then the spring rider take the free list's last markers.
        Node2D* see_saw = last_free(free, {first, second});
        // Only the two spots in use are passed over. The support's third spot stays free, so the
        // see-saw or the spring rider may land on it.
        EXPECT_EQ(marker_under(*ground, *pieces[1]), see_saw);
        EXPECT_EQ(marker_under(*ground, *pieces[3]), last_free(free, {first, second, see_saw}));
    }
    EXPECT_TRUE(test_app.halts().empty());
}

TEST_F(Placement_test, SmallSupportsKeepClearOfTheBigOne) {
    // Marker6 and Marker15 share a place, so that the big support stands at the origin either way.
    const std::vector<std::pair<int, Vector2>> close = {{6, {0, 0}},    {15, {0, 0}},     {5, {-1100, 0}},
                                                        {9, {1100, 0}}, {14, {0, -1100}}, {16, {0, 1100}},
                                                        {7, {800, 800}}};
    struct Case {
        const char* name;
        std::vector<std::pair<int, Vector2>> farther;
    };
    // The close markers lie at most about 1131 from the origin, Marker7 being the farthest. The
    // first case adds two at about 1204, the second adds four at 1500, 1800, 2200 and 2600.
    const std::vector<Case> cases = {
        {"none far enough", {{1, {900, -800}}, {2, {-800, 900}}}},
        {"some far enough", {{1, {1500, 0}}, {2, {-1800, 0}}, {3, {0, 2200}}, {4, {-2600, 0}}}},
    };
    start(0);
    for (const Case& c : cases)
        for (uint64_t seed = 1; seed <= 20; ++seed) {
            SCOPED_TRACE(testing::Message() << c.name << ", seed " << seed);
            std::vector<std::pair<int, Vector2>> markers = close;
            markers.insert(markers.end(), c.farther.begin(), c.farther.end());
            restart(seed, object_markers_layout(markers));
            // Seven different keys, so no pieces form a group. There are 9 or 11 markers for them,
            // so the seed decides how many of the far ones are used.
            const std::vector<Ground_object*> pieces = add_pieces({"A", "B", "C", "D", "E", "F", "G"});
            ground->assign_random_positions(pieces, *plants);

            const Sprite2D& big = sprite(*ground, "Big_support");
            const Sprite2D& first = sprite(*ground, "Small_support_1");
            const Sprite2D& second = sprite(*ground, "Small_support_2");
            int far = 0, farther = 0;
            // Starts at 1: the first piece does not count towards the far ones. The distances are
            // measured after placement, from where the pieces and the big support really stand.
            for (size_t i = 1; i < pieces.size(); ++i) {
                const double away = Utils::distance(*pieces[i], big);
                far += away >= Ground::FIRST_SUPPORT_DISTANCE ? 1 : 0;
                farther += away >= Ground::SECOND_SUPPORT_DISTANCE ? 1 : 0;
            }
            // Holds both ways: one far piece is enough for the first small support, and without
            // any it must stay hidden.
            EXPECT_EQ(first.visible, far > 0);
            // Holds one way only. With a single piece beyond the second distance, that piece may
            // already have the first support, so nothing is demanded of the second.
            EXPECT_TRUE(farther < 2 || second.visible);
            // The distance matters only for a visible support; a hidden one may be anywhere.
            EXPECT_TRUE(!first.visible || Utils::distance(first, big) >= Ground::FIRST_SUPPORT_DISTANCE);
            EXPECT_TRUE(!second.visible || Utils::distance(second, big) >= Ground::SECOND_SUPPORT_DISTANCE);
            // The second support is never shown without the first.
            EXPECT_TRUE(first.visible || !second.visible);
        }
    EXPECT_TRUE(test_app.halts().empty());
}

TEST_F(Placement_test, AThirdOfTheFreeMarkersGetAPlantEachOverAPlantHole) {
    struct Case {
        int free;
        size_t plants;
    };
    start(0);
    // A third, rounded to the nearest whole number: 8 / 3 = 2.67 gives 3 plants, 7 / 3 = 2.33
    // gives 2, and 1 / 3 = 0.33 gives none.
    for (const Case c : {Case{8, 3}, Case{7, 2}, Case{1, 0}}) {
        SCOPED_TRACE(c.free);
        std::vector<std::pair<int, Vector2>> markers;
        for (int n = 1; n <= c.free; ++n)
            markers.push_back({n, {n * 1500.0, 0}});
        restart(1, object_markers_layout(markers));
        // With no equipment to place, all the markers count as free.
        ground->assign_random_positions({}, *plants);

        ASSERT_EQ(plants->child_count(), c.plants);
        std::set<double> places;
        for (const auto& child : plants->children()) {
            const auto& plant = dynamic_cast<const Plant&>(*child);
            ASSERT_NE(plant.active, nullptr);
            // The markers differ only in x, at 1500, 3000 and so on, so x alone tells them apart.
            places.insert(plant.global_position().x);
            size_t holes = 0;
            // Goes through all the children, because several may carry the name "Plant_hole". The
            // hidden one from the floor must not count, hence the test for visible.
            for (const auto& node : ground->children())
                if (node->name() == "Plant_hole" && static_cast<const Sprite2D&>(*node).visible &&
                    static_cast<const Sprite2D&>(*node).position == plant.global_position())
                    ++holes;
            EXPECT_EQ(holes, 1u);
        }
        EXPECT_EQ(places.size(), c.plants);  // each on a marker of its own
    }
}

// ---- Two machines ----

// Everything the set-up chose, in a comparable form.
Array playground_state(const Ground& ground, const std::vector<Ground_object*>& equipment,
                       const Node& plants) {
    // The entries are added in a fixed order, so two states are equal only if the same piece, by
    // its index, has the same place. Call it after placement: plant.active is read without a test
    // for null.
    Array state;
    const auto& decorations = *ground.get_node_as<Tile_layer>("Layer2");
    for (const Tile_coords cell : decorations.used_cells()) {
        const Tile_cell tile = decorations.get_cell(cell);
        state.push_back(Array{cell.x, cell.y, tile.source_id, tile.atlas.x, tile.atlas.y});
    }
    for (const Ground_object* piece : equipment)
        state.push_back(Array{piece->global_position(), piece->visible, piece->collision_layer});
    for (const char* name : {"Big_support", "Small_support_1", "Small_support_2"}) {
        const Sprite2D& support = sprite(ground, name);
        state.push_back(Array{support.visible, support.position, support.modulate, support.scale});
    }
    for (const auto& child : plants.children()) {
        const auto& plant = static_cast<const Plant&>(*child);
        state.push_back(Array{plant.global_position(), plant.active->name(), plant.active->scale});
    }
    return state;
}

// A game's set-up on a machine of its own: the floor from its file, the spawner's equipment from its
// scenes, placement after the modes' removals. One tick is drawn.
Array set_up_playground(uint64_t seed, const std::vector<int>& removed) {
    App_setup setup;
    // Makes the app draw into a Recording_renderer, which the cast further down depends on.
    setup.record_drawing = true;
    // The machine is gone when the function returns, so what is compared later has to be the
    // values in the returned Array, not nodes.
    Test_app machine(setup);
    App& app = machine.start();
    // Has to come before the spawner, which draws from the same generator. Equipment and placement
    // then both follow from the one seed.
    app.shared_random().seed(seed);
    auto& world = app.tree().root().emplace_child<Physics_world>("World");
    Result<Loaded_scene> floor = load().scene("level/ground");
    EXPECT_TRUE(floor.ok());
    auto& ground = static_cast<Ground&>(world.add_child(floor.value().instantiate()));
    auto& plants = world.emplace_child<Node>("Plants");
    ground.remove_markers(removed);
    std::vector<Ground_object*> equipment;
    for (const Object_spawner::Entry& entry : Object_spawner::spawn(false)) {
        std::unique_ptr<Node> made = load().scene(entry.scene).value().instantiate();
        // Toys enter the world too, but only equipment is handed to placement. The cast must come
        // before the move, which leaves made empty.
        if (auto* piece = dynamic_cast<Ground_object*>(made.get())) equipment.push_back(piece);
        world.add_child(std::move(made));
    }
    ground.assign_random_positions(equipment, plants);
    app.step();
    const auto& renderer = *dynamic_cast<Recording_renderer*>(app.renderer());
    // The floor has 30 * 19 = 570 cells, so staying under 200 drawn tiles shows that those out of
    // view are left out.
    const size_t floor_tiles =
        renderer.with_texture(std::string(art::playground::tiles::picture.path)).size();
    EXPECT_GT(floor_tiles, 0u);
    EXPECT_LT(floor_tiles, 200u);  // what the view shows, not the whole field
    return playground_state(ground, equipment, plants);
}

TEST(Placement_two_machines_test, TheSameSeedBuildsTheSamePlayground) {
    struct Case {
        const char* mode;
        std::vector<int> removed;
    };
    for (const Case& c :
         {Case{"recess", {}}, Case{"tag", {3, 10, 11, 13}}, Case{"chicken-fox-snake", {6, 4, 13}}}) {
        SCOPED_TRACE(c.mode);
        // Each call builds a whole new machine, so nothing but the seed and the removed markers is
        // shared between the compared runs.
        const Array host = set_up_playground(21, c.removed);
        EXPECT_EQ(host, set_up_playground(21, c.removed));
        // Shows that the comparison can fail at all: a state that missed the random choices would
        // be equal for both seeds.
        EXPECT_NE(host, set_up_playground(22, c.removed));
    }
}

TEST_F(Placement_test, PiecesBeyondTheMarkersStayHiddenAndInertTheSameWayEverywhere) {
    // Six pieces for three markers, on two machines.
    std::vector<Array> machines;
    for (int machine = 0; machine < 2; ++machine) {
        // A new app for each round, seeded alike. The fixture's own app is not started in this
        // test.
        Test_app other(development());
        App& app = other.start();
        app.shared_random().seed(9);
        auto& world_here = app.tree().root().emplace_child<Physics_world>("World");
        auto& ground_here = static_cast<Ground&>(world_here.add_child(
            make_ground(object_markers_layout({{1, {0, 0}}, {2, {1500, 0}}, {3, {3000, 0}}}))));
        auto& plants_here = world_here.emplace_child<Node>("Plants");
        std::vector<Ground_object*> pieces;
        for (const char* key : {"Swing", "See_saw", "Swing", "Spring_rider", "Swing", "See_saw"})
            pieces.push_back(&world_here.emplace_child<Test_piece>(key));
        ground_here.assign_random_positions(pieces, plants_here);
        app.step();

        // Three pieces are left over, yet a single halt is expected, so the shortage is reported
        // once and not for each piece.
        EXPECT_EQ(other.halts().size(), 1u);
        EXPECT_NE(other.halts().front().find(Ground::NOT_ENOUGH_POSITIONS), std::string::npos);
        std::set<Node2D*> used;
        int inert = 0;
        for (Ground_object* piece : pieces) {
            Node2D* under = marker_under(ground_here, *piece);
            // Visible means placed. With three of six pieces inert, the other three must cover
            // three different markers, which used.size() confirms below.
            if (piece->visible) {
                EXPECT_NE(under, nullptr);
                used.insert(under);
                continue;
            }
            ++inert;
            EXPECT_EQ(piece->process_mode, Process_mode::DISABLED);
            EXPECT_FALSE(piece->can_process());
            // The OR is zero only when both are zero, so one check covers layer and mask: the
            // piece neither collides nor is found by others.
            EXPECT_EQ(piece->collision_layer | piece->collision_mask, 0u);
            // The reachable area is a collision object of its own, so hiding and disabling the
            // piece is not taken as proof that the area is off too.
            const auto& area = *piece->get_node_as<Area2d>(Ground_object::REACHABLE_AREA);
            EXPECT_FALSE(area.monitoring || area.monitorable);
            EXPECT_EQ(area.collision_layer | area.collision_mask, 0u);
        }
        EXPECT_EQ(used.size(), 3u);
        EXPECT_EQ(inert, 3);
        machines.push_back(playground_state(ground_here, pieces, plants_here));
    }
    // The state holds each piece's visibility and layer by index, so both machines must have left
    // over the very same pieces, not just equally many.
    EXPECT_EQ(machines[0], machines[1]);
}

}  // namespace
