/*
 * Checks how the global position, rotation and visibility of a 2D node follow from its ancestors.
 * The transform tests use bare chains of nodes without a scene tree, while the visibility tests
 * build one, because a node outside a tree does not count as visible. Visibility is worked out
 * anew from the flags on the way up, so changing an ancestor shows at once in its descendants.
 */
#include "engine/scene/node2d.h"

#include <gtest/gtest.h>

#include <numbers>
#include <vector>

#include "engine/scene/canvas_layer.h"
#include "engine/scene/scene_tree.h"

namespace {

TEST(Node2D, GlobalPositionComposesParentTransforms) {
    constexpr double quarter = std::numbers::pi / 2;
    struct Case {
        const char* name;
        Vector2 parent_position;
        double parent_rotation;
        Vector2 parent_scale;
        Vector2 child_position;
        Vector2 expected;
    };
    // A child's position is scaled, then rotated, then moved by its parent. In the last case (1,
    // 0) becomes (2, 0), the quarter turn makes it (0, 2), and the move gives (10, 2).
    const std::vector<Case> cases = {
        {"translated", {10, 5}, 0, {1, 1}, {1, 2}, {11, 7}},
        {"rotated a quarter turn", {0, 0}, quarter, {1, 1}, {1, 0}, {0, 1}},
        {"scaled unevenly", {0, 0}, 0, {2, 3}, {1, 1}, {2, 3}},
        {"scaled then rotated then moved", {10, 0}, quarter, {2, 2}, {1, 0}, {10, 2}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Node2D parent;
        parent.position = test.parent_position;
        parent.rotation = test.parent_rotation;
        parent.scale = test.parent_scale;
        Node2D& child = parent.emplace_child<Node2D>();
        child.position = test.child_position;
        Vector2 got = child.global_position();
        // A tolerance is needed because the cosine of the rounded pi / 2 is not exactly zero.
        EXPECT_NEAR(got.x, test.expected.x, 1e-12);
        EXPECT_NEAR(got.y, test.expected.y, 1e-12);
    }
}

TEST(Node2D, ThreeLevelsAndAPlainNodeBreakingTheChain) {
    Node2D top;
    top.position = {100, 0};
    top.rotation = std::numbers::pi;
    Node2D& middle = top.emplace_child<Node2D>();
    middle.position = {10, 0};
    middle.scale = {0.5, 0.5};
    Node2D& leaf = middle.emplace_child<Node2D>();
    // Halved by middle to (2, 1), moved to (12, 1), turned half around by top to (-12, -1), then
    // moved by 100 to (88, -1).
    leaf.position = {4, 2};
    Vector2 got = leaf.global_position();
    EXPECT_NEAR(got.x, 88, 1e-12);  // 100 - (10 + 2)
    EXPECT_NEAR(got.y, -1, 1e-12);
    EXPECT_NEAR(leaf.global_rotation(), std::numbers::pi, 1e-12);

    // A plain Node has no transform and ends the chain, so top's position and half turn do not
    // reach fresh.
    Node& plain = top.emplace_child<Node>();
    Node2D& fresh = plain.emplace_child<Node2D>();
    fresh.position = {3, 4};
    EXPECT_EQ(fresh.global_position(), (Vector2{3, 4}));
}

TEST(Node2D, VisibleInTreeNeedsEveryNode2DAncestorVisible) {
    SceneTree tree;
    Node2D& parent = tree.root().emplace_child<Node2D>("P");
    Node2D& child = parent.emplace_child<Node2D>("C");
    EXPECT_TRUE(child.is_visible_in_tree());
    parent.visible = false;
    EXPECT_FALSE(child.is_visible_in_tree());
    EXPECT_FALSE(parent.is_visible_in_tree());
    parent.visible = true;
    // A hidden child leaves its parent visible; hiding works only downwards.
    child.visible = false;
    EXPECT_TRUE(parent.is_visible_in_tree());
    EXPECT_FALSE(child.is_visible_in_tree());

    // Its own flag is untouched; being outside a tree is enough to make the answer false.
    Node2D outside;
    EXPECT_FALSE(outside.is_visible_in_tree());
}

TEST(Node2D, AHiddenCanvasLayerHidesWhatItHolds) {
    SceneTree tree;
    auto& layer = tree.root().emplace_child<CanvasLayer>("Layer");
    // The chained call returns the inner node, so label is two levels below the layer and the
    // search has to go past its direct parent.
    Node2D& label = layer.emplace_child<Node2D>("Label").emplace_child<Node2D>("Text");
    EXPECT_TRUE(label.is_visible_in_tree());
    layer.visible = false;
    EXPECT_FALSE(label.is_visible_in_tree());
}

}  // namespace
