/*
 * Checks that SceneTree calls the physics and process steps of its nodes in tree order, parents
 * first, while nodes are added, moved, removed, disabled or paused. The stepping nodes append a
 * line to a log shared through the fixture, and a plain recursive walk works out the lines that
 * should be there, so the two can be compared after a change. Two further tests change the tree
 * from inside a running step by way of a callback on one of the nodes.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/node.h"
#include "engine/scene/scene_tree.h"

namespace {

using Log = std::vector<std::string>;

// Steps in both, logging "<step> <name>".
class Stepper : public Node {
  public:
    Stepper(std::string name, Log& log) : Node(std::move(name)), log_(log) {}
    void process(double) override {
        // Logged before the callback runs, so this node's own line comes ahead of whatever the
        // callback causes.
        log_.push_back("process " + name());
        if (on_process) on_process();
    }
    void physics_process(double) override { log_.push_back("physics " + name()); }

    // Empty by default; a test sets it to change the tree in the middle of a process step.
    std::function<void()> on_process;

  private:
    Log& log_;
};

// Steps in physics only.
class Physics_only : public Node {
  public:
    Physics_only(std::string name, Log& log) : Node(std::move(name)), log_(log) {}
    void physics_process(double) override { log_.push_back("physics " + name()); }

  private:
    Log& log_;
};

// What the steps must call: every node with that step that can process, parents before children.
void expected_steps(const Node& node, const char* step, Log& out) {
    // The type is found by dynamic_cast, so a plain Node adds no line of its own, but the walk
    // still goes on to its children.
    const bool has = std::string(step) == "physics" ? dynamic_cast<const Physics_only*>(&node) != nullptr ||
                                                          dynamic_cast<const Stepper*>(&node) != nullptr
                                                    : dynamic_cast<const Stepper*>(&node) != nullptr;
    // Each node is asked for itself: one that cannot process does not keep the walk from its
    // children, which may have a process_mode of their own.
    if (has && node.can_process()) out.push_back(std::string(step) + " " + node.name());
    for (const auto& child : node.children())
        expected_steps(*child, step, out);
}

struct Steps_fixture : testing::Test {
    // Declared before tree and so destroyed after it, because the nodes the tree owns hold
    // references to this log.
    Log log;
    SceneTree tree;

    Node& stepper(Node& parent, const char* name) {
        return parent.add_child(std::make_unique<Stepper>(name, log));
    }
    Node& physics_only(Node& parent, const char* name) {
        return parent.add_child(std::make_unique<Physics_only>(name, log));
    }
    Node& plain(Node& parent, const char* name) { return parent.emplace_child<Node>(name); }

    // One tick, checked against a walk of the tree as it stands.
    void expect_tree_order() {
        // Worked out before the steps run, as one whole physics pass and then one whole process
        // pass, to match the two calls below.
        Log expected;
        expected_steps(tree.root(), "physics", expected);
        expected_steps(tree.root(), "process", expected);
        log.clear();
        tree.physics_step(0.1);
        tree.process_step(0.1);
        EXPECT_EQ(log, expected);
    }
};

TEST_F(Steps_fixture, StepOrderFollowsTheTreeThroughEveryChange) {
    Node& a = plain(tree.root(), "A");
    Node& b = stepper(a, "B");
    physics_only(a, "C");
    Node& d = stepper(tree.root(), "D");
    Node& e = plain(d, "E");
    stepper(e, "F");
    expect_tree_order();  // the plain nodes showed they have no step

    // The changes run in order on one tree, each starting from what the last one left. By the time
    // E is removed, B has been moved under it, and both are destroyed with the dropped return
    // value, so later entries must not use b or e. Index 10 lies past A's four children and means
    // the last place.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"add under a plain node, first", [&] { a.move_child(stepper(a, "G"), 0); }},
        {"add a subtree of plain and stepping nodes", [&] { stepper(plain(e, "H"), "I"); }},
        {"add a plain node between steppers", [&] { a.move_child(plain(a, "J"), 1); }},
        {"move a child last", [&] { a.move_child(b, 10); }},
        {"move a subtree holding steppers first", [&] { tree.root().move_child(d, 0); }},
        {"swap siblings",
         [&] {
             // A's children are G, J, C, B at this point. Moving C to the front and then B gives
             // B, C, G, J.
             a.move_child(*a.get_node("C"), 0);
             a.move_child(b, 0);
         }},
        {"reparent a stepper under another branch", [&] { e.add_child(a.remove_child(b)); }},
        {"reparent a subtree", [&] { a.add_child(d.remove_child(e)); }},
        {"remove a subtree", [&] { a.remove_child(e); }},
        {"disable a branch", [&] { a.process_mode = Process_mode::DISABLED; }},
        {"pause with one branch running",
         [&] {
             // A was disabled by the change before; with ALWAYS its branch goes on stepping while
             // the rest of the tree is paused.
             a.process_mode = Process_mode::ALWAYS;
             tree.set_paused(true);
         }},
        {"unpause", [&] { tree.set_paused(false); }},
        {"more of a type known to lack a step",
         [&] { plain(d, "K").add_child(std::make_unique<Stepper>("L", log)); }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        change();
        expect_tree_order();
    }
}

TEST_F(Steps_fixture, NodesChangedDuringAStepKeepTheirTurnAsTheTreeWasAtItsStart) {
    Node& a = stepper(tree.root(), "A");
    Node& b = stepper(tree.root(), "B");
    Node& c = stepper(tree.root(), "C");
    Node& d = stepper(tree.root(), "D");
    std::unique_ptr<Node> removed;
    bool first = true;
    static_cast<Stepper&>(a).on_process = [&] {
        // Changes the tree in the first step only; in the second, the callback returns at once and
        // the new order can be seen undisturbed.
        if (!std::exchange(first, false)) return;
        tree.root().move_child(d, 0);              // still stepped last this time
        b.add_child(tree.root().remove_child(c));  // moved under B: stepped in its old turn
        // The owner is kept, so D is still alive when its turn comes and is skipped for being out
        // of the tree, not for being destroyed.
        removed = tree.root().remove_child(d);     // out of the tree: skipped
        stepper(a, "New");                         // waits for the next step
    };
    log.clear();
    tree.process_step(0.1);
    EXPECT_EQ(log, (Log{"process A", "process B", "process C"}));
    log.clear();
    tree.process_step(0.1);
    // The tree is now A with New under it, then B with C under it, and the second step follows
    // that order.
    EXPECT_EQ(log, (Log{"process A", "process New", "process B", "process C"}));
}

// The owner returned by remove_child is dropped, so B and B1 are destroyed during A's turn, while
// B1's own turn is still to come. The step has to pass over it without touching it.
TEST_F(Steps_fixture, ANodeFreedByAnEarlierOneIsNotStepped) {
    Node& a = stepper(tree.root(), "A");
    Node& b = plain(tree.root(), "B");
    stepper(b, "B1");
    static_cast<Stepper&>(a).on_process = [&] { tree.root().remove_child(b); };
    log.clear();
    tree.process_step(0.1);
    EXPECT_EQ(log, Log{"process A"});
    expect_tree_order();
}

}  // namespace
