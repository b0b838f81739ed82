/*
 * Drives scene nodes through their text-keyed interface: properties by name, single components by
 * colon-separated path, and methods by name. Tables of cases pair a value with whether the set is
 * accepted and what the node holds afterwards, and each case gets fresh nodes, so no earlier set
 * can leak into it. A further test lets an AnimationPlayer write through the same kind of path and
 * checks the components that its tracks do not name.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/animated_sprite2d.h"
#include "engine/scene/animation.h"
#include "engine/scene/animation_player.h"
#include "engine/scene/node2d.h"
#include "engine/scene/sprite2d.h"

namespace {

// The nodes are plain members that belong to no tree. The animated one gets a "walk" animation of
// two 8 x 8 frames, so frame 1 is its last valid index and "run" is a name it does not have.
struct Nodes {
    Node2D node2d{"Body"};
    Sprite2D sprite{"Sprite"};
    AnimatedSprite2D animated{"Animated"};
    AnimationPlayer player;

    Nodes() {
        auto frames = std::make_shared<Sprite_frames>();
        frames->add_animation("walk");
        frames->add_frame("walk", {{0, 0}, {8, 8}});
        frames->add_frame("walk", {{8, 0}, {8, 8}});
        animated.sprite_frames = frames;
    }
};

TEST(Properties, SetAndGetByName) {
    struct Case {
        const char* what;
        int which;  // 0 Node2D, 1 Sprite2D, 2 AnimatedSprite2D, 3 AnimationPlayer
        const char* name;
        Variant value;
        bool accepted;
        Variant read_back;  // after the set; null: the value read before
    };
    // The one conversion accepted here is from int to real: rotation given 2 reads back 2.0. The
    // reverse is refused even for a whole number such as 3.0, and so is 1 << 40, which does not
    // fit the int behind z_index.
    const std::vector<Case> cases = {
        {"vector", 0, "position", Vector2{3, 4}, true, Vector2{3, 4}},
        {"int into a real", 0, "rotation", 2, true, 2.0},
        {"text into a real", 0, "rotation", "2", false, {}},
        {"scale", 0, "scale", Vector2{2, 2}, true, Vector2{2, 2}},
        {"bool", 0, "visible", false, true, false},
        {"int into a bool", 0, "visible", 0, false, {}},
        {"colour", 0, "modulate", Color{1, 0, 0, 0.5}, true, Color{1, 0, 0, 0.5}},
        {"vector into a colour", 0, "modulate", Vector2{1, 0}, false, {}},
        {"int", 0, "z_index", 3, true, 3},
        {"real into an int", 0, "z_index", 3.0, false, {}},
        {"int beyond int", 0, "z_index", int64_t{1} << 40, false, {}},
        {"read-only name", 0, "name", "Other", false, "Body"},
        {"unknown", 0, "nope", 1, false, {}},
        {"own property", 1, "region_rect", Rect2{{1, 2}, {3, 4}}, true, Rect2{{1, 2}, {3, 4}}},
        {"base property", 1, "position", Vector2{5, 6}, true, Vector2{5, 6}},
        {"texture path", 1, "texture", "res/sheet.png", true, "res/sheet.png"},
        {"frame outside the grid", 1, "frame", 1, false, 0},
        {"empty grid", 1, "hframes", 0, false, 1},
        {"flip", 1, "flip_h", true, true, true},
        {"known animation", 2, "animation", "walk", true, "walk"},
        {"unknown animation", 2, "animation", "run", false, {}},
        {"frame", 2, "frame", 1, true, 1},
        {"player speed", 3, "speed_scale", 0.5, true, 0.5},
        {"player base", 3, "name", "x", false, "AnimationPlayer"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        Nodes nodes;
        // Gives the refused "run" case a current animation to keep, and the frame case an
        // animation with two frames to index.
        nodes.animated.set_animation("walk");
        // The list must keep the order of the numbers used in Case::which, since operator[]
        // neither checks the index nor knows the types.
        Node* node =
            std::vector<Node*>{&nodes.node2d, &nodes.sprite, &nodes.animated, &nodes.player}[test.which];
        // Read before the set, because a refused set must leave the old value in place; cases with
        // a null read_back compare against this.
        const Variant before = node->get_property(test.name);
        EXPECT_EQ(node->set_property(test.name, test.value), test.accepted);
        EXPECT_EQ(node->get_property(test.name), test.read_back.is_null() ? before : test.read_back);
    }
}

// Null is the answer for a name a node does not have, and the empty name counts as one of those.
TEST(Properties, UnknownNamesReadNull) {
    Nodes nodes;
    for (Node* node : std::vector<Node*>{&nodes.node2d, &nodes.sprite, &nodes.animated, &nodes.player}) {
        EXPECT_TRUE(node->get_property("nope").is_null());
        EXPECT_TRUE(node->get_property("").is_null());
    }
    // Each class answers only for its own names.
    EXPECT_TRUE(nodes.node2d.get_property("region_rect").is_null());
    // The player has no position, although it does answer to "name", as the last case of the table
    // above shows.
    EXPECT_TRUE(nodes.player.get_property("position").is_null());
}

// A path is a property name followed by one or more component names, and a set must change that
// component and leave its neighbours: position:y given 9 turns {1, 2} into {1, 9}. All three
// properties are compared in each case, so a refused path is also shown to have changed nothing.
TEST(Properties, ComponentsOfAProperty) {
    struct Case {
        const char* path;
        Variant value;
        bool accepted;
        Vector2 position;
        Color modulate;
        Rect2 region;
    };
    const Vector2 p{1, 2};
    const Color m{0.1, 0.2, 0.3, 0.4};
    const Rect2 r{{5, 6}, {7, 8}};
    // Paths may go two components deep, as region_rect:position:y does. They may not go past a
    // number (position:x:y) or into a bool (visible:x), and the value must suit the component: a
    // size takes a vector, not 3.
    const std::vector<Case> cases = {
        {"position:y", 9, true, {1, 9}, m, r},
        {"position:x", 2.5, true, {2.5, 2}, m, r},
        {"modulate:a", 1, true, p, {0.1, 0.2, 0.3, 1}, r},
        {"modulate:g", 0.0, true, p, {0.1, 0, 0.3, 0.4}, r},
        {"region_rect:size", Vector2{1, 1}, true, p, m, {{5, 6}, {1, 1}}},
        {"region_rect:position:y", 0, true, p, m, {{5, 0}, {7, 8}}},
        {"position:z", 1, false, p, m, r},
        {"position:x", "1", false, p, m, r},
        {"region_rect:size", 3, false, p, m, r},
        {"visible:x", 1, false, p, m, r},
        {"nope:x", 1, false, p, m, r},
        {"position:x:y", 1, false, p, m, r},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.path);
        Sprite2D sprite;
        sprite.position = p;
        sprite.modulate = m;
        sprite.region_rect = r;
        EXPECT_EQ(set_indexed_property(sprite, test.path, test.value), test.accepted);
        EXPECT_EQ(sprite.position, test.position);
        EXPECT_EQ(sprite.modulate, test.modulate);
        EXPECT_EQ(sprite.region_rect, test.region);
    }
    // A fresh sprite, so modulate still has its default, whose alpha reads 1.0; the region's y
    // comes from r.
    Sprite2D sprite;
    sprite.region_rect = r;
    EXPECT_EQ(get_indexed_property(sprite, "region_rect:position:y"), Variant(6.0));
    EXPECT_EQ(get_indexed_property(sprite, "modulate:a"), Variant(1.0));
    EXPECT_TRUE(get_indexed_property(sprite, "modulate:q").is_null());
}

// The player and the sprite are siblings under Root, and the tracks call the target "Sprite", so
// the path is resolved from the player's parent and not from the player itself.
TEST(Properties, PlayerAnimatesOneComponentAndLeavesTheOthers) {
    Node2D root("Root");
    Sprite2D& sprite = root.emplace_child<Sprite2D>("Sprite");
    sprite.modulate = {0.2, 0.4, 0.6, 1};
    sprite.position = {7, 0};
    AnimationPlayer& player = root.emplace_child<AnimationPlayer>();
    auto fade = std::make_shared<Animation>();
    const int alpha = fade->add_track(Animation::Track_type::VALUE, "Sprite:modulate:a");
    fade->track_insert_key(alpha, 0, 1.0);
    fade->track_insert_key(alpha, 1, 0.0);
    const int y = fade->add_track(Animation::Track_type::VALUE, "Sprite:position:y");
    fade->track_insert_key(y, 0, 0.0);
    fade->track_insert_key(y, 1, 40.0);
    // The empty first argument is the library name; play then finds the animation as plain "fade".
    ASSERT_TRUE(player.add_animation("", "fade", fade));
    ASSERT_TRUE(player.play("fade"));
    // A quarter of the way between the keys, alpha is 1 - 0.25 = 0.75 and y is 40 * 0.25 = 10. The
    // red, green, blue and x set above must come through unchanged.
    player.advance(0.25);
    EXPECT_EQ(sprite.modulate, (Color{0.2, 0.4, 0.6, 0.75}));
    EXPECT_EQ(sprite.position, (Vector2{7, 10}));
}

// call_method returns whether the call was carried out. An unknown name, an argument too many, or
// an animation that play cannot find gives false, and the refused show must also leave the node
// hidden.
TEST(Properties, MethodsByName) {
    Nodes nodes;
    EXPECT_TRUE(nodes.node2d.call_method("hide", {}));
    EXPECT_FALSE(nodes.node2d.visible);
    EXPECT_FALSE(nodes.node2d.call_method("show", {1}));  // no such arguments
    EXPECT_FALSE(nodes.node2d.visible);
    EXPECT_TRUE(nodes.node2d.call_method("show", {}));
    EXPECT_TRUE(nodes.node2d.visible);
    EXPECT_FALSE(nodes.node2d.call_method("nope", {}));
    EXPECT_FALSE(nodes.sprite.call_method("play", {}));  // a plain sprite does not play

    EXPECT_TRUE(nodes.animated.call_method("play", {"walk"}));
    EXPECT_TRUE(nodes.animated.is_playing());
    EXPECT_TRUE(nodes.animated.call_method("pause", {}));
    EXPECT_FALSE(nodes.animated.is_playing());
    EXPECT_FALSE(nodes.animated.call_method("play", {"run"}));
    EXPECT_TRUE(nodes.animated.call_method("hide", {}));  // from its base
    EXPECT_FALSE(nodes.animated.visible);

    // Must only mark the player: it is a member of nodes and not a heap object, so deleting it
    // here would be undefined behaviour.
    EXPECT_TRUE(nodes.player.call_method("queue_free", {}));
    EXPECT_TRUE(nodes.player.is_queued_for_deletion());
}

}  // namespace
