/*
 * Runs coroutines that wait on signals and checks when they start, resume and die. A Task does
 * nothing until a Task_set starts it or another task awaits it; the set then owns it until it
 * finishes. Awaiting a signal suspends the task, and the next emit resumes it from inside that
 * emit with the emitted arguments. Results and control pass from a finished subtask to the task
 * awaiting it, and destroying the set tears down the whole chain.
 */
#include "engine/core/task.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/signal.h"

namespace {

// Records its destruction, so a test can see a frame was torn down.
struct Frame_probe {
    // Points to a flag in the test body, which has to outlive the frame.
    bool* destroyed;
    ~Frame_probe() { *destroyed = true; }
};

Task<> record_steps(std::vector<std::string>& log, Signal<int, std::string>& signal) {
    log.push_back("started");
    // Two signal arguments arrive as a tuple; a signal with one argument gives the plain value, as
    // in doubled().
    std::tuple<int, std::string> got = co_await signal;
    log.push_back("got " + std::to_string(std::get<0>(got)) + std::get<1>(got));
}

TEST(Task, IsLazyAndResumesInsideTheEmitWithTheArguments) {
    Signal<int, std::string> signal;
    std::vector<std::string> log;
    Task<> task = record_steps(log, signal);
    EXPECT_TRUE(log.empty());

    Task_set tasks;
    tasks.start(std::move(task));
    EXPECT_EQ(log, std::vector<std::string>{"started"});
    EXPECT_EQ(tasks.size(), 1u);

    // Connected after the task's await: by the time it runs, the task has already resumed.
    std::vector<std::string> seen_by_later_handler;
    signal.connect_free([&](int, std::string) { seen_by_later_handler = log; });
    signal.emit(5, "a");
    EXPECT_EQ(seen_by_later_handler, (std::vector<std::string>{"started", "got 5a"}));
    EXPECT_EQ(tasks.size(), 0u);  // finished tasks are released at once
}

// Never finishes by itself: its frame goes only when the owning set is destroyed.
Task<> count_emits(Signal<>& signal, int& count) {
    while (true) {
        co_await signal;
        ++count;
    }
}

TEST(Task, AwaitingAgainInsideTheEmitWaitsForTheNextEmit) {
    Signal<> signal;
    int count = 0;
    // Declared after the signal and the counter, so it is destroyed first and the suspended frame
    // never outlives what it refers to.
    Task_set tasks;
    tasks.start(count_emits(signal, count));
    signal.emit();
    EXPECT_EQ(count, 1);
    signal.emit();
    EXPECT_EQ(count, 2);
}

Task<int> doubled(Signal<int>& signal) {
    int value = co_await signal;
    co_return value * 2;
}

Task<int> ready_value(int value) {
    co_return value;
}

// A unique_ptr cannot be copied, so the result has to be moved out to the awaiting task.
Task<std::unique_ptr<int>> boxed(int value) {
    co_return std::make_unique<int>(value);
}

// The second doubled() starts only after the first has finished, so one emit cannot feed both:
// emit(1) gives 2, emit(10) gives 20, and the boxed 100 makes 122.
Task<> sum_children(Signal<int>& signal, int& out) {
    int a = co_await doubled(signal);
    int b = co_await doubled(signal);
    std::unique_ptr<int> c = co_await boxed(100);
    out = a + b + *c;
}

TEST(Task, AwaitedSubtasksGiveTheirValues) {
    Signal<int> signal;
    int out = 0;
    Task_set tasks;
    tasks.start(sum_children(signal, out));
    signal.emit(1);
    EXPECT_EQ(out, 0);
    signal.emit(10);
    EXPECT_EQ(out, 122);
    EXPECT_EQ(tasks.size(), 0u);
}

Task<> long_chain(long& out) {
    // Each finished subtask hands control straight back, so this does not grow the stack.
    for (int i = 0; i < 200000; ++i)
        out += co_await ready_value(1);
}

TEST(Task, ManySubtasksThatFinishAtOnceDoNotOverflowTheStack) {
    long out = 0;
    Task_set tasks;
    // No signal is awaited, so all 200000 subtasks run inside this one call.
    tasks.start(long_chain(out));
    EXPECT_EQ(out, 200000);
}

Task<int> child_waiting(Signal<>& signal, bool& child_destroyed) {
    Frame_probe probe{&child_destroyed};
    co_await signal;
    ADD_FAILURE() << "child resumed after its frame was destroyed";
    co_return 1;
}

Task<> parent_waiting(Signal<>& signal, bool& parent_destroyed, bool& child_destroyed) {
    Frame_probe probe{&parent_destroyed};
    co_await child_waiting(signal, child_destroyed);
    ADD_FAILURE() << "parent resumed after its frame was destroyed";
}

TEST(Task, DestroyedFramesAreNeverResumed) {
    Signal<> signal;
    bool parent_destroyed = false, child_destroyed = false;
    auto tasks = std::make_unique<Task_set>();
    tasks->start(parent_waiting(signal, parent_destroyed, child_destroyed));
    tasks.reset();
    EXPECT_TRUE(parent_destroyed);
    EXPECT_TRUE(child_destroyed);
    // Destroying a suspended frame must also remove its connection, or the emit below would resume
    // freed memory.
    EXPECT_EQ(signal.connection_count(), 0u);
    signal.emit();
}

struct Emitter_holder {
    Signal<> fired;
};

// Takes the holder by reference, so the reset frees the very signal whose emit resumed this task.
Task<> free_emitter_on_resume(std::unique_ptr<Emitter_holder>& holder, int& resumed) {
    co_await holder->fired;
    holder.reset();
    ++resumed;
}

TEST(Task, ResumedTaskMayFreeTheEmitter) {
    auto holder = std::make_unique<Emitter_holder>();
    int resumed = 0, later = 0;
    Task_set tasks;
    tasks.start(free_emitter_on_resume(holder, resumed));
    holder->fired.connect_free([&] { ++later; });
    holder->fired.emit();
    EXPECT_EQ(holder, nullptr);
    EXPECT_EQ(resumed, 1);
    // The handler connected after the task is skipped, because its signal died before its turn
    // came.
    EXPECT_EQ(later, 0);
}

}  // namespace
