/*
 * Runs coroutine tasks that suspend on a timed wait, a polled condition or a signal, and checks
 * when a scene tree resumes them or drops them. Each test builds its own SceneTree, starts a task
 * with start_task and then moves time by hand through process_step, so the step lengths decide
 * exactly when a wait ends. The tasks report through references to locals of the test, which have
 * to outlive the steps that resume them.
 */
#include "engine/scene/awaitables.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "engine/scene/node.h"
#include "engine/scene/scene_tree.h"

namespace {

// Placed inside a coroutine frame, it reports through the pointer when that frame is destroyed,
// whether the body ran to its end or was cut off at a suspension.
struct Frame_probe {
    bool* destroyed;
    ~Frame_probe() { *destroyed = true; }
};

Task<> wait_then_mark(Node& node, double seconds, bool& done) {
    co_await wait(node, seconds);
    done = true;
}

TEST(Awaitables, WaitCountsOnlyTimeTheNodeCanProcess) {
    using M = Process_mode;
    struct Case {
        M mode;
        bool paused;
        bool resumes;
    };
    // INHERIT directly under the root acts like PAUSABLE: time counts while the tree runs and
    // stands still while it is paused.
    const std::vector<Case> cases = {
        {M::INHERIT, false, true},    {M::INHERIT, true, false},      {M::ALWAYS, true, true},
        {M::WHEN_PAUSED, true, true}, {M::WHEN_PAUSED, false, false}, {M::DISABLED, false, false},
        {M::PAUSABLE, true, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << int(test.mode) << " paused " << test.paused);
        SceneTree tree;
        Node& node = tree.root().emplace_child<Node>("N");
        node.process_mode = test.mode;
        tree.set_paused(test.paused);
        bool done = false;
        node.start_task(wait_then_mark(node, 1.0, done));
        // Half of the 1.0 s wait, so no mode may be done yet. The second 0.5 brings the sum to
        // exactly 1.0, which already counts as elapsed.
        tree.process_step(0.5);
        EXPECT_FALSE(done);
        tree.process_step(0.5);
        EXPECT_EQ(done, test.resumes);
    }
}

TEST(Awaitables, WaitResumesAfterPausedTimeIsSkipped) {
    SceneTree tree;
    Node& node = tree.root().emplace_child<Node>("N");
    bool done = false;
    node.start_task(wait_then_mark(node, 1.0, done));
    // 0.75 s count here, the ten paused seconds add nothing, and two steps of 0.125 complete the
    // 1.0 s. These fractions are exact in binary, so the sum has no rounding error.
    tree.process_step(0.75);
    tree.set_paused(true);
    for (int i = 0; i < 10; ++i)
        tree.process_step(1.0);
    EXPECT_FALSE(done);
    tree.set_paused(false);
    tree.process_step(0.125);
    EXPECT_FALSE(done);
    tree.process_step(0.125);
    EXPECT_TRUE(done);
    EXPECT_EQ(node.running_task_count(), 0u);
}

Task<> count_polls(Node& node, int& polls, int& level, bool& done) {
    // The condition captures by reference, which holds because the coroutine frame stays alive
    // while the task is suspended.
    co_await until(node, [&] {
        ++polls;
        return level >= 3;
    });
    done = true;
}

TEST(Awaitables, UntilIsPolledOncePerStepWhileTheNodeCanProcess) {
    SceneTree tree;
    Node& node = tree.root().emplace_child<Node>("N");
    int polls = 0, level = 0;
    bool done = false;
    node.start_task(count_polls(node, polls, level, done));
    EXPECT_EQ(polls, 1);  // checked at once
    tree.process_step(0.1);
    tree.process_step(0.1);
    EXPECT_EQ(polls, 3);
    tree.set_paused(true);
    level = 3;
    // The condition would now be true, but a node that cannot process is not polled, so the count
    // stays at 3.
    tree.process_step(0.1);
    EXPECT_EQ(polls, 3);
    EXPECT_FALSE(done);
    tree.set_paused(false);
    tree.process_step(0.1);
    EXPECT_TRUE(done);
    // The poll that saw level 3 was the fourth and last; a finished wait must not call its
    // condition again.
    tree.process_step(0.1);
    EXPECT_EQ(polls, 4);
}

TEST(Awaitables, UntilAlreadyTrueDoesNotSuspend) {
    SceneTree tree;
    Node& node = tree.root().emplace_child<Node>("N");
    int polls = 0, level = 5;
    bool done = false;
    // The first check succeeds, so the body runs to its end inside start_task, without one
    // process_step.
    node.start_task(count_polls(node, polls, level, done));
    EXPECT_TRUE(done);
    EXPECT_EQ(node.running_task_count(), 0u);
}

// The waits run on `clock`, not on the task's owner, so only the frame's destruction can cancel them.
Task<> awaits_everything(Node& clock, Signal<int>& signal, int& resumed, bool& destroyed) {
    // Declared before the first await so that it lives across all the suspensions below.
    Frame_probe probe{&destroyed};
    co_await wait(clock, 0.5);
    ++resumed;
    co_await signal;
    ++resumed;
    co_await wait(clock, 0.5);
    ++resumed;
    int polls = 0;
    // The immediate check makes polls 1 and fails, so this await does suspend; the next poll makes
    // it 2 and succeeds.
    co_await until(clock, [&] { return ++polls > 1; });
    ++resumed;
}

TEST(Awaitables, TaskDestroyedWithItsNodeIsNeverResumed) {
    // Free the node while its task waits at each await in turn; nothing may resume it afterwards.
    for (int free_after = 0; free_after < 4; ++free_after) {
        SCOPED_TRACE(testing::Message() << "freed after " << free_after << " resumes");
        SceneTree tree;
        Signal<int> signal;
        Node& node = tree.root().emplace_child<Node>("N");
        int resumed = 0;
        bool destroyed = false;
        node.start_task(awaits_everything(tree.root(), signal, resumed, destroyed));
        // Supplies what the task waits for: after one resume it sits on the signal, before and
        // after that a step of 0.5 ends a timed wait.
        const auto advance = [&] {
            if (resumed == 1) {
                signal.emit(1);
            } else {
                tree.process_step(0.5);
            }
        };
        while (resumed < free_after)
            advance();
        node.queue_free();
        // A step of zero length still carries out the queued free. The count is read only
        // afterwards, because the step may itself poll the last condition to true.
        tree.process_step(0);
        EXPECT_TRUE(destroyed);
        const int at_free = resumed;
        // Keeps feeding both the signal and the clock, either of which would resume a task still
        // registered with it.
        for (int i = 0; i < 4; ++i) {
            signal.emit(2);
            tree.process_step(1.0);
        }
        EXPECT_EQ(resumed, at_free);
        EXPECT_EQ(signal.connection_count(), 0u);
    }
}

struct Log_sink {
    std::vector<std::string> lines;
};

Task<> free_own_node(Node& node, Log_sink& log) {
    log.lines.push_back("start");
    co_await wait(node, 0.5);
    // Only queues the node, so the body runs on to the next wait, where the frame is then
    // destroyed.
    node.queue_free();
    log.lines.push_back("queued " + node.name());  // still alive until the end of the step
    co_await wait(node, 0.5);
    log.lines.push_back("never");
}

TEST(Awaitables, TaskMayFreeItsOwnNode) {
    SceneTree tree;
    Node& node = tree.root().emplace_child<Node>("N");
    Log_sink log;
    node.start_task(free_own_node(node, log));
    EXPECT_EQ(log.lines, std::vector<std::string>{"start"});  // ran to its first suspension
    tree.process_step(0.5);
    // One step both resumed the task and freed the node at its end, so the root is already empty.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"start", "queued N"}));
    EXPECT_EQ(tree.root().child_count(), 0u);
    tree.process_step(1.0);
    EXPECT_EQ(log.lines.size(), 2u);
}

Task<int> wait_and_give(Node& node, int value) {
    co_await wait(node, 0.25);
    co_return value;
}

// The second inner task starts only after the first has given its value: at 0.25 s only a is
// known, at 0.5 s total becomes 2 * 3 = 6.
Task<> add_up(Node& node, int& total) {
    int a = co_await wait_and_give(node, 2);
    int b = co_await wait_and_give(node, 3);
    total = a * b;
}

TEST(Awaitables, NestedTasksWaitInTurn) {
    SceneTree tree;
    Node& node = tree.root().emplace_child<Node>("N");
    int total = 0;
    node.start_task(add_up(node, total));
    tree.process_step(0.25);
    EXPECT_EQ(total, 0);
    tree.process_step(0.25);
    EXPECT_EQ(total, 6);
}

}  // namespace
