/*
 * Checks the general helpers: projection angles and vectors, text and colour, merging of variants
 * and sets, node tree edits, timers and coroutine pauses. The pure functions are compared with
 * tables of worked values. Helpers that need translations, logging, deferred deletion or time run
 * inside a started Test_app, where a test moves time on by calling step(). Frame counts in the
 * expectations rest on 60 steps per second.
 */
#include "utils/utils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/i18n/translation.h"
#include "engine/scene/node2d.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/timer.h"
#include "test_app.h"
#include "utils/config.h"
#include "utils/containers/set.h"

namespace {

constexpr double PI = std::numbers::pi;

TEST(Utils, IsAServiceOfTheApp) {
    Test_app test;
    App& app = test.start();
    EXPECT_EQ(app.utils().name(), "Utils");
    EXPECT_EQ(app.utils().parent(), &app.tree().root());
    // The free function must reach the same instance the app owns, not a second one.
    EXPECT_EQ(&utils(), &app.utils());
    EXPECT_EQ(Utils::MAX_INT, 9223372036854775807LL);
}

TEST(Utils, AnglesOfTheGroundProjection) {
    struct Case {
        const char* name;
        double got;
        double want;
    };
    // Going to the world doubles x against y, so the 45° direction (1, 1) becomes (2, 1); going to
    // the screen doubles y instead. Directions along an axis are unchanged. Results lie in [0,
    // 2π): 5π loses two turns and gives π, while -7π/2 gains two and gives π/2.
    const std::vector<Case> cases = {
        {"screen2world_angle(pi/4) points at (2, 1)", Utils::screen2world_angle(PI / 4), std::atan2(1, 2)},
        {"screen2world_angle(3pi/2): straight up stays up", Utils::screen2world_angle(3 * PI / 2),
         3 * PI / 2},
        {"screen2world_angle(pi)", Utils::screen2world_angle(PI), PI},
        {"screen2world_angle(-pi/4) comes out positive", Utils::screen2world_angle(-PI / 4),
         2 * PI - std::atan2(1, 2)},
        {"world2screen_angle undoes screen2world_angle", Utils::world2screen_angle(std::atan2(1, 2)), PI / 4},
        {"world2screen_angle(pi/4) points at (1, 2)", Utils::world2screen_angle(PI / 4), std::atan2(2, 1)},
        {"normalize_angle(-pi/2)", Utils::normalize_angle(-PI / 2), 3 * PI / 2},
        {"normalize_angle(2pi)", Utils::normalize_angle(2 * PI), 0},
        {"normalize_angle(5pi)", Utils::normalize_angle(5 * PI), PI},
        {"normalize_angle(-7pi/2)", Utils::normalize_angle(-7 * PI / 2), PI / 2},
        {"normalize_angle(0)", Utils::normalize_angle(0), 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(c.got, c.want, 1e-12) << c.name;
    // A hair below zero must not round up to 2π itself.
    EXPECT_LT(Utils::normalize_angle(-1e-17), 2 * PI);
    // Doubles just below 2π are about 9e-16 apart, so -1e-17 + 2π rounds to 2π exactly. Wrapping
    // by addition alone would therefore leave the half-open range; both ends are checked for that
    // reason.
    EXPECT_GE(Utils::normalize_angle(-1e-17), 0);
}

TEST(Utils, VectorsOfTheGroundProjection) {
    struct Case {
        const char* name;
        Vector2 got;
        Vector2 want;
    };
    // Length of (2, 1) and of (1, 2): both vector conversions return unit vectors, so (1, 1)
    // becomes (2, 1) / √5 or (1, 2) / √5. Zero input stays zero instead of being divided by its
    // length.
    const double r5 = std::sqrt(5.0);
    const std::vector<Case> cases = {
        {"screen2world_vector doubles x", Utils::screen2world_vector({1, 1}), {2 / r5, 1 / r5}},
        {"world2screen_vector doubles y", Utils::world2screen_vector({1, 1}), {1 / r5, 2 / r5}},
        {"screen2world_vector of zero", Utils::screen2world_vector({0, 0}), {0, 0}},
        {"vertical velocity at 60 %", Utils::screen2world_velocity({0, 1}, 100), {0, 60}},
        {"upward velocity at 60 %", Utils::screen2world_velocity({0, -3}, 100), {0, -60}},
        {"horizontal velocity in full", Utils::screen2world_velocity({1, 0}, 100), {100, 0}},
        {"direction is normalised", Utils::screen2world_velocity({-4, 0}, 50), {-50, 0}},
        // s = sin(pi/4): the vertical part shrinks by (2.5 - s) / 2.5, the horizontal one not at all.
        {"diagonal",
         Utils::screen2world_velocity({1, 1}, 100),
         {100 / std::sqrt(2.0), 100 / std::sqrt(2.0) * (2.5 - std::sqrt(0.5)) / 2.5}},
        {"no direction, no speed", Utils::screen2world_velocity({0, 0}, 100), {0, 0}},
    };
    // The vertical factor is (2.5 - |sin|) / 2.5. Straight up or down it is 1.5 / 2.5 = 0.6, which
    // turns 100 into 60; sideways it is 1. On the diagonal both parts start at 70.71 and y shrinks
    // to about 50.71.
    for (const Case& c : cases) {
        EXPECT_NEAR(c.got.x, c.want.x, 1e-12) << c.name;
        EXPECT_NEAR(c.got.y, c.want.y, 1e-12) << c.name;
    }
}

TEST(Utils, JoinWordsUsesTheTranslatedAndAndLeavesTheCallersListWhole) {
    Test_app test;
    App& app = test.start();
    const Array names = {"Ann", "Bob", "Cid"};
    EXPECT_EQ(Utils::join_words(names), "Ann, Bob and Cid");
    // The list is passed as the caller's own object, so taking the last name off to put "and"
    // before it must not show here.
    EXPECT_EQ(names.size(), 3u);
    EXPECT_EQ(Utils::join_words(Array{"Ann", "Bob"}), "Ann and Bob");
    EXPECT_EQ(Utils::join_words(Array{"Ann", 2, "Cid", "Dee"}), "Ann, 2, Cid and Dee");
    // Switching the locale between two calls shows that the joining word is looked up on each call
    // and not remembered from the first.
    app.translations().set_locale("fr_FR");
    EXPECT_EQ(Utils::join_words(names), "Ann, Bob et Cid");
}

TEST(Utils, TextColorFromBackground) {
    const Color black{0, 0, 0, 1};
    const Color white{1, 1, 1, 1};
    // The weight is 255 * (0.299 r + 0.587 g + 0.114 b), and black text needs a weight of about
    // 186 or more. The two greys sit on either side of that limit: 0.73 gives 186.15 and 0.729
    // gives 185.9. Pure green stays below it and gets white text.
    const std::vector<std::pair<Color, Color>> cases = {
        {{1, 1, 1, 1}, black},
        {{0, 0, 1, 1}, white},              // weighs 29.07
        {{0, 0, 0, 1}, white},              // 0
        {{1, 1, 0, 1}, black},              // 225.9
        {{0.73, 0.73, 0.73, 1}, black},     // 186.15
        {{0.729, 0.729, 0.729, 1}, white},  // 185.9
        {{1, 0, 0, 1}, white},              // 76.2
        {{0, 1, 0, 1}, white},              // 149.7
    };
    for (const auto& [background, want] : cases) {
        EXPECT_EQ(Utils::text_color_from_background(background), want)
            << background.r << " " << background.g << " " << background.b;
    }
}

TEST(Utils, AddItemsMergesDictionaries) {
    // One key for each way of combining: int with int, float with int, int with float, text joined
    // and lists appended. "new" exists only in the second dictionary and is inserted, which makes
    // six keys in the result.
    Variant a = Dictionary{{"slaps", 1}, {"fun", 2.5}, {"mixed", 1}, {"name", "ab"}, {"list", Array{1}}};
    const Variant b =
        Dictionary{{"slaps", 2}, {"fun", 1}, {"mixed", 0.5}, {"new", 7}, {"name", "c"}, {"list", Array{2}}};
    EXPECT_TRUE(Utils::add_items(a, b));
    const Dictionary& merged = a.as_dictionary();
    EXPECT_EQ(merged.get("slaps"), Variant(3));  // stays an int
    EXPECT_EQ(merged.get("fun"), Variant(3.5));
    EXPECT_EQ(merged.get("mixed"), Variant(1.5));
    EXPECT_EQ(merged.get("new"), Variant(7));
    EXPECT_EQ(merged.get("name"), Variant("abc"));
    EXPECT_EQ(merged.get("list"), Variant(Array{1, 2}));
    EXPECT_EQ(merged.size(), 6u);

    Variant c = Dictionary{{"slaps", 1}, {"fun", 2}};
    // A number and a text cannot be added, so "slaps" keeps its 1 and the call returns false. The
    // merge is not all or nothing: a caller that sees false may still hold a changed target.
    EXPECT_FALSE(Utils::add_items(c, Dictionary{{"slaps", "many"}, {"fun", 1}}));
    EXPECT_EQ(c, Variant(Dictionary{{"slaps", 1}, {"fun", 3}}));  // the rest is still added
    Variant not_a_dictionary = 5;
    EXPECT_FALSE(Utils::add_items(not_a_dictionary, Dictionary{{"x", 1}}));
    EXPECT_EQ(not_a_dictionary, Variant(5));
}

TEST(Utils, AddItemsOfADictionaryIntoItself) {
    Variant a = Dictionary{{"slaps", 2}, {"name", "ab"}, {"list", Array{1, Array{2}}}};
    // Source and target are the same object here. The list must grow by the two elements it had at
    // the start, to four; reading on while appending would keep finding new elements. The inner
    // list is copied as one element, not merged.
    EXPECT_TRUE(Utils::add_items(a, a));
    EXPECT_EQ(a,
              Variant(Dictionary{{"slaps", 4}, {"name", "abab"}, {"list", Array{1, Array{2}, 1, Array{2}}}}));

    // A dictionary held inside the target, with a key the target lacks.
    Variant holder = Dictionary{{"x", Array{1}}, {"more", Dictionary{{"x", Array{7}}, {"y", 5}}}};
    // The source lives inside the dictionary being changed, and "y" is inserted into the holder
    // while it is in use. The source must be read correctly all the same, and "more" must come out
    // unchanged.
    EXPECT_TRUE(Utils::add_items(holder, *holder.dictionary_ptr()->find("more")));
    EXPECT_EQ(holder, Variant(Dictionary{
                          {"x", Array{1, 7}}, {"more", Dictionary{{"x", Array{7}}, {"y", 5}}}, {"y", 5}}));
}

TEST(Utils, AddItemsMergesSets) {
    Set modes = Set::of({"tag", "bulldog"});
    Utils::add_items(modes, Set::of({"cfs", "tag", Array{1, 2}}));
    // The order of first insertion is kept, a duplicate "tag" stays at its old place, and an array
    // counts as one element. Merging the set into itself adds nothing.
    EXPECT_EQ(modes.to_array(), (Array{"tag", "bulldog", "cfs", Array{1, 2}}));
    Utils::add_items(modes, modes);
    EXPECT_EQ(modes.to_array(), (Array{"tag", "bulldog", "cfs", Array{1, 2}}));
}

TEST(Utils, ArrayAndMirror) {
    EXPECT_EQ(Utils::array(3), (Array{Variant(), Variant(), Variant()}));
    EXPECT_TRUE(Utils::array(0).empty());
    Node2D node;
    node.scale = {2, 3};
    Utils::set_mirror(node, true);
    // The scale is replaced, not negated: (2, 3) becomes (-1, 1), and unmirroring gives (1, 1). A
    // node with a scale of its own loses it in this call.
    EXPECT_EQ(node.scale, (Vector2{-1, 1}));
    EXPECT_TRUE(Utils::is_mirrored(node));
    Utils::set_mirror(node, false);
    EXPECT_EQ(node.scale, (Vector2{1, 1}));
    EXPECT_FALSE(Utils::is_mirrored(node));
    node.scale = {-2, 1};
    // A negative x is not enough to count as mirrored: -2 is not the -1 that set_mirror writes.
    EXPECT_FALSE(Utils::is_mirrored(node));
}

TEST(Utils, DistanceUsesGlobalPositions) {
    Node2D a;
    Node2D& inner = a.emplace_child<Node2D>();
    a.position = {10, 0};
    inner.position = {0, 4};
    Node2D b;
    b.position = {13, 0};
    // The inner node's global position is (10, 4), so the offset to (13, 0) is (3, -4) and the
    // length 5. Local positions would give √185, about 13.6.
    EXPECT_DOUBLE_EQ(Utils::distance(inner, b), 5);
    EXPECT_DOUBLE_EQ(Utils::sq_distance(inner, b), 25);
}

std::vector<std::string> names_of(const Node& parent) {
    std::vector<std::string> names;
    for (const auto& child : parent.children())
        names.push_back(child->name());
    return names;
}

TEST(Utils, OrderNodesSwapsOnlyWhenTheFirstComesLater) {
    Test_app test;
    test.start();
    Node parent;
    std::vector<Node*> nodes;
    for (int i = 0; i < 7; ++i)
        nodes.push_back(&parent.emplace_child<Node>("n" + std::to_string(i)));

    // The two nodes trade places, indices 5 and 2, and the nodes between them stay put. The vector
    // keeps creation order, so nodes[5] is still n5 after it has moved.
    Utils::order_nodes(*nodes[5], *nodes[2]);
    EXPECT_EQ(names_of(parent), (std::vector<std::string>{"n0", "n1", "n5", "n3", "n4", "n2", "n6"}));
    Utils::order_nodes(*nodes[5], *nodes[2]);  // already in order
    EXPECT_EQ(names_of(parent), (std::vector<std::string>{"n0", "n1", "n5", "n3", "n4", "n2", "n6"}));
    Utils::order_nodes(*nodes[1], *nodes[0]);  // neighbours
    EXPECT_EQ(names_of(parent), (std::vector<std::string>{"n1", "n0", "n5", "n3", "n4", "n2", "n6"}));
    EXPECT_EQ(test.output().find("Node ordering failed"), std::string::npos) << test.output();

    Node stranger("stranger");
    // The stranger has no parent in common with n0, so there is no order to establish: the call
    // logs a message and the parent keeps its seven children.
    Utils::order_nodes(stranger, *nodes[0]);
    EXPECT_NE(test.output().find("Node ordering failed"), std::string::npos);
    EXPECT_EQ(parent.child_count(), 7u);
}

TEST(Utils, ApplyVisitsPreOrderFromTheLastChild) {
    Node root("root");
    Node& a = root.emplace_child<Node>("A");
    a.emplace_child<Node>("A1");
    a.emplace_child<Node>("A2").emplace_child<Node>("A2x");
    root.emplace_child<Node>("B").emplace_child<Node>("B1");
    std::vector<std::string> visited;
    // A node comes before its children, and siblings run from last to first, so B's whole branch
    // is done before A begins.
    Utils::apply(root, [&](Node& node) { visited.push_back(node.name()); });
    EXPECT_EQ(visited, (std::vector<std::string>{"root", "B", "B1", "A", "A2", "A2x", "A1"}));

    // Children added on the way are visited too.
    visited.clear();
    // The callback runs before a node's children are collected; that is how "late", added while A1
    // is being visited, still gets its turn. B is absent because the walk starts at A.
    Utils::apply(a, [&](Node& node) {
        visited.push_back(node.name());
        if (node.name() == "A1") node.emplace_child<Node>("late");
    });
    EXPECT_EQ(visited, (std::vector<std::string>{"A", "A2", "A2x", "A1", "late"}));
}

TEST(Utils, RemoveAndClearChildren) {
    Test_app test;
    App& app = test.start();
    Node& parent = app.tree().root().emplace_child<Node>("parent");
    Node& first = parent.emplace_child<Node>("first");
    parent.emplace_child<Node>("second");
    parent.emplace_child<Node>("third");

    // Ownership passes to the returned pointer, which keeps first alive for the checks below. A
    // second removal finds no parent and returns null, so no second owner appears.
    std::unique_ptr<Node> removed = Utils::remove(first);
    ASSERT_EQ(removed.get(), &first);
    EXPECT_EQ(first.parent(), nullptr);
    EXPECT_FALSE(first.is_inside_tree());
    EXPECT_EQ(Utils::remove(first), nullptr);

    // With "first" gone, index 0 is "second". The weak pointer expires when the node is destroyed,
    // which lets the test tell being detached from being deleted.
    std::weak_ptr<const void> second = parent.child(0)->life();
    Utils::clear_children(parent);
    EXPECT_EQ(parent.child_count(), 0u);
    EXPECT_FALSE(second.expired());  // kept until the frame ends, in case it is running
    app.step();
    EXPECT_TRUE(second.expired());

    Node outside;
    std::weak_ptr<const void> child = outside.emplace_child<Node>().life();
    // This parent is not in a tree, so no frame end will come to free its children: they are
    // destroyed within the call.
    Utils::clear_children(outside);
    EXPECT_TRUE(child.expired());
}

TEST(Utils, ClearChildrenFromInsideAChild) {
    Test_app test;
    App& app = test.start();
    Node& parent = app.tree().root().emplace_child<Node>("parent");
    // The timer is itself one of the children being cleared, so its callback removes the node it
    // is called from. It fires after 3 frames (0.05 * 60), well within the five steps below.
    Utils::add_timer(parent, 0.05, true, [&parent] { Utils::clear_children(parent); }).start();
    for (int i = 0; i < 5; ++i)
        app.step();
    EXPECT_EQ(parent.child_count(), 0u);
}

TEST(Utils, TimersAndTheirRatio) {
    Test_app test;
    App& app = test.start();
    Node& owner = app.tree().root().emplace_child<Node>("owner");
    int fired = 0;
    Timer& timer = Utils::add_timer(owner, 0.5, true, [&fired] { ++fired; });
    EXPECT_EQ(timer.parent(), &owner);
    EXPECT_TRUE(timer.one_shot);
    EXPECT_TRUE(timer.is_stopped());
    // The ratio is the share of time left: 0 for a timer that is not running, 1 just after the
    // start, and 0 again once it has run out.
    EXPECT_EQ(Utils::timer_ratio(timer), 0);

    timer.start();
    EXPECT_DOUBLE_EQ(Utils::timer_ratio(timer), 1);
    EXPECT_DOUBLE_EQ(Utils::timer_lerp(10, 20, timer), 10);
    for (int i = 0; i < 15; ++i)
        app.step();
    // 15 frames are 0.25 s of the 0.5 s. The lerp runs the other way from the ratio, as 1 - ratio,
    // so it begins at the first value and reaches the second when the timer ends.
    EXPECT_NEAR(Utils::timer_ratio(timer), 0.5, 1e-9);
    EXPECT_NEAR(Utils::timer_lerp(10, 20, timer), 15, 1e-9);
    const Vector2 v = Utils::timer_lerp(Vector2{0, 10}, Vector2{10, 0}, timer);
    EXPECT_NEAR(v.x, 5, 1e-9);
    EXPECT_NEAR(v.y, 5, 1e-9);
    const Color c = Utils::timer_lerp(Color{0, 0, 0, 0}, Color{1, 0.5, 0, 1}, timer);
    EXPECT_NEAR(c.r, 0.5, 1e-9);
    EXPECT_NEAR(c.g, 0.25, 1e-9);
    EXPECT_NEAR(c.a, 0.5, 1e-9);
    // 35 frames in total, about 0.58 s, pass the end once; being one-shot, the timer does not
    // start over.
    for (int i = 0; i < 20; ++i)
        app.step();
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(Utils::timer_ratio(timer), 0);

    Timer& repeating = Utils::add_timer(owner, 0.1, false);
    EXPECT_FALSE(repeating.one_shot);
}

// The coroutine holds a reference and pointers, not copies, so the utils, the app and the result
// variable must outlive the step that resumes it. The frame number it stores tells the test
// exactly when that was.
Task<> pause_then_mark(const Utils& u, double seconds, int* resumed_at, App* app) {
    co_await u.pause(seconds);
    *resumed_at = static_cast<int>(app->tree().process_frames());
}

TEST(Utils, PauseResumesAfterItsTimeAndNotWhileTheGameIsPaused) {
    Test_app test;
    App& app = test.start();
    const auto frame = [&app] { return static_cast<int>(app.tree().process_frames()); };
    const int start = frame();

    int resumed_at = -1;
    // 0.49 s is 29.4 frames: it ends on the 30th.
    app.utils().start_task(pause_then_mark(app.utils(), 0.49, &resumed_at, &app));
    // One step short of the end: -1 means the coroutine has not resumed yet.
    for (int i = 0; i < 29; ++i)
        app.step();
    EXPECT_EQ(resumed_at, -1);
    app.step();
    EXPECT_EQ(resumed_at, start + 30);

    int paused_run = -1;
    const int second_start = frame();
    app.utils().start_task(pause_then_mark(app.utils(), 0.49, &paused_run, &app));
    for (int i = 0; i < 10; ++i)
        app.step();
    config().pause_game();
    for (int i = 0; i < 100; ++i)
        app.step();
    EXPECT_EQ(paused_run, -1);
    config().resume_game();
    for (int i = 0; i < 20; ++i)
        app.step();
    // 10 frames before the pause and 20 after it make the 30 the wait needs. The 100 frames in
    // between add to the frame counter but not to the wait, hence 130.
    EXPECT_EQ(paused_run, second_start + 130);
}

TEST(Utils, PauseOnANodeFollowsThatNode) {
    Test_app test;
    App& app = test.start();
    Node& menu = app.tree().root().emplace_child<Node>("menu");
    menu.process_mode = Process_mode::ALWAYS;
    int resumed_at = -1;
    // The lambda captures nothing and takes its state as parameters. Parameters are copied into
    // the coroutine frame, whereas captures would live in the temporary lambda object, which is
    // gone by the time the coroutine resumes.
    menu.start_task([](Node& node, int* out, App* a) -> Task<> {
        co_await Utils::pause(node, 0.49);
        *out = static_cast<int>(a->tree().process_frames());
    }(menu, &resumed_at, &app));
    const int start = static_cast<int>(app.tree().process_frames());
    app.tree().set_paused(true);
    for (int i = 0; i < 30; ++i)
        app.step();
    // The tree is paused during the whole wait, yet it ends on frame 30 because the node it hangs
    // on processes always. The pause on the utils service in the test before stands still in that
    // state.
    EXPECT_EQ(resumed_at, start + 30);
}

}  // namespace

TEST(Utils_text, ToUpperKeepsUtf8Whole) {
    struct Case {
        const char* text;
        const char* upper;
    };
    // Accented letters take two bytes in UTF-8, so byte-wise upper-casing is not enough. Most
    // Latin-1 letters lie 32 above their capital (é U+00E9, É U+00C9), but œ lies just 1 above Œ.
    // ÿ and ÷ must stay: subtracting 32 would turn them into ß and ×. The three-byte € passes
    // through unchanged.
    const Case cases[] = {{"split screen", "SPLIT SCREEN"},
                          {"écran partagé", "ÉCRAN PARTAGÉ"},
                          {"cœur à l'œil ÿ ÷", "CŒUR À L'ŒIL ÿ ÷"},
                          {"déjà 3 €", "DÉJÀ 3 €"},
                          {"", ""}};
    for (const Case& c : cases)
        EXPECT_EQ(Utils::to_upper(c.text), c.upper) << c.text;
}
