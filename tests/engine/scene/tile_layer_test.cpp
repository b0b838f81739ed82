/*
 * Fills tile layers with cells and checks what they store and what they draw. The drawing test
 * puts a layer and a camera in a small tree, draws it into a recording renderer and counts the
 * commands, one for each cell in view.
 */
#include "engine/scene/tile_layer.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/render/recording_renderer.h"
#include "engine/render/tree_drawer.h"
#include "engine/scene/camera2d.h"

namespace {

TEST(Tile_layer_test, CellsAreSetReplacedErasedAndListedRowByRow) {
    Tile_layer layer;
    layer.set_cell({5, 1}, 0, {1, 2});
    layer.set_cell({-3, 2}, 0, {0, 0});
    layer.set_cell({2, -1}, 1, {3, 0});
    layer.set_cell({-1, 1}, 0, {0, 1});
    layer.set_cell({5, 1}, 2, {4, 4});  // replaces
    EXPECT_EQ(layer.get_cell({5, 1}), (Tile_cell{2, {4, 4}}));
    EXPECT_EQ(layer.get_cell({0, 0}).source_id, -1);
    // Rows come in ascending y, and cells in a row in ascending x, whatever the order they were
    // set in.
    EXPECT_EQ(layer.used_cells(), (std::vector<Tile_coords>{{2, -1}, {-1, 1}, {5, 1}, {-3, 2}}));

    // A source of -1 empties the cell, matching what get_cell reports for one that was never set.
    layer.set_cell({2, -1}, -1, {});
    layer.erase_cell({-3, 2});
    EXPECT_EQ(layer.used_cells(), (std::vector<Tile_coords>{{-1, 1}, {5, 1}}));
    // Rounds down and not towards zero: -0.5 lies in column -1, where truncation would give 0.
    EXPECT_EQ(layer.cell_at({-0.5, 99.9}), (Tile_coords{-1, 0}));
}

TEST(Tile_layer_test, DrawsItsSheetRegionsOnlyWhereTheCameraLooks) {
    Recording_renderer renderer;
    Tree_drawer drawer;
    Node root{"root"};
    auto& world = root.emplace_child<Node2D>("world");
    auto& layer = world.emplace_child<Tile_layer>("layer");
    layer.texture = "sheet.png";
    layer.tile_size = 300;
    layer.texture_tile_size = 100;
    layer.atlas_span = 3;
    for (int y = -20; y < 20; ++y)
        for (int x = -40; x < 40; ++x)
            layer.set_cell({x, y}, 0, {3, 12});
    // At zoom 1 the view is 1920 x 1080 about (0, 0): cells -4..3 across and -2..1 down.
    world.emplace_child<Camera2D>("camera");

    auto draw = [&] {
        renderer.begin_frame({0, 0, 0, 1});
        drawer.draw(root, renderer);
        renderer.end_frame();
        // Atlas cell {3, 12} starts at 3 * 100, 12 * 100 and spans 3 * 100 = 300 texels; half a
        // texel off each side leaves 299.
        for (const Draw_command& command : renderer.commands())
            EXPECT_EQ(command.source, (Rect2{{300.5, 1200.5}, {299, 299}}));  // the tile, less its rim
        return renderer.commands().size();
    };
    EXPECT_EQ(draw(), 8u * 4u);
    const Draw_command& first = renderer.commands().front();
    EXPECT_EQ(first.dest, (Rect2{{-1200, -600}, {300, 300}}));
    // The camera puts (0, 0) at the screen's centre, (960, 540), so the cell's corner lands at
    // -1200 + 960, -600 + 540.
    EXPECT_EQ(first.transform.xform({-1200, -600}), (Vector2{-240, -60}));

    // A mirrored layer still finds its cells on the screen.
    layer.scale = {-1, 1};
    EXPECT_EQ(draw(), 8u * 4u);
    // From far away every cell shows, and no more.
    root.get_node_as<Camera2D>("world/camera")->zoom = {0.01, 0.01};
    // The view is now 192000 x 108000, far larger than the 24000 x 12000 that the cells cover.
    EXPECT_EQ(draw(), 80u * 40u);
}

}  // namespace
