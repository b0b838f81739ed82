/*
 * Checks when an animation player fires method keys, applies values and reports the end of an
 * animation. A recorder node turns each method call into text in a shared log, so the order of
 * fired keys can be compared as a string. The tests add animations to the player, start one, and
 * move time either by stepping the tree or by calling advance directly. Most times are binary
 * fractions, so positions can be compared exactly.
 */
#include "engine/scene/animation_player.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/node2d.h"
#include "engine/scene/scene_tree.h"

namespace {

using Type = Animation::Track_type;

// Writes down every method called on it; "halt" also stops the player.
class Recorder : public Node {
  public:
    explicit Recorder(std::string* log) : Node("Recorder"), log_(log) {}
    // Null until the fixture's SetUp fills it in, which has to happen before a "halt" key fires.
    AnimationPlayer* player = nullptr;

    // Logs the name and then each argument in its own brackets, so hop with 2 and "far" becomes
    // "hop(2)(far)". The name is logged before the player is stopped, so "halt" itself shows in
    // the log.
    bool call_method(std::string_view name, const Array& args) override {
        *log_ += std::string(name);
        for (const Variant& arg : args)
            *log_ += "(" + arg.to_text() + ")";
        if (name == "halt") player->stop();
        return true;
    }

  private:
    std::string* log_;
};

struct Player_fixture : testing::Test {
    SceneTree tree;
    // The recorder, the body and the player are all children of this node. Track paths such as
    // "Recorder" or "Body:position:x" are resolved from here unless root_node says otherwise.
    Node2D& root = tree.root().emplace_child<Node2D>("Stage");
    std::string log;
    Recorder& recorder = root.emplace_child<Recorder>(&log);
    Node2D& body = root.emplace_child<Node2D>("Body");
    AnimationPlayer& player = root.emplace_child<AnimationPlayer>();
    std::vector<std::string> finished;

    void SetUp() override {
        // The recorder is created before the player, so it can't be given the pointer in its
        // constructor.
        recorder.player = &player;
        player.animation_finished.connect(tree, [this](std::string name) { finished.push_back(name); });
    }

    // Method keys on the recorder, named by one letter each.
    std::shared_ptr<Animation> keys(std::vector<std::pair<double, std::string>> at, double length = 1,
                                    bool loop = false) {
        // Builds a single track aimed at the recorder. Keys may be given in any order of time, as
        // the animation sorts them on insertion.
        auto animation = std::make_shared<Animation>();
        animation->length = length;
        if (loop) animation->loop_mode = Animation::Loop_mode::LINEAR;
        const int track = animation->add_track(Type::METHOD, "Recorder");
        for (auto& [time, name] : at)
            animation->method_track_insert_key(track, time, name);
        return animation;
    }
};

TEST_F(Player_fixture, MethodKeysFireOnceEachInOrderHowEverTheStepsFall) {
    struct Case {
        std::vector<double> steps;
        std::string expected;  // what each step fired, steps ended by '|'
        size_t finished_at;    // index of the step that emits animation_finished
    };
    // The keys lie at 0, 0.25, 0.5 and 1.0. A zero first step still fires the key at 0, and the
    // key on the very end fires too. In the last case 0.24 s stops just short of "b", 0.76 s
    // reaches the end and fires the other three, and the third step finds nothing left to do.
    const std::vector<Case> cases = {
        {{2.0}, "abcd|", 0},
        {{1.0}, "abcd|", 0},
        {{0.25, 0.25, 0.5}, "ab|c|d|", 2},
        {{0.0, 0.125, 0.875}, "a||bcd|", 2},
        {{0.24, 0.76, 0.5}, "a|bcd||", 1},
    };
    // Both ways of moving time must give the same result: through the tree's own processing and by
    // hand.
    for (bool live : {false, true}) {
        for (const Case& test : cases) {
            SCOPED_TRACE(std::string(live ? "live " : "by hand ") + test.expected);
            // Adding under the same name replaces the animation of the round before; the stop and
            // the two clears keep that round's state out of this one.
            player.add_animation("", "act", keys({{0.5, "c"}, {0, "a"}, {1.0, "d"}, {0.25, "b"}}));
            player.stop();
            log.clear();
            finished.clear();
            ASSERT_TRUE(player.play("act"));
            for (size_t i = 0; i < test.steps.size(); ++i) {
                if (live) {
                    tree.process_step(test.steps[i]);
                } else {
                    player.advance(test.steps[i]);
                }
                log += "|";
                // Checked after each step, so an early, late or repeated signal is caught at the
                // step that caused it.
                EXPECT_EQ(finished.size(), i >= test.finished_at ? 1u : 0u) << "after step " << i;
            }
            EXPECT_EQ(log, test.expected);
            EXPECT_EQ(finished, std::vector<std::string>{"act"});
            EXPECT_FALSE(player.is_playing());
            // The position is held at the length, even when a step of 2.0 overshoots it.
            EXPECT_EQ(player.current_animation_position(), 1.0);
        }
    }
}

TEST_F(Player_fixture, KeysPassKeepTheirArguments) {
    auto animation = std::make_shared<Animation>();
    const int track = animation->add_track(Type::METHOD, "Recorder");
    animation->method_track_insert_key(track, 0.5, "hop", {2, "far"});
    player.add_animation("", "hop", animation);
    player.play("hop");
    player.advance(1);
    EXPECT_EQ(log, "hop(2)(far)");
}

TEST_F(Player_fixture, LoopWrapFiresTheTailThenTheHead) {
    player.add_animation("", "spin", keys({{0, "h"}, {0.5, "m"}, {0.875, "t"}}, 1, true));
    player.play("spin");
    player.advance(0.625);
    EXPECT_EQ(log, "hm");
    log.clear();
    // "t" at 0.875 lies before the wrap and "h" at 0 after it, so the old loop's tail must come
    // first.
    player.advance(0.5);  // 0.625 -> 1.125: wraps
    EXPECT_EQ(log, "th");
    EXPECT_DOUBLE_EQ(player.current_animation_position(), 0.125);
    log.clear();
    // Played in full, 0.125 to 2.625 would pass seven keys. The player fires each key once
    // instead, but the position still counts the whole step: 2.625 less two loops is 0.625.
    player.advance(2.5);  // more than a loop: each key once, in play order from 0.125
    EXPECT_EQ(log, "mth");
    EXPECT_DOUBLE_EQ(player.current_animation_position(), 0.625);
    EXPECT_TRUE(player.is_playing());
    EXPECT_TRUE(finished.empty());
}

TEST_F(Player_fixture, LandingExactlyOnTheLoopEndFiresTheHeadOnce) {
    player.add_animation("", "spin", keys({{0, "h"}, {0.5, "m"}, {1.0, "e"}}, 1, true));
    player.play("spin");
    player.advance(0.5);
    EXPECT_EQ(log, "hm");
    log.clear();
    // The end of a loop and its start are the same moment. "e" at 1.0 fires, then "h" at 0, and
    // the position becomes 0.0 rather than 1.0.
    player.advance(0.5);
    EXPECT_EQ(log, "eh");
    EXPECT_EQ(player.current_animation_position(), 0.0);
    log.clear();
    // "h" was already fired on landing, so leaving position 0 must not fire it again.
    player.advance(0.25);
    EXPECT_EQ(log, "");
}

TEST_F(Player_fixture, AFirstStepOfAWholeLoopFiresTheHeadOnce) {
    player.add_animation("", "spin", keys({{0, "h"}, {0.5, "m"}}, 1, true));
    player.play("spin");
    player.advance(1);  // the start and the wrap are the same key instance
    EXPECT_EQ(log, "hm");
    // This step starts at 0 with "h" counted as passed, so it adds just the "m" at 0.5.
    player.advance(0.5);
    EXPECT_EQ(log, "hmm");
}

TEST_F(Player_fixture, SeekFiresNoKeysAndAppliesValuesOnlyWhenAsked) {
    auto animation = keys({{0, "a"}, {0.5, "c"}, {1.0, "d"}});
    const int x = animation->add_track(Type::VALUE, "Body:position:x");
    // The value runs from 0 to 100 over one second, so the expected x is a hundred times the
    // position: 0.125 gives 12.5 and 0.75 gives 75.
    animation->track_insert_key(x, 0, 0.0);
    animation->track_insert_key(x, 1, 100.0);
    player.add_animation("", "move", animation);
    player.play("move");
    player.advance(0.125);
    EXPECT_EQ(log, "a");
    EXPECT_EQ(body.position.x, 12.5);

    player.seek(0.75, true);
    EXPECT_EQ(log, "a");  // the key at 0.5 was skipped, not fired
    EXPECT_EQ(body.position.x, 75);
    player.seek(0.5);
    EXPECT_EQ(body.position.x, 75);  // no update
    player.advance(0.25);
    EXPECT_EQ(log, "a");  // a key at the seek point counts as passed
    EXPECT_EQ(body.position.x, 75);
    // Reaches 1.0, where "d" fires and the animation finishes. "c" never fires, because both seeks
    // put it behind the playhead.
    player.advance(0.25);
    EXPECT_EQ(log, "ad");
    EXPECT_EQ(finished, std::vector<std::string>{"move"});
}

TEST_F(Player_fixture, AMethodThatStopsThePlayerDropsTheRestOfTheStep) {
    player.add_animation("", "act", keys({{0.25, "b"}, {0.5, "halt"}, {0.75, "c"}}));
    player.play("act");
    // The method stops the player in the middle of this step. The key at 0.75 is dropped, no
    // finish is signalled, and the position stays at the 0 set by stop instead of moving on to the
    // end of the step.
    player.advance(1);
    EXPECT_EQ(log, "bhalt");
    EXPECT_FALSE(player.is_playing());
    EXPECT_TRUE(finished.empty());
    EXPECT_EQ(player.current_animation_position(), 0.0);
}

TEST_F(Player_fixture, PauseResumesStopAndFinishRestart) {
    player.add_animation("", "act", keys({{0, "a"}, {0.5, "c"}}));
    player.add_animation("", "other", keys({{0, "o"}}));
    player.play("act");
    tree.process_step(0.25);
    player.pause();
    // While paused nothing is current, but the assigned name remains, and play() without a name
    // uses it to resume.
    EXPECT_EQ(player.current_animation(), "");
    EXPECT_EQ(player.assigned_animation(), "act");
    tree.process_step(5);  // paused: nothing moves
    EXPECT_EQ(player.current_animation_position(), 0.25);
    player.play();  // resumes: "a" is not fired again
    EXPECT_EQ(player.current_animation(), "act");
    tree.process_step(0.75);
    EXPECT_EQ(log, "ac");
    EXPECT_FALSE(player.is_playing());

    player.play("act");  // finished: starts over
    tree.process_step(0.125);
    EXPECT_EQ(log, "aca");
    player.stop();
    player.play("act");
    // A step of zero is enough to fire the key at 0, which shows that stop sent the position back
    // to the start.
    tree.process_step(0);
    EXPECT_EQ(log, "acaa");
    player.play("other");  // another one starts from 0
    tree.process_step(0);
    EXPECT_EQ(log, "acaao");

    // Unknown names and negative speeds are refused, and after the unknown name "other" is still
    // current.
    EXPECT_FALSE(player.play("missing"));
    EXPECT_EQ(player.current_animation(), "other");
    EXPECT_FALSE(player.play("act", -1));
}

TEST_F(Player_fixture, SpeedScalesTimeAndTheTreePauseHoldsIt) {
    player.add_animation("", "act", keys({{0.5, "c"}}, 4));
    player.speed_scale = 2;
    // The play speed multiplies speed_scale: 2 x 0.5 moves 0.25 s in the first step. With the
    // scale at 4 the factor is 2, so the next 0.25 s adds 0.5 and reaches 0.75.
    player.play("act", 0.5);
    tree.process_step(0.25);
    EXPECT_EQ(player.current_animation_position(), 0.25);
    player.speed_scale = 4;
    tree.process_step(0.25);
    EXPECT_EQ(player.current_animation_position(), 0.75);
    EXPECT_EQ(log, "c");
    tree.set_paused(true);
    tree.process_step(1);
    EXPECT_EQ(player.current_animation_position(), 0.75);
    // Speed applies here as well: 0.125 s at factor 2 moves the position by 0.25.
    player.advance(0.125);  // by hand, even while the tree is paused
    EXPECT_EQ(player.current_animation_position(), 1.0);
}

TEST_F(Player_fixture, LibrariesAreAddressedByPrefix) {
    auto jump = keys({{0, "j"}});
    auto idle = keys({{0, "i"}});
    EXPECT_TRUE(player.add_animation("moves", "jump", jump));
    EXPECT_TRUE(player.add_animation("", "idle", idle));
    // The part before the slash names the library, and the library with the empty name is
    // addressed without a slash. A slash inside either name would make such an address ambiguous,
    // so both forms are refused below.
    EXPECT_EQ(player.get_animation("moves/jump"), jump);
    EXPECT_EQ(player.get_animation("idle"), idle);
    EXPECT_EQ(player.get_animation("jump"), nullptr);
    EXPECT_EQ(player.get_animation("moves/idle"), nullptr);
    EXPECT_FALSE(player.add_animation("a/b", "c", jump));
    EXPECT_FALSE(player.add_animation("new", "c/d", jump));
    // A refused animation must not leave an empty library behind.
    EXPECT_EQ(player.get_animation_library("new"), nullptr);
    ASSERT_TRUE(player.play("moves/jump"));
    player.advance(0);
    EXPECT_EQ(log, "j");
    EXPECT_EQ(player.current_animation(), "moves/jump");
}

TEST_F(Player_fixture, RootNodeAndMissingTargets) {
    auto animation = std::make_shared<Animation>();
    const int ghost = animation->add_track(Type::METHOD, "Ghost");
    animation->method_track_insert_key(ghost, 0, "boo");
    // "." stands for the root node itself, here Stage.
    const int self = animation->add_track(Type::VALUE, ".:rotation");
    animation->track_insert_key(self, 0, 1.5);
    const int calls = animation->add_track(Type::METHOD, "Recorder");
    animation->method_track_insert_key(calls, 0, "r");
    player.add_animation("", "act", animation);
    player.play("act");
    player.advance(0.5);
    EXPECT_EQ(log, "r");  // the missing node is skipped
    EXPECT_EQ(root.rotation, 1.5);

    // Taken relative to the player, so this names its sibling. Track paths now start at Body: "."
    // sets Body's rotation, and the recorder track finds no target.
    player.root_node = "../Body";
    player.stop();
    player.play("act");
    player.advance(0);
    EXPECT_EQ(body.rotation, 1.5);
    EXPECT_EQ(log, "r");  // no Recorder under Body
}

}  // namespace
