/*
 * Checks the life of scene nodes: the order of callbacks when subtrees enter, leave and are freed,
 * lookups by path and group, pause modes, and which nodes get stepped while the tree changes. The
 * order tests hang logging nodes under a SceneTree, run a step and compare the whole log, so a
 * missing, extra or misplaced call shows. The last group can also derive the expected calls from a
 * fresh walk of the tree. Destructors write to the log too, so it is declared before the tree and
 * outlives it.
 */
#include "engine/scene/node.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/scene_tree.h"

namespace {

using Log = std::vector<std::string>;

// Logs its callbacks as "<event> <name>".
class Probe : public Node {
  public:
    Probe(std::string name, Log& log) : Node(std::move(name)), log_(log) {}
    // Runs before the Node base is torn down, so name() still works and a parent's line comes
    // before those of the children it owns.
    ~Probe() override { log_.push_back("free " + name()); }
    void enter_tree() override { log_.push_back("enter " + name()); }
    void ready() override { log_.push_back("ready " + name()); }
    void exit_tree() override { log_.push_back("exit " + name()); }
    void process(double) override {
        log_.push_back("process " + name());
        // The line is logged before the hook runs, so whatever the hook causes appears after it.
        // Calling an empty std::function would throw, hence the test.
        if (on_process) on_process();
    }
    void physics_process(double) override { log_.push_back("physics " + name()); }

    std::function<void()> on_process;

  private:
    // Held by reference; it must outlive the probe, whose destructor still writes to it.
    Log& log_;
};

std::unique_ptr<Probe> probe(const char* name, Log& log) {
    return std::make_unique<Probe>(name, log);
}

TEST(Node, EnterReadyExitOrder) {
    Log log;
    SceneTree tree;
    // The subtree is built while detached, so adding A to the root sets off the callbacks of all
    // four nodes in one go.
    auto a = probe("A", log);
    Node& b = a->add_child(probe("B", log));
    a->add_child(probe("C", log));
    b.add_child(probe("D", log));
    // The signals show their place among the callbacks: tree_entered comes after B's own
    // enter_tree and before its children enter, tree_exiting after B's own exit_tree.
    b.tree_entered.connect(b, [&] { log.push_back("signal entered B"); });
    b.tree_exiting.connect(b, [&] { log.push_back("signal exiting B"); });
    Node& a_ref = tree.root().add_child(std::move(a));
    // Entering goes from parent to child, ready from child to parent: D is ready before B, and A
    // comes last, once B and C are done.
    EXPECT_EQ(log, (Log{"enter A", "enter B", "signal entered B", "enter D", "enter C", "ready D", "ready B",
                        "ready C", "ready A"}));

    log.clear();
    // Ownership comes back to the caller, so nothing is freed and the reference b stays valid for
    // the check below.
    std::unique_ptr<Node> taken = tree.root().remove_child(a_ref);
    EXPECT_EQ(log, (Log{"exit D", "exit B", "signal exiting B", "exit C", "exit A"}));
    EXPECT_FALSE(b.is_inside_tree());

    log.clear();
    tree.root().add_child(std::move(taken));
    EXPECT_EQ(log, (Log{"enter A", "enter B", "signal entered B", "enter D", "enter C"}));  // ready only once
}

TEST(Node, GetNodePaths) {
    SceneTree tree;
    Node& a = tree.root().emplace_child<Node>("A");
    Node& b = a.emplace_child<Node>("B");
    Node& c = b.emplace_child<Node>("C");
    // Siblings may share a name; a lookup then gives the first one in child order.
    Node& first_twin = a.emplace_child<Node>("Twin");
    a.emplace_child<Node>("Twin");
    struct Case {
        const Node* from;
        const char* path;
        const Node* expected;
    };
    // A leading slash starts above the root, so the first name has to be root, and "/A" finds
    // nothing. Empty parts, as in "B//C" or "B/", make the whole path fail, as does climbing above
    // the root. From C, "../../B/./C" goes to B, A, B, B again and back to C.
    const std::vector<Case> cases = {
        {&a, "B", &b},
        {&a, "B/C", &c},
        {&tree.root(), "A/B/C", &c},
        {&c, "..", &b},
        {&c, ".", &c},
        {&c, "../../B/./C", &c},
        {&c, "/root/A/B", &b},
        {&c, "/root", &tree.root()},
        {&a, "Twin", &first_twin},
        {&tree.root(), "..", nullptr},
        {&c, "/root/..", nullptr},
        {&c, "/A", nullptr},
        {&c, "/", nullptr},
        {&a, "", nullptr},
        {&a, "B//C", nullptr},
        {&a, "B/", nullptr},
        {&a, "Missing", nullptr},
        {&a, "B/C/D", nullptr},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(test.from->get_node(test.path), test.expected) << test.from->name() << " -> " << test.path;
    }
    EXPECT_EQ(c.path(), "/root/A/B/C");

    // Holding the branch keeps b and c alive outside the tree. Relative paths still work there,
    // and path() starts at the branch's top node without a slash.
    std::unique_ptr<Node> outside = a.remove_child(b);
    EXPECT_EQ(c.get_node("/root/A"), nullptr);  // absolute paths need a tree
    EXPECT_EQ(c.get_node(".."), &b);
    EXPECT_EQ(c.path(), "B/C");
}

TEST(Node, GroupsInTreeOrder) {
    SceneTree tree;
    Node& a = tree.root().emplace_child<Node>("A");
    Node& b = a.emplace_child<Node>("B");
    Node& c = tree.root().emplace_child<Node>("C");
    // C joins first and B joins twice, yet the result lists B once and ahead of C, because the
    // order comes from the tree and not from joining.
    c.add_to_group("enemies");
    b.add_to_group("enemies");
    b.add_to_group("enemies");
    a.add_to_group("friends");
    EXPECT_EQ(tree.get_nodes_in_group("enemies"), (std::vector<Node*>{&b, &c}));
    b.remove_from_group("enemies");
    EXPECT_FALSE(b.is_in_group("enemies"));
    EXPECT_EQ(tree.get_nodes_in_group("enemies"), (std::vector<Node*>{&c}));
    // Kept in a variable so that A is still alive: the group is empty because A left the tree, not
    // because it was destroyed.
    std::unique_ptr<Node> gone = tree.root().remove_child(a);
    EXPECT_TRUE(tree.get_nodes_in_group("friends").empty());
}

TEST(Node, ProcessRunsParentsBeforeChildrenPhysicsSeparately) {
    Log log;
    SceneTree tree;
    Node& a = tree.root().add_child(probe("A", log));
    a.add_child(probe("B", log));
    tree.root().add_child(probe("C", log));
    // Drops the enter and ready lines of the setup, so the comparisons see only the steps.
    log.clear();
    tree.physics_step(0.1);
    EXPECT_EQ(log, (Log{"physics A", "physics B", "physics C"}));
    log.clear();
    tree.process_step(0.1);
    EXPECT_EQ(log, (Log{"process A", "process B", "process C"}));
    // Each kind of step advances only its own counter.
    EXPECT_EQ(tree.process_frames(), 1u);
    EXPECT_EQ(tree.physics_frames(), 1u);
}

TEST(Node, ProcessModesAgainstPause) {
    using M = Process_mode;
    struct Case {
        M parent, child;
        bool paused;
        bool runs;
    };
    // A child on INHERIT takes its parent's mode, and with INHERIT all the way up it acts as
    // PAUSABLE. A mode of its own replaces the parent's entirely: an ALWAYS child runs under a
    // DISABLED parent, and a DISABLED child stays still under an ALWAYS one.
    const std::vector<Case> cases = {
        {M::INHERIT, M::INHERIT, false, true},      {M::INHERIT, M::INHERIT, true, false},
        {M::PAUSABLE, M::INHERIT, false, true},     {M::PAUSABLE, M::INHERIT, true, false},
        {M::WHEN_PAUSED, M::INHERIT, false, false}, {M::WHEN_PAUSED, M::INHERIT, true, true},
        {M::ALWAYS, M::INHERIT, false, true},       {M::ALWAYS, M::INHERIT, true, true},
        {M::DISABLED, M::INHERIT, false, false},    {M::DISABLED, M::INHERIT, true, false},
        {M::DISABLED, M::ALWAYS, true, true},       {M::ALWAYS, M::PAUSABLE, true, false},
        {M::ALWAYS, M::DISABLED, false, false},     {M::PAUSABLE, M::WHEN_PAUSED, true, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << "parent " << int(test.parent) << " child " << int(test.child)
                                        << " paused " << test.paused);
        Log log;
        SceneTree tree;
        Node& parent = tree.root().emplace_child<Node>("P");
        parent.process_mode = test.parent;
        Node& child = parent.add_child(probe("C", log));
        child.process_mode = test.child;
        tree.set_paused(test.paused);
        log.clear();
        tree.physics_step(0.1);
        tree.process_step(0.1);
        // The query has to agree with what the two steps really called.
        EXPECT_EQ(child.can_process(), test.runs);
        EXPECT_EQ(log, test.runs ? (Log{"physics C", "process C"}) : Log{});
    }
}

TEST(Node, QueueFreeWaitsForTheEndOfTheStepAndFreesOnce) {
    Log log;
    SceneTree tree;
    // The cast is valid because probe() made the object; add_child returns it as a plain Node&.
    Probe& a = static_cast<Probe&>(tree.root().add_child(probe("A", log)));
    Probe& b = static_cast<Probe&>(tree.root().add_child(probe("B", log)));
    a.add_child(probe("A1", log));
    bool b_saw_a = false;
    // Queuing twice must still free the node once.
    a.on_process = [&] {
        a.queue_free();
        a.queue_free();
    };
    // B is stepped after A has queued itself, so finding A by path shows that it is still in the
    // tree.
    b.on_process = [&] { b_saw_a = tree.root().get_node("A") == &a; };
    log.clear();
    tree.process_step(0.1);
    EXPECT_TRUE(b_saw_a);
    // The queued node's child still gets its turn. At the end the subtree exits from the bottom up
    // and is then freed from the top down.
    EXPECT_EQ(log, (Log{"process A", "process A1", "process B", "exit A1", "exit A", "free A", "free A1"}));
    EXPECT_EQ(tree.root().child_count(), 1u);
    log.clear();
    tree.process_step(0.1);
    EXPECT_EQ(log, Log{"process B"});
}

TEST(Node, QueuedNodeAndItsAncestorBothFreedSafely) {
    Log log;
    SceneTree tree;
    Node& a = tree.root().add_child(probe("A", log));
    Node& b = a.add_child(probe("B", log));
    // The child is queued before its ancestor, and the frees follow that order: B goes on its own,
    // then A without it. Neither may be freed a second time through the other.
    b.queue_free();
    a.queue_free();
    log.clear();
    tree.process_step(0.1);
    EXPECT_EQ(log, (Log{"process A", "process B", "exit B", "free B", "exit A", "free A"}));
    EXPECT_EQ(tree.root().child_count(), 0u);
}

TEST(Node, NodesAddedOrRemovedDuringAStep) {
    Log log;
    SceneTree tree;
    Probe& a = static_cast<Probe&>(tree.root().add_child(probe("A", log)));
    Node& b = tree.root().add_child(probe("B", log));
    bool first = true;
    a.on_process = [&] {
        // B is freed in the first step, so running the change again would use a dangling
        // reference.
        if (!first) return;
        first = false;
        tree.root().remove_child(b);  // dropped: freed right now, before its turn
        a.add_child(probe("New", log));
    };
    log.clear();
    tree.process_step(0.1);
    // The new node enters and becomes ready at once, inside A's callback, but is not processed
    // until the next step.
    EXPECT_EQ(log, (Log{"process A", "exit B", "free B", "enter New", "ready New"}));
    log.clear();
    tree.process_step(0.1);
    EXPECT_EQ(log, (Log{"process A", "process New"}));
}

TEST(Node, CallDeferredRunsAtTheEndOfTheStepWhileItsOwnerLives) {
    Log log;
    SceneTree tree;
    Probe& a = static_cast<Probe&>(tree.root().add_child(probe("A", log)));
    // Never added to the tree: a deferred call is tied to its owner's lifetime, not to its place
    // in the tree.
    auto owner = std::make_unique<Node>("owner");
    a.on_process = [&] {
        tree.call_deferred(a, [&] { log.push_back("deferred kept"); });
        tree.call_deferred(*owner, [&] { log.push_back("deferred dropped"); });
        // Dies after queuing its call but before the step ends, so that call is dropped. A second
        // step would dereference the empty pointer, so the test runs just one.
        owner.reset();
    };
    log.clear();
    tree.process_step(0.1);
    EXPECT_EQ(log, (Log{"process A", "deferred kept"}));
}

TEST(Node, TreeDestructionExitsEveryNode) {
    Log log;
    {
        SceneTree tree;
        Node& a = tree.root().add_child(probe("A", log));
        a.add_child(probe("B", log));
        log.clear();
    }
    // The whole tree exits from the bottom up before the first node is freed, so no exit callback
    // meets a parent that is already gone.
    EXPECT_EQ(log, (Log{"exit B", "exit A", "free A", "free B"}));
}

TEST(Node, CachedLookupsFollowEveryChangeOnTheWay) {
    SceneTree tree;
    Node& base = tree.root().emplace_child<Node>("Base");
    Node& a = base.emplace_child<Node>("A");
    Node& b = a.emplace_child<Node>("B");
    b.emplace_child<Node>("C");
    Node& other = base.emplace_child<Node>("Other");
    // Holds A between the change that detaches it and the one that adds it elsewhere.
    std::unique_ptr<Node> kept;

    // Run in this order, each change building on the ones before. The twins matter most: a new
    // first child of the same name must take over a path whose old target still exists. In the
    // last change the returned pointer is dropped, so the old target is destroyed and a stale
    // cache would point to freed memory.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"nothing", [] {}},
        {"a sibling of the same name comes first",
         [&] {
             Node& twin = a.emplace_child<Node>("B");
             twin.emplace_child<Node>("C");
             a.move_child(twin, 0);
         }},
        {"the first of the same name moves last", [&] { a.move_child(*a.child(0), 5); }},
        {"the target is renamed", [&] { b.get_node("C")->set_name("D"); }},
        {"a node on the way is renamed", [&] { b.set_name("E"); }},
        {"it is renamed back", [&] { b.set_name("B"); }},
        {"the target gets a twin before it",
         [&] {
             Node& twin = b.emplace_child<Node>("D");
             b.move_child(twin, 0);
             twin.set_name("C");
         }},
        {"a node on the way leaves", [&] { kept = base.remove_child(a); }},
        {"it comes back under another", [&] { other.add_child(std::move(kept)); }},
        {"and back where it was", [&] { base.add_child(other.remove_child(a)); }},
        {"the target is freed", [&] { b.remove_child(*b.get_node("C")); }},
    };
    // Covers the plain route, dots, a detour through a parent, a path that ends halfway, one that
    // fails on its empty part, and one that also depends on the sibling Other.
    const char* paths[] = {"A/B/C", "A/./B/C", "A/B", "A/B/../B/C", "A//B", "Other/../A/B/C"};
    // One cache per path, kept through all the changes, so an entry left over from an earlier
    // shape of the tree would show.
    std::vector<Node::Path_cache> caches(std::size(paths));
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        change();
        for (size_t i = 0; i < std::size(paths); ++i) {
            SCOPED_TRACE(paths[i]);
            // The first lookup meets a cache filled before the change, the second one filled after
            // it. The lookup without a cache gives the right answer for both.
            EXPECT_EQ(base.get_node(paths[i], caches[i]), base.get_node(paths[i]));
            EXPECT_EQ(base.get_node(paths[i], caches[i]), base.get_node(paths[i]));  // from the cache
        }
    }
}

// The step calls of a probe log, without the enter, exit and free lines.
Log steps_in(const Log& log) {
    Log steps;
    for (const std::string& line : log) {
        if (line.starts_with("process ") || line.starts_with("physics ")) steps.push_back(line);
    }
    return steps;
}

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
    // The type tells which steps a node has: Probe has both, Physics_only has just physics, and a
    // plain Node has neither.
    const bool has = std::string(step) == "physics" ? dynamic_cast<const Physics_only*>(&node) != nullptr ||
                                                          dynamic_cast<const Probe*>(&node) != nullptr
                                                    : dynamic_cast<const Probe*>(&node) != nullptr;
    // A node that cannot process is left out, but the walk goes on to its children, since a mode
    // of their own may let them run.
    if (has && node.can_process()) out.push_back(std::string(step) + " " + node.name());
    for (const auto& child : node.children())
        expected_steps(*child, step, out);
}

// Members are destroyed in reverse order, so with the log declared first, nodes freed along with
// the tree can still write to it.
struct Tree_steps : testing::Test {
    Log log;
    SceneTree tree;

    Node& stepper(Node& parent, const char* name) {
        return parent.add_child(std::make_unique<Probe>(name, log));
    }
    Node& physics_only(Node& parent, const char* name) {
        return parent.add_child(std::make_unique<Physics_only>(name, log));
    }
    Node& plain(Node& parent, const char* name) { return parent.emplace_child<Node>(name); }

    // One tick, checked against a walk of the tree as it stands.
    void expect_tree_order() {
        // Worked out before the steps run, from the same tree they are about to see; the walk
        // itself logs nothing.
        Log expected;
        expected_steps(tree.root(), "physics", expected);
        expected_steps(tree.root(), "process", expected);
        // Removes what the change itself logged, such as enter and free lines.
        log.clear();
        tree.physics_step(0.1);
        tree.process_step(0.1);
        EXPECT_EQ(steps_in(log), expected);
    }
};

TEST_F(Tree_steps, StepOrderFollowsTheTreeThroughEveryChange) {
    Node& a = plain(tree.root(), "A");
    Node& b = stepper(a, "B");
    physics_only(a, "C");
    Node& d = stepper(tree.root(), "D");
    Node& e = plain(d, "E");
    stepper(e, "F");
    expect_tree_order();  // the plain nodes showed they have no step

    // Each entry starts from the tree the previous one left. Removing E drops the returned pointer
    // and so also frees B, F, H and I, which is why the later entries touch only A, D and the
    // tree.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"add under a plain node, first", [&] { a.move_child(stepper(a, "G"), 0); }},
        {"add a subtree of plain and stepping nodes", [&] { stepper(plain(e, "H"), "I"); }},
        {"add a plain node between steppers", [&] { a.move_child(plain(a, "J"), 1); }},
        {"move a child last", [&] { a.move_child(b, 10); }},
        {"move a subtree holding steppers first", [&] { tree.root().move_child(d, 0); }},
        {"swap siblings",
         [&] {
             // Two moves to the front: C goes first, then B before it, which reverses their former
             // order.
             a.move_child(*a.get_node("C"), 0);
             a.move_child(b, 0);
         }},
        {"reparent a stepper under another branch", [&] { e.add_child(a.remove_child(b)); }},
        {"reparent a subtree", [&] { a.add_child(d.remove_child(e)); }},
        {"remove a subtree", [&] { a.remove_child(e); }},
        {"disable a branch", [&] { a.process_mode = Process_mode::DISABLED; }},
        {"pause with one branch running",
         [&] {
             // A's branch keeps running through the pause, while D inherits its mode and stops.
             a.process_mode = Process_mode::ALWAYS;
             tree.set_paused(true);
         }},
        {"unpause", [&] { tree.set_paused(false); }},
        {"more of a type known to lack a step",
         [&] { plain(d, "K").add_child(std::make_unique<Probe>("L", log)); }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        change();
        expect_tree_order();
    }
}

TEST_F(Tree_steps, NodesChangedDuringAStepKeepTheirTurnAsTheTreeWasAtItsStart) {
    Node& a = stepper(tree.root(), "A");
    Node& b = stepper(tree.root(), "B");
    Node& c = stepper(tree.root(), "C");
    Node& d = stepper(tree.root(), "D");
    // Keeps D alive after its removal, so that it is skipped for having left the tree and not for
    // having been freed.
    std::unique_ptr<Node> removed;
    bool first = true;
    static_cast<Probe&>(a).on_process = [&] {
        // Makes the changes once only; in the second step C and D are no longer children of the
        // root.
        if (!std::exchange(first, false)) return;
        tree.root().move_child(d, 0);              // still stepped last this time
        b.add_child(tree.root().remove_child(c));  // moved under B: stepped in its old turn
        removed = tree.root().remove_child(d);     // out of the tree: skipped
        stepper(a, "New");                         // waits for the next step
    };
    log.clear();
    tree.process_step(0.1);
    EXPECT_EQ(steps_in(log), (Log{"process A", "process B", "process C"}));
    log.clear();
    tree.process_step(0.1);
    // The second step follows the new shape: New comes right after its parent A, and C runs as a
    // child of B.
    EXPECT_EQ(steps_in(log), (Log{"process A", "process New", "process B", "process C"}));
}

TEST_F(Tree_steps, ANodeFreedByAnEarlierOneIsNotStepped) {
    Node& a = stepper(tree.root(), "A");
    Node& b = plain(tree.root(), "B");
    stepper(b, "B1");
    // The flag lives inside the callback, which has to be mutable to change it. Without it the
    // next process step would use b after it was freed.
    static_cast<Probe&>(a).on_process = [&, once = true]() mutable {
        if (std::exchange(once, false)) tree.root().remove_child(b);
    };
    log.clear();
    tree.process_step(0.1);
    EXPECT_EQ(steps_in(log), Log{"process A"});
    // Checks that later steps have forgotten the freed branch as well: only A is left to call.
    expect_tree_order();
}

}  // namespace
