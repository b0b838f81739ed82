#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/canvas_layer.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/sprite2d.h"
#include "engine/scene/sub_viewport.h"
#include "engine/scene/tile_layer.h"
#include "engine/ui/control.h"
#include "games/test_mode.h"
#include "ground_objects/ground_object.h"
#include "level/ground.h"
#include "level/plant.h"
#include "level/playground.h"
#include "level/playground_splitscreen.h"
#include "level/school.h"
#include "pimlet/control/control_kind.h"
#include "pimlet/pimlet.h"
#include "teacher/teacher.h"
#include "ui/camera.h"
#include "ui/hud.h"
#include "ui/start_counter.h"
#include "utils/load.h"

namespace {

Variant placed(const Node2D& node) {
    return Array{node.name(), node.visible, node.global_position(), node.scale, node.modulate};
}

// All that the shared draws shape: the decoration, the spawn list with its places, the supports, the
// plants with their variants, the pimlets' names and looks, and the objects' snapshots as built.
Array playground_description(const Test_game& game) {
    const Playground& playground = *game.playground;
    Array tiles;
    if (auto* layer = playground.ground->get_node_as<Tile_layer>("Layer2")) {
        for (Tile_coords cell : layer->used_cells()) {
            const Tile_cell tile = layer->get_cell(cell);
            tiles.push_back(Array{cell.x, cell.y, tile.source_id, tile.atlas.x, tile.atlas.y});
        }
    }
    Array objects;
    // The equipment never moves; the toys' places are in their snapshots as built.
    for (const auto& child : playground.objects->children()) {
        if (auto* equipment = dynamic_cast<const Ground_object*>(child.get()))
            objects.push_back(placed(*equipment));
    }
    Array supports;
    for (const char* name : {"Big_support", "Small_support_1", "Small_support_2"}) {
        if (auto* support = playground.ground->get_node_as<Sprite2D>(name))
            supports.push_back(placed(*support));
    }
    Array plants;
    for (const auto& child : playground.plants->children()) {
        const auto& plant = static_cast<const Plant&>(*child);
        plants.push_back(Array{placed(plant), plant.active ? placed(*plant.active) : Variant()});
    }
    return {tiles, objects, supports, plants, game.built_state};
}

}  // namespace

TEST(Playground, EveryMachineBuildsTheSamePlaygroundFromTheSharedSeed) {
    // Two machines of one game: their own generators differ, the game's seed is one.
    Net_harness net(2);
    std::vector<Test_game*> games = start_online_test_game(net);
    ASSERT_EQ(games.size(), 2u);
    const Array host = net.on(0, [&] { return playground_description(*games[0]); });
    const Array guest = net.on(1, [&] { return playground_description(*games[1]); });
    EXPECT_FALSE(host[0].as_array().empty());                    // the floor is decorated
    EXPECT_GE(host[1].as_array().size(), 4u);                    // four pieces of equipment at least
    EXPECT_TRUE(host[2].as_array()[0].as_array()[1].as_bool());  // the big support is shown
    EXPECT_EQ(host[0], guest[0]);
    EXPECT_EQ(host[1], guest[1]);
    EXPECT_EQ(host[2], guest[2]);
    EXPECT_EQ(host[3], guest[3]);
    EXPECT_EQ(host[4], guest[4]);
    EXPECT_EQ(net.on(0, [&] { return games[0]->playground->nb_object_types; }),
              net.on(1, [&] { return games[1]->playground->nb_object_types; }));
}

TEST(Playground, SplitScreenSharesOneWorldBetweenTwoViews) {
    Test_app app;
    app.start();
    Test_game* game = start_splitscreen_test_game(app.app());
    ASSERT_NE(game, nullptr);
    auto* split = dynamic_cast<Playground_splitscreen*>(game->playground);
    ASSERT_NE(split, nullptr);
    EXPECT_EQ(split->playground, split->world);
    for (Node* moved : std::vector<Node*>{split->ground, split->school, split->pimlet_list, split->teacher,
                                          split->objects, split->plants, split->scenery, split->canvas_layer})
        EXPECT_EQ(moved->parent(), split->world) << moved->name();
    EXPECT_EQ(split->start_counter->parent(), split->get_node("CanvasLayer"));
    EXPECT_EQ(split->view2->world_source(), split->view1);
    // Each player sees through a view of his own, with a display of his own.
    ASSERT_EQ(split->players.size(), 2u);
    EXPECT_EQ(split->players[0]->peer_id, 1);
    EXPECT_EQ(split->players[1]->peer_id, 2);
    EXPECT_EQ(split->huds[0]->pimlet, split->players[0]);
    EXPECT_EQ(split->huds[1]->pimlet, split->players[1]);
    EXPECT_NE(dynamic_cast<Hud_splitscreen*>(split->huds[0]), nullptr);
    EXPECT_EQ(split->cameras[0], split->players[0]->camera);
    EXPECT_EQ(split->cameras[1], split->players[1]->camera);
    EXPECT_EQ(split->default_zoom, Playground_splitscreen::SPLIT_ZOOM);

    // At the end only the views of pimlets no longer driven by their players zoom out.
    EXPECT_EQ(split->cameras[0]->zoom(), Playground_splitscreen::SPLIT_ZOOM);
    split->players[1]->update_control(make_control(Control_kind::INERT));
    split->zoom_out(0.5);
    EXPECT_EQ(split->cameras[0]->zoom(), Playground_splitscreen::SPLIT_ZOOM);
    EXPECT_DOUBLE_EQ(split->cameras[1]->zoom(),
                     (Playground_splitscreen::SPLIT_ZOOM + Playground::START_ZOOM) / 2);
}

TEST(Playground, SplitScreenSplitsDuringTheSecondHalfOfTheZoom) {
    Test_app app;
    app.start();
    std::unique_ptr<Node> built = load().instance(Playground_splitscreen::SCENE);
    auto& split = static_cast<Playground_splitscreen&>(app.app().tree().root().add_child(std::move(built)));
    struct Step {
        double ratio;
        double width;
        bool separator_shown;
    };
    const std::vector<Step> steps = {{0, 1920, false},   {0.5, 1920, false}, {0.6, 1728, true},
                                     {0.75, 1440, true}, {0.999, 962, true}, {1, 960, true}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.ratio);
        split.zoom_in(step.ratio);
        EXPECT_EQ(split.first_view_width(), step.width);
        EXPECT_EQ(split.separator->position.x, step.width);
        EXPECT_EQ(split.separator->visible, step.separator_shown);
    }
    split.zoom_in(0.7);
    split.finalize_separation();
    EXPECT_EQ(split.first_view_width(), 960);
    // Once split, the zoom no longer moves the views.
    split.zoom_in(0.6);
    EXPECT_EQ(split.first_view_width(), 960);
    EXPECT_EQ(split.separator->position.x, 960);
    EXPECT_EQ(split.view2->size.x, 960);
}
