/*
 * Drives a state machine whose states log the calls they get, and compares the logs with the
 * expected order. Outside a rewind a change runs exit, disable, enter and enable. During a rewind
 * only exit and enter run, and when it ends the machine compares the state saved at its start with
 * the current one and calls disable and enable if the presentation has to change. Steps can ask
 * for a change through their answer, and states may be dropped at any of these points. The fixture
 * owns the app, whose tree owns the machine and its states.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/variant.h"
#include "engine/scene/node.h"
#include "engine/scene/scene_tree.h"
#include "network/timeline.h"
#include "test_app.h"
#include "utils/state.h"
#include "utils/state_machine.h"

namespace {

using Log = std::vector<std::string>;

// Writes every call it receives into a log shared by the states of one machine.
class Recording_state : public State {
  public:
    // Holds the log by reference, so the log must outlive any call made to the state.
    Recording_state(std::string name, Log& log) : State(std::move(name)), log_(log) {}

    void init(Node& owner) override {
        owner_seen = &owner;
        ++init_count;
    }
    Variant argument() const override { return argument_; }
    // Lets a test claim that a changed argument needs no new presentation; otherwise the rule of
    // the base class decides.
    bool is_outdated(const Variant& saved) const override {
        return never_outdated ? false : State::is_outdated(saved);
    }
    // Keeps the argument so that argument() can report it later.
    void enter(const Variant& argument) override {
        argument_ = argument;
        log_.push_back(name() + ".enter(" + argument.to_text() + ")");
    }
    void enable() override { log_.push_back(name() + ".enable"); }
    void exit() override { log_.push_back(name() + ".exit"); }
    void disable() override { log_.push_back(name() + ".disable"); }
    // The answer decides what the machine does next: null to stay, a name to change, or an array
    // of name and argument to change with that argument.
    Variant physics_step(double delta) override {
        log_.push_back(name() + ".step(" + Variant(delta).to_text() + ")");
        return next;
    }

    Variant next;  // what each step answers
    bool never_outdated = false;
    Node* owner_seen = nullptr;
    int init_count = 0;

  private:
    Log& log_;
    Variant argument_;
};

class State_machine_test : public testing::Test {
  protected:
    State_machine_test() : test_app(development()) {}
    static App_setup development() {
        App_setup setup;
        setup.release = false;  // failed checks are counted
        return setup;
    }
    void SetUp() override {
        test_app.start();
        make_machine();
    }

    // A fresh owner with a machine of the states A, B and C.
    void make_machine() {
        // The returned owner is not kept, so it is freed here together with the old machine and
        // its states.
        if (owner) owner->parent()->remove_child(*owner);
        owner = &test_app.app().tree().root().emplace_child<Node>("Owner");
        machine = &owner->emplace_child<State_machine>();
        for (const char* name : {"A", "B", "C"})
            machine->emplace_child<Recording_state>(name, log);
        // Has to follow the adding of the children, since init files the states it finds there.
        machine->init(*owner);
        log.clear();
    }
    Recording_state& state(const std::string& name) {
        // The name must be filed, since the pointer is used without a test. The cast holds because
        // this fixture puts only Recording_state objects into the machine.
        return *static_cast<Recording_state*>(machine->get_state(name));
    }
    Log take_log() {
        Log out = std::move(log);
        // A vector that was moved from has no guaranteed content, so it is emptied explicitly.
        log.clear();
        return out;
    }
    size_t failed_checks() const { return test_app.halts().size(); }

    Test_app test_app;
    Log log;
    // Both pointers are borrowed from the tree and dangle once the owner is removed.
    Node* owner = nullptr;
    State_machine* machine = nullptr;
};

TEST_F(State_machine_test, InitFilesTheChildrenAndGivesThemTheOwner) {
    ASSERT_EQ(machine->states().size(), 3u);
    for (const char* name : {"A", "B", "C"}) {
        ASSERT_NE(machine->get_state(name), nullptr) << name;
        EXPECT_EQ(state(name).owner_seen, owner);
    }
    // Filing the states enters none of them; the first change_state does that.
    EXPECT_EQ(machine->current_state(), nullptr);
    EXPECT_EQ(machine->current_id(), "");
}

TEST_F(State_machine_test, ChangesRunTheirCallsInOrder) {
    struct Row {
        const char* what;
        bool rewinding;
        Variant from;  // [name, argument] entered first, outside any rewind; null for none
        std::string to;
        Variant argument;
        Log calls;
    };
    // A change is skipped only if the name and the argument both match, and the argument's type
    // counts too: 1 and 1.0 differ, as do 3 and [3], while two arrays with equal contents are the
    // same.
    const std::vector<Row> rows = {
        {"first state", false, {}, "A", 1, {"A.enter(1)", "A.enable"}},
        {"to another", false, Array{"A", 1}, "B", {}, {"A.exit", "A.disable", "B.enter(<null>)", "B.enable"}},
        {"same name and argument", false, Array{"A", 1}, "A", 1, {}},
        {"same name, other argument",
         false,
         Array{"A", 1},
         "A",
         2,
         {"A.exit", "A.disable", "A.enter(2)", "A.enable"}},
        {"a number against an array",
         false,
         Array{"A", Array{3}},
         "A",
         3,
         {"A.exit", "A.disable", "A.enter(3)", "A.enable"}},
        {"an array against a number",
         false,
         Array{"A", 3},
         "A",
         Array{3},
         {"A.exit", "A.disable", "A.enter([3])", "A.enable"}},
        {"equal arrays", false, Array{"A", Array{3, "x"}}, "A", Array{3, "x"}, {}},
        {"an int against a real",
         false,
         Array{"A", 1},
         "A",
         1.0,
         {"A.exit", "A.disable", "A.enter(1.0)", "A.enable"}},
        {"rewinding, to another", true, Array{"A", 1}, "B", 5, {"A.exit", "B.enter(5)"}},
        {"rewinding, same state", true, Array{"A", 1}, "A", 1, {}},
        {"rewinding, same name, other argument", true, Array{"A", 1}, "A", 2, {"A.exit", "A.enter(2)"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        make_machine();
        // A null start leaves the machine without a state, so the first row sees no exit or
        // disable.
        if (row.from.is_array())
            machine->change_state(row.from.as_array()[0].as_text(), row.from.as_array()[1]);
        take_log();
        // Begins only after the starting state is entered and shown, so that state is the one
        // saved.
        if (row.rewinding) timeline().begin_rewind();
        machine->change_state(row.to, row.argument);
        // Read before the rewind ends, because its end may add disable and enable calls to the
        // log.
        EXPECT_EQ(take_log(), row.calls);
        EXPECT_EQ(machine->current_id(), row.to);
        EXPECT_EQ(machine->current_state(), machine->get_state(row.to));
        if (row.rewinding) timeline().end_rewind();
    }
    EXPECT_EQ(failed_checks(), 0u);
}

TEST_F(State_machine_test, ExitStateLeavesNoStateCurrent) {
    machine->change_state("A", 7);
    take_log();
    machine->exit_state();
    EXPECT_EQ(take_log(), (Log{"A.exit", "A.disable"}));
    EXPECT_EQ(machine->current_state(), nullptr);
    EXPECT_EQ(machine->current_id(), "");
    // Re-entering with the same argument is a change now.
    machine->change_state("A", 7);
    EXPECT_EQ(take_log(), (Log{"A.enter(7)", "A.enable"}));

    timeline().begin_rewind();
    // The presentation stays up while rewinding, so disable is left out here.
    machine->exit_state();
    EXPECT_EQ(take_log(), (Log{"A.exit"}));
    machine->change_state("A", 7);
    timeline().end_rewind();
    EXPECT_EQ(take_log(), (Log{"A.enter(7)"})) << "back where it was: the presentation goes on";
}

TEST_F(State_machine_test, AChangeAskedByAStepIsFollowedByTheNewStatesFirstStep) {
    machine->change_state("A");
    state("A").next = "B";
    state("B").next = "C";  // ignored on the step that follows a change
    take_log();
    // A is stepped and asks for B; after the change B gets a step with the same delta. B's answer
    // to that step is not followed, so one call makes at most one change and C is not reached.
    machine->physics_step(0.5);
    EXPECT_EQ(take_log(),
              (Log{"A.step(0.5)", "A.exit", "A.disable", "B.enter(<null>)", "B.enable", "B.step(0.5)"}));
    EXPECT_EQ(machine->current_id(), "B");

    // A pair carries the argument.
    state("B").next = Array{"C", Array{4, 2}};
    machine->physics_step(0.25);
    EXPECT_EQ(take_log(),
              (Log{"B.step(0.25)", "B.exit", "B.disable", "C.enter([4, 2])", "C.enable", "C.step(0.25)"}));
    EXPECT_EQ(machine->argument(), (Variant(Array{4, 2})));

    // Answering its own name and argument changes nothing, but the state still steps twice.
    state("C").next = Array{"C", Array{4, 2}};
    // The second step hangs on a state having been asked for, not on a change having taken place.
    machine->physics_step(1);
    EXPECT_EQ(take_log(), (Log{"C.step(1.0)", "C.step(1.0)"}));

    // Staying put steps once.
    state("C").next = Variant();
    machine->physics_step(1);
    EXPECT_EQ(take_log(), (Log{"C.step(1.0)"}));
    EXPECT_EQ(failed_checks(), 0u);
}

TEST_F(State_machine_test, WithoutAStateAStepDoesNothing) {
    // No state is current yet, so there is nothing to step and no failed check either.
    machine->physics_step(1);
    EXPECT_TRUE(take_log().empty());
}

TEST_F(State_machine_test, ARewindBackToTheSavedStateCallsNoPresentation) {
    machine->change_state("A", 2);
    take_log();
    timeline().begin_rewind();
    // The saved pair was taken when the rewind began and holds the argument as well, so the end
    // can tell A with 2 from A with another argument.
    EXPECT_EQ(machine->saved_state(), machine->get_state("A"));
    EXPECT_EQ(machine->saved_id(), (Array{"A", 2}));
    machine->change_state("B", 9);
    machine->change_state("A", 2);
    timeline().end_rewind();
    // The rewind ends with the state and argument it began with, so no disable or enable follows:
    // what is on screen still fits.
    EXPECT_EQ(take_log(), (Log{"A.exit", "B.enter(9)", "B.exit", "A.enter(2)"}));
    EXPECT_EQ(failed_checks(), 0u);
}

TEST_F(State_machine_test, ARewindEndingElsewhereSwapsThePresentation) {
    struct Row {
        const char* what;
        std::vector<std::pair<std::string, Variant>> during;
        bool never_outdated;
        Log after;  // the calls made when the rewind ends
    };
    // Only the two ends matter. On the way from A through B to C, B was never shown, so it gets
    // neither enable nor disable. With A at both ends, the change of argument from 1 to 3 restarts
    // the presentation unless the state says it is not outdated.
    const std::vector<Row> rows = {
        {"another state, through a third", {{"B", 1}, {"C", 2}}, false, {"A.disable", "C.enable"}},
        {"the same state, outdated", {{"A", 3}}, false, {"A.disable", "A.enable"}},
        {"the same state, its time alone changed", {{"A", 3}}, true, {}},
        {"the same state through another, outdated", {{"B", {}}, {"A", 3}}, false, {"A.disable", "A.enable"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        make_machine();
        // Must come after make_machine, which replaces the states.
        state("A").never_outdated = row.never_outdated;
        machine->change_state("A", 1);
        timeline().begin_rewind();
        for (const auto& [name, argument] : row.during)
            machine->change_state(name, argument);
        // Drops the exits and enters of the rewind itself, leaving just the calls made at its end.
        take_log();
        timeline().end_rewind();
        EXPECT_EQ(take_log(), row.after);
    }
    EXPECT_EQ(failed_checks(), 0u);
}

TEST_F(State_machine_test, AddStateReturnsTheStateAlreadyFiled) {
    // The state was made as "x" but is renamed to the name it is filed under, becomes a child of
    // the machine and is given the owner.
    Recording_state& added = static_cast<Recording_state&>(
        machine->add_state(*owner, std::make_unique<Recording_state>("x", log), "D"));
    EXPECT_EQ(added.name(), "D");
    EXPECT_EQ(added.parent(), machine);
    EXPECT_EQ(added.owner_seen, owner);
    EXPECT_EQ(added.init_count, 1);
    EXPECT_EQ(machine->get_state("D"), &added);

    // The name is taken, so the new state is thrown away: the first one comes back, without
    // another init, and the child count stays at 4.
    State& again = machine->add_state(*owner, std::make_unique<Recording_state>("D", log), "D");
    EXPECT_EQ(&again, &added);
    EXPECT_EQ(added.init_count, 1);
    EXPECT_EQ(machine->child_count(), 4u);
    EXPECT_EQ(machine->states().size(), 4u);

    machine->change_state("D", 1);
    EXPECT_EQ(take_log(), (Log{"D.enter(1)", "D.enable"}));
}

TEST_F(State_machine_test, AChangeToANameNeverFiledChangesNothing) {
    machine->change_state("A", 1);
    take_log();
    // The name is looked up before the current state is left, so A gets no exit and stays current.
    machine->change_state("Nowhere", 1);
    EXPECT_EQ(failed_checks(), 1u);
    EXPECT_TRUE(take_log().empty());
    EXPECT_EQ(machine->current_id(), "A");
    EXPECT_EQ(machine->current_state(), machine->get_state("A"));

    // Asked by a step: no change and no second step either.
    state("A").next = "Nowhere";
    machine->physics_step(1);
    EXPECT_EQ(failed_checks(), 2u);
    // Unlike an answer with the state's own name, a name that is not filed brings no second step.
    EXPECT_EQ(take_log(), (Log{"A.step(1.0)"}));
    EXPECT_EQ(machine->current_id(), "A");
}

TEST_F(State_machine_test, ARewindEndingWithoutAStateToCompareChangesNothing) {
    // No state when it started.
    timeline().begin_rewind();
    // A was entered but not shown. With no saved state to compare, the end reports one failed
    // check and does not enable it.
    machine->change_state("A", 1);
    take_log();
    timeline().end_rewind();
    EXPECT_EQ(failed_checks(), 1u);
    EXPECT_TRUE(take_log().empty());
    EXPECT_EQ(machine->current_id(), "A");

    // No state when it ended.
    timeline().begin_rewind();
    machine->exit_state();
    take_log();
    // Here A was saved and nothing is current: again one failed check, and A gets no disable.
    timeline().end_rewind();
    EXPECT_EQ(failed_checks(), 2u);
    EXPECT_TRUE(take_log().empty());
    EXPECT_EQ(machine->current_state(), nullptr);
}

TEST_F(State_machine_test, ItsTimelineConnectionsDieWithIt) {
    Timeline& line = timeline();
    const size_t started = line.rewind_started.connection_count();
    const size_t ended = line.rewind_ended.connection_count();
    make_machine();  // the old machine goes with its owner
    // The old machine takes its connections with it and the new one adds as many, so the counts
    // come out equal.
    EXPECT_EQ(line.rewind_started.connection_count(), started);
    EXPECT_EQ(line.rewind_ended.connection_count(), ended);
    // A second init does not connect twice.
    machine->init(*owner);
    EXPECT_EQ(line.rewind_started.connection_count(), started);
    machine->change_state("A");
    // Frees the owner and the machine at once; the pointers are cleared because they would dangle.
    owner->parent()->remove_child(*owner);
    owner = nullptr;
    machine = nullptr;
    EXPECT_EQ(line.rewind_started.connection_count(), started - 1);
    // With the machine gone, a rewind must run through without reaching it.
    line.begin_rewind();
    line.end_rewind();
    EXPECT_EQ(failed_checks(), 0u);
}

TEST_F(State_machine_test, ASecondInitSetsUpOnlyTheNewStates) {
    Recording_state& added = machine->emplace_child<Recording_state>("D", log);
    // Files the late child and gives it the owner, but passes over the three states that were set
    // up before.
    machine->init(*owner);
    EXPECT_EQ(added.init_count, 1);
    for (const char* name : {"A", "B", "C"})
        EXPECT_EQ(state(name).init_count, 1) << name;
    EXPECT_EQ(machine->states().size(), 4u);
    EXPECT_EQ(machine->get_state("D"), &added);
}

TEST_F(State_machine_test, ADroppedStateLeavesNothingBehind) {
    enum Drop { FREED_AT_ONCE, QUEUED_FOR_FREE, TAKEN_OFF };
    for (Drop drop : {FREED_AT_ONCE, QUEUED_FOR_FREE, TAKEN_OFF}) {
        SCOPED_TRACE(drop);
        make_machine();
        machine->change_state("A", 1);
        take_log();
        std::unique_ptr<Node> taken;
        // The result is not kept, so the state is freed by the end of this statement.
        if (drop == FREED_AT_ONCE) machine->remove_child(state("A"));
        if (drop == QUEUED_FOR_FREE) {
            state("A").queue_free();
            // A queued node is freed only when the app steps, so without this the state would
            // still be there for the checks below.
            test_app.app().step();
        }
        // The state stays alive in "taken", so the machine has to forget it on removal and cannot
        // wait for its destruction.
        if (drop == TAKEN_OFF) taken = machine->remove_child(state("A"));

        EXPECT_EQ(machine->current_state(), nullptr);
        EXPECT_EQ(machine->current_id(), "");
        EXPECT_EQ(machine->get_state("A"), nullptr);
        EXPECT_EQ(machine->states().size(), 2u);
        machine->physics_step(1);
        machine->change_state("B", 2);
        // A gets no exit or disable, although it was current and shown when it was dropped.
        EXPECT_EQ(take_log(), (Log{"B.enter(2)", "B.enable"}));

        // The name is free again for a mode to fill.
        auto& again = static_cast<Recording_state&>(
            machine->add_state(*owner, std::make_unique<Recording_state>("A", log), "A"));
        // The name was released with the dropped state, so this one is filed and set up, not
        // thrown away.
        EXPECT_EQ(again.init_count, 1);
        EXPECT_EQ(machine->get_state("A"), &again);
        EXPECT_EQ(failed_checks(), 0u);
    }
}

TEST_F(State_machine_test, AStateDroppedDuringARewindIsNotTakenDown) {
    machine->change_state("A", 1);
    timeline().begin_rewind();
    machine->change_state("B", 2);
    // A is no longer current but is still the saved state, and its presentation is still up.
    // Removing it must also clear the saved pointer, or the end of the rewind would use a freed
    // state.
    machine->remove_child(state("A"));
    EXPECT_EQ(machine->saved_state(), nullptr);
    take_log();
    timeline().end_rewind();
    // B is shown although nothing is left to compare it with. A state dropped since the start is
    // thus treated differently from a rewind that began without one, where the new state is not
    // enabled.
    EXPECT_EQ(take_log(), (Log{"B.enable"}));

    // Dropping the current one in a rewind leaves nothing to bring up.
    timeline().begin_rewind();
    machine->remove_child(state("B"));
    timeline().end_rewind();
    EXPECT_TRUE(take_log().empty());
    // One failed check over both rewinds.
    EXPECT_EQ(failed_checks(), 1u);
}

}  // namespace
