/*
 * Checks what a scene tree turns into when drawn: which commands are issued, in what order, and
 * with what colour, position and clip. Each test builds nodes under a shared root, has the drawer
 * walk the tree into a recording renderer, and inspects the recorded commands instead of pixels.
 * Nodes that draw their own name make order and placement readable. Redrawing after a change to
 * the tree starts a fresh list, so a test can alter a node and look again.
 */
#include "engine/render/tree_drawer.h"

#include <gtest/gtest.h>

#include <numbers>
#include <string>
#include <vector>

#include "engine/render/recording_renderer.h"
#include "engine/scene/animated_sprite2d.h"
#include "engine/scene/camera2d.h"
#include "engine/scene/canvas.h"
#include "engine/scene/canvas_layer.h"
#include "engine/scene/drawables2d.h"
#include "engine/scene/sprite2d.h"
#include "engine/scene/sub_viewport.h"
#include "generated_textures.h"

namespace {

void expect_near(Vector2 got, Vector2 expected) {
    EXPECT_NEAR(got.x, expected.x, 1e-9);
    EXPECT_NEAR(got.y, expected.y, 1e-9);
}

// Draws its name at its origin, so that tests can tell what was drawn where.
class Marker : public Node2D {
  public:
    explicit Marker(std::string name) : Node2D(std::move(name)) {}
    // The text starts at the local origin, so the first corner of its command is where the node's
    // origin lands on screen.
    void draw(Canvas& canvas) const override { canvas.draw_text("DejaVuSans", 10, name(), {0, 0}); }
};

// GoogleTest builds this fixture anew for each test, so no nodes or recorded commands carry over
// between tests.
class Tree_drawer_test : public ::testing::Test {
  protected:
    Recording_renderer renderer{generated_textures({{"sheet.png", {200, 100}}})};
    Node root{"root"};
    Tree_drawer drawer;

    // The result refers to the renderer's own list, which the next frame replaces; take what is
    // needed before drawing again.
    const std::vector<Draw_command>& draw() {
        renderer.begin_frame({0, 0, 0, 1});
        drawer.draw(root, renderer);
        renderer.end_frame();
        return renderer.commands();
    }
    // Names come in drawing order. A command that carries no text would contribute an empty
    // string.
    std::vector<std::string> drawn_names() {
        std::vector<std::string> names;
        for (const Draw_command& command : draw())
            names.push_back(command.text);
        return names;
    }
    // Redraws the tree, then expects exactly one command with this text. If there is none, the
    // test is marked failed and a static blank command is returned, so the caller's reference
    // stays valid and the remaining checks can run.
    const Draw_command& only(const std::string& text) {
        draw();
        auto found = renderer.with_text(text);
        EXPECT_EQ(found.size(), 1u) << text;
        static const Draw_command none;
        return found.empty() ? none : *found[0];
    }
};

// An item's colour is the product of the modulate values from its ancestors and itself, times its
// own self_modulate. With three opacities of 0.5 the child is drawn at 0.5 * 0.5 * 0.5 = 0.125,
// while the parent stays at 0.5.
TEST_F(Tree_drawer_test, TintAndOpacityPassDownModulateButNotSelfModulate) {
    struct Case {
        const char* name;
        Color parent_modulate, parent_self, child_modulate, child_self;
        Color parent_drawn, child_drawn;
    };
    const Color white{1, 1, 1, 1};
    const std::vector<Case> cases = {
        {"untinted", white, white, white, white, white, white},
        {"parent tint multiplies down",
         {1, 0.5, 0, 1},
         white,
         {0.5, 1, 1, 1},
         white,
         {1, 0.5, 0, 1},
         {0.5, 0.5, 0, 1}},
        {"self tint stays on the parent", white, {0, 1, 0, 1}, white, white, {0, 1, 0, 1}, white},
        {"opacities multiply",
         {1, 1, 1, 0.5},
         white,
         {1, 1, 1, 0.5},
         {1, 1, 1, 0.5},
         {1, 1, 1, 0.5},
         {1, 1, 1, 0.125}},
        {"self tint on the child after the inherited one",
         {0.5, 0.5, 0.5, 1},
         white,
         white,
         {0, 1, 1, 0.5},
         {0.5, 0.5, 0.5, 1},
         {0, 0.5, 0.5, 0.5}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        auto& parent = root.emplace_child<Marker>("parent");
        parent.modulate = test.parent_modulate;
        parent.self_modulate = test.parent_self;
        auto& child = parent.emplace_child<Marker>("child");
        child.modulate = test.child_modulate;
        child.self_modulate = test.child_self;
        EXPECT_EQ(only("parent").color, test.parent_drawn);
        EXPECT_EQ(only("child").color, test.child_drawn);
        // Clears the tree for the next case; a leftover pair would make the lookup by name find
        // two commands.
        root.remove_child(parent);
    }
}

TEST_F(Tree_drawer_test, HiddenItemsAndTheirChildrenAreNotDrawnAndAPlainNodeStartsAfresh) {
    auto& shown = root.emplace_child<Marker>("shown");
    shown.modulate = {1, 0, 0, 1};
    shown.position = {100, 0};
    auto& hidden = shown.emplace_child<Marker>("hidden");
    hidden.visible = false;
    hidden.emplace_child<Marker>("under hidden");
    // A node that is not a canvas item breaks the chain: what lies below it inherits neither
    // position nor tint. The marker under it lands at (5, 5) in white, not at (105, 5) in red.
    auto& plain = shown.emplace_child<Node>("plain");
    auto& fresh = plain.emplace_child<Marker>("fresh");
    fresh.position = {5, 5};
    EXPECT_EQ(drawn_names(), (std::vector<std::string>{"shown", "fresh"}));
    EXPECT_EQ(only("fresh").color, (Color{1, 1, 1, 1}));
    expect_near(only("fresh").corners()[0], {5, 5});
}

TEST_F(Tree_drawer_test, ZIndexOrdersAcrossTheTreeRelativeOrAbsolute) {
    auto& a = root.emplace_child<Marker>("a");
    a.z_index = 2;
    auto& a_child = a.emplace_child<Marker>("a child");  // 2 + 0
    (void)a_child;
    auto& a_absolute = a.emplace_child<Marker>("a absolute");
    // Counted on its own, this item has z 1; relative to its parent it would be 2 + 1 = 3 and be
    // drawn after it.
    a_absolute.z_as_relative = false;
    a_absolute.z_index = 1;
    auto& b = root.emplace_child<Marker>("b");
    b.z_index = 1;
    auto& c = root.emplace_child<Marker>("c");
    c.z_index = -1;
    auto& d = root.emplace_child<Marker>("d");
    d.z_index = 100000;  // clamped, still last
    // Equal z falls back to tree order: the absolute child and b both have 1, and the child comes
    // earlier in the tree.
    EXPECT_EQ(drawn_names(), (std::vector<std::string>{"c", "a absolute", "b", "a", "a child", "d"}));
    EXPECT_EQ(only("d").z, CanvasItem::Z_MAX);
    EXPECT_EQ(only("a child").z, 2);
}

TEST_F(Tree_drawer_test, ChildrenDrawnAfterTheirParentUnlessBehindIt) {
    auto& parent = root.emplace_child<Marker>("parent");
    parent.emplace_child<Marker>("front");
    auto& behind = parent.emplace_child<Marker>("behind");
    // The flag moves the whole subtree: this item and its child are both drawn before the parent,
    // in their usual order.
    behind.show_behind_parent = true;
    behind.emplace_child<Marker>("behind child");
    root.emplace_child<Marker>("sibling");
    EXPECT_EQ(drawn_names(),
              (std::vector<std::string>{"behind", "behind child", "parent", "front", "sibling"}));
}

TEST_F(Tree_drawer_test, YSortOrdersChildrenByGlobalYWithNestedGroupsInterleaved) {
    auto& world = root.emplace_child<Marker>("world");
    // The children are ordered by their global y, smaller first, so things lower on the screen
    // cover those above them.
    world.y_sort_enabled = true;
    auto add = [](Node& parent, const char* name, double y) -> Marker& {
        auto& marker = parent.emplace_child<Marker>(name);
        marker.position = {0, y};
        return marker;
    };
    add(world, "low", 300);
    add(world, "high", 100).emplace_child<Marker>("high's hat");  // a subtree moves as one
    auto& group = add(world, "group", 0);
    // A sorted group inside a sorted parent does not stay in one block. Its children join the
    // outer order by their own y: 0, 100, 200, 300, 300, 400.
    group.y_sort_enabled = true;
    add(group, "in group at 200", 200);
    add(group, "in group at 400", 400);
    // The same y as "low", which was added earlier and therefore stays first.
    add(world, "tie first", 300);
    EXPECT_EQ(drawn_names(),
              (std::vector<std::string>{"world", "group", "high", "high's hat", "in group at 200", "low",
                                        "tie first", "in group at 400"}));
}

TEST_F(Tree_drawer_test, SpritesDrawTheirRegionCentredMirroredAndTurned) {
    auto& sprite = root.emplace_child<Sprite2D>("sprite");
    sprite.texture = "sheet.png";
    sprite.hframes = 2;
    sprite.frame = 1;
    sprite.position = {500, 400};
    sprite.scale = {-2, 1};  // mirrored by its scale
    sprite.flip_v = true;
    sprite.self_modulate = {1, 0, 0, 0.5};
    draw();
    auto drawn = renderer.with_texture("sheet.png");
    ASSERT_EQ(drawn.size(), 1u);
    const Draw_command& command = *drawn[0];
    // Two frames across a 200 px sheet are 100 px each, so frame 1 starts at x 100.
    EXPECT_EQ(command.source, (Rect2{{100, 0}, {100, 100}}));
    EXPECT_EQ(command.dest, (Rect2{{-50, -50}, {100, 100}}));
    EXPECT_TRUE(command.flip_v);
    // Mirroring by a negative scale lives in the transform. Setting the flag as well would mirror
    // the picture twice and cancel it out.
    EXPECT_FALSE(command.flip_h);
    EXPECT_EQ(command.color, (Color{1, 0, 0, 0.5}));
    const auto corners = command.corners();
    // Local x -50 times scale -2 is +100, hence 500 + 100 = 600; y is 400 - 50 = 350.
    expect_near(corners[0], {600, 350});  // the local top-left lands on the right
    expect_near(corners[2], {400, 450});

    sprite.scale = {1, 1};
    sprite.rotation = std::numbers::pi / 2;
    // Uncentred, the picture's top-left is the node's origin, so that corner stays at (500, 400)
    // through the turn.
    sprite.centered = false;
    sprite.flip_h = true;
    draw();
    const Draw_command& turned = *renderer.with_texture("sheet.png").at(0);
    EXPECT_TRUE(turned.flip_h);
    expect_near(turned.corners()[0], {500, 400});
    expect_near(turned.corners()[1], {500, 500});  // the top edge now points down
    // With y pointing down, a quarter turn takes local (100, 100) to (-100, 100), which added to
    // the position gives (400, 500).
    expect_near(turned.corners()[2], {400, 500});
}

TEST_F(Tree_drawer_test, AnimatedSpritesDrawTheirCurrentFrameAndTextsCanCentre) {
    auto frames = std::make_shared<Sprite_frames>();
    frames->texture = "sheet.png";
    frames->add_animation("walk");
    frames->add_frame("walk", {{0, 0}, {40, 60}});
    frames->add_frame("walk", {{40, 0}, {40, 60}});
    auto& walker = root.emplace_child<AnimatedSprite2D>("walker");
    walker.sprite_frames = frames;
    walker.set_animation("walk");
    walker.set_frame(1);
    walker.flip_h = true;
    walker.offset = {0, -30};
    auto& title = root.emplace_child<Text2D>("title");
    title.text = "GO";
    title.font_size = 40;
    title.centered = true;
    draw();
    const Draw_command& sprite = *renderer.with_texture("sheet.png").at(0);
    EXPECT_EQ(sprite.source, (Rect2{{40, 0}, {40, 60}}));
    // Centring a 40x60 frame starts it at (-20, -30); the offset then lifts it by another 30 to
    // -60.
    EXPECT_EQ(sprite.dest, (Rect2{{-20, -60}, {40, 60}}));
    EXPECT_TRUE(sprite.flip_h);
    const Draw_command& text = *renderer.with_text("GO").at(0);
    EXPECT_EQ(text.font_size, 40);
    EXPECT_EQ(text.dest.size, renderer.text_size(Text2D::DEFAULT_FONT, 40, "GO"));
    // Centred text begins half its measured size to the left of and above the origin, so the
    // expectation follows the font's measurement.
    expect_near(text.dest.position, text.dest.size / -2.0);
}

// Three ways to have nothing to show: a texture that cannot be found, a region left without a
// size, and no texture at all. None may issue a command.
TEST_F(Tree_drawer_test, MissingTexturesAndEmptyRegionsDrawNothing) {
    auto& missing = root.emplace_child<Sprite2D>("missing");
    missing.texture = "nowhere.png";
    auto& empty = root.emplace_child<Sprite2D>("empty");
    empty.texture = "sheet.png";
    empty.region_enabled = true;
    auto& none = root.emplace_child<Sprite2D>("none");
    (void)none;
    EXPECT_TRUE(draw().empty());
}

TEST_F(Tree_drawer_test, ShapesKeepTheirPointsWidthAndColour) {
    auto& line = root.emplace_child<Line2D>("line");
    line.points = {{0, 0}, {10, 0}, {10, 10}};
    line.width = 4;
    line.closed = true;
    line.default_color = {0, 0, 1, 1};
    // The tint multiplies the line's own colour, so opaque blue is recorded with opacity 0.5.
    line.modulate = {1, 1, 1, 0.5};
    auto& polygon = root.emplace_child<Polygon2D>("polygon");
    polygon.polygon = {{0, 0}, {5, 0}, {0, 5}};
    polygon.color = {0, 1, 0, 1};
    // One point makes no segment, so this line issues nothing and the count below stays at two.
    root.emplace_child<Line2D>("one point").points = {{1, 1}};
    draw();
    ASSERT_EQ(renderer.commands().size(), 2u);
    const Draw_command& drawn_line = renderer.commands()[0];
    EXPECT_EQ(drawn_line.kind, Draw_kind::POLYLINE);
    EXPECT_EQ(drawn_line.points, line.points);
    EXPECT_EQ(drawn_line.width, 4);
    EXPECT_TRUE(drawn_line.closed);
    EXPECT_EQ(drawn_line.color, (Color{0, 0, 1, 0.5}));
    EXPECT_EQ(renderer.commands()[1].kind, Draw_kind::POLYGON);
    EXPECT_EQ(renderer.commands()[1].color, (Color{0, 1, 0, 1}));
}

TEST_F(Tree_drawer_test, CameraZoomOffsetAndLimitsPlaceTheWorld) {
    auto& world = root.emplace_child<Node2D>("world");
    auto& thing = world.emplace_child<Marker>("thing");
    thing.position = {1000, 500};
    // The camera itself stays at its parent's origin, so the view is expected to follow the
    // parent's position.
    auto& holder = world.emplace_child<Node2D>("holder");
    holder.position = {1000, 500};
    auto& camera = holder.emplace_child<Camera2D>("camera");
    camera.zoom = {0.5, 0.5};
    expect_near(only("thing").corners()[0], {960, 540});  // what the camera looks at is in the middle

    camera.offset = {100, 0};
    // The view now centres on x 1100, and (1000 - 1100) * 0.5 = -50 from the middle at 960.
    expect_near(only("thing").corners()[0], {910, 540});  // 100 world px at half size

    camera.offset = {};
    camera.limit_left = 0;  // the view is 3840 wide: it cannot centre on 1000
    // Half the view is 1920 world px, so the limit at 0 pushes its centre from 1000 to 1920: 960 +
    // (1000 - 1920) * 0.5 = 500.
    expect_near(only("thing").corners()[0], {500, 540});

    // With no enabled camera left, world coordinates are screen coordinates.
    camera.enabled = false;
    expect_near(only("thing").corners()[0], {1000, 500});
}

TEST_F(Tree_drawer_test, CanvasLayersStackByLayerWithTheirOwnTransform) {
    auto& world = root.emplace_child<Node2D>("world");
    world.emplace_child<Marker>("world thing").position = {100, 100};
    // Looking 1000 px right of the screen's middle shifts the world left by 1000, which tells
    // apart the layers that follow the camera from those that do not.
    world.emplace_child<Camera2D>("camera").position = {960 + 1000, 540};
    auto& hud = world.emplace_child<CanvasLayer>("hud");
    hud.layer = 2;
    hud.offset = {10, 20};
    hud.emplace_child<Marker>("hud thing");
    auto& below = root.emplace_child<CanvasLayer>("below");
    below.layer = -1;
    below.emplace_child<Marker>("background");
    auto& labels = root.emplace_child<CanvasLayer>("labels");
    // A following layer is moved by the camera like the world: 100 - 1000 = -900. The hud does not
    // follow and stays at its own offset.
    labels.follow_viewport_enabled = true;
    labels.emplace_child<Marker>("label").position = {100, 100};
    world.visible = false;  // a layer shows whatever its ancestors do

    // The order follows the layer number, not the tree: "hud" precedes "below" and "labels" in the
    // tree but is drawn last.
    EXPECT_EQ(drawn_names(), (std::vector<std::string>{"background", "label", "hud thing"}));
    expect_near(only("hud thing").corners()[0], {10, 20});
    expect_near(only("label").corners()[0], {-900, 100});
    EXPECT_EQ(only("hud thing").layer, 2);

    world.visible = true;
    hud.visible = false;
    // The two switches are separate: hiding the world left its layer on screen, and hiding the
    // layer leaves the world's own items there.
    EXPECT_EQ(drawn_names(), (std::vector<std::string>{"background", "world thing", "label"}));
    expect_near(only("world thing").corners()[0], {-900, 100});
}

TEST_F(Tree_drawer_test, TwoSubViewportsShareOneWorldThroughTwoCameras) {
    auto& left = root.emplace_child<SubViewport>("left");
    left.size = {960, 1080};
    auto& right = root.emplace_child<SubViewport>("right");
    right.size = {960, 1080};
    right.position = {960, 0};
    // The right view is given no world nodes of its own, so it shows the left one's children a
    // second time.
    right.share_world_of(&left);

    auto& world = left.emplace_child<Node2D>("world");
    world.emplace_child<Marker>("thing").position = {5000, 1000};
    auto& first = world.emplace_child<Camera2D>("first");
    first.position = {5000, 1000};
    auto& second = world.emplace_child<Camera2D>("second");
    second.position = {5100, 1000};
    second.zoom = {2, 2};
    second.set_custom_viewport(&right);
    left.emplace_child<CanvasLayer>("hud1").emplace_child<Marker>("hud1 thing");
    right.emplace_child<CanvasLayer>("hud2").emplace_child<Marker>("hud2 thing");

    // Both cameras live under the left view, so the lookup must honour the custom viewport and not
    // just the nearest one above in the tree.
    EXPECT_EQ(Tree_drawer::camera_of(&left, root), &first);
    EXPECT_EQ(Tree_drawer::camera_of(&right, root), &second);
    draw();
    auto things = renderer.with_text("thing");
    ASSERT_EQ(things.size(), 2u);
    // The first camera looks straight at the marker, so it lands in the middle of a 960x1080 view.
    expect_near(things[0]->corners()[0], {480, 540});
    EXPECT_EQ(things[0]->clip, (Rect2{{0, 0}, {960, 1080}}));
    // The second camera looks 100 px to the right of it at zoom 2, which puts it 200 px left of
    // that view's middle; the view itself starts at 960.
    expect_near(things[1]->corners()[0], {960 + 480 - 200, 540});
    // Each copy is cut to its own half, so one view's world cannot spill into the other.
    EXPECT_EQ(things[1]->clip, (Rect2{{960, 0}, {960, 1080}}));
    // Layers are not shared along with the world: each hud appears once, placed from the corner of
    // its own view.
    expect_near(only("hud1 thing").corners()[0], {0, 0});
    expect_near(only("hud2 thing").corners()[0], {960, 0});

    // Once the shared world is gone, the right view shows its own (empty) world.
    root.remove_child(left);
    EXPECT_EQ(drawn_names(), (std::vector<std::string>{"hud2 thing"}));
}

TEST_F(Tree_drawer_test, ViewportsShowingEachOtherStopAtABoundedDepth) {
    auto& a = root.emplace_child<SubViewport>("a");
    auto& b = a.emplace_child<SubViewport>("b");
    b.share_world_of(&a);  // a world holding a view of itself
    a.emplace_child<Marker>("in a");
    // Without a limit on nesting this drawing would never end. The bounds accept any small depth,
    // so the limit can change without breaking the test.
    const size_t drawn = draw().size();
    EXPECT_GT(drawn, 0u);
    EXPECT_LT(drawn, 20u);
}

}  // namespace
