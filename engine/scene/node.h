#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "engine/core/variant.h"

class SceneTree;

// INHERIT takes the parent's mode (PAUSABLE at the root). WHEN_PAUSED runs only while the tree is paused.
enum class Process_mode { INHERIT, PAUSABLE, WHEN_PAUSED, ALWAYS, DISABLED };

// A named element of the scene tree. A parent owns its children. Free nodes that may be running
// (a task, a handler, process) with queue_free(), which waits for the end of the frame.
class Node : public Object {
  public:
    explicit Node(std::string name = {});
    ~Node() override;

    const std::string& name() const { return name_; }
    void set_name(std::string name);
    Node* parent() const { return parent_; }
    SceneTree* tree() const { return tree_; }
    bool is_inside_tree() const { return tree_ != nullptr; }

    // Names are kept as given, clashes included: lookups find the first child with the name.
    Node& add_child(std::unique_ptr<Node> child);
    template <class T, class... A>
    T& emplace_child(A&&... args) {
        auto child = std::make_unique<T>(std::forward<A>(args)...);
        T& ref = *child;
        add_child(std::move(child));
        return ref;
    }
    // Null when `child` is not a child of this node. Its subtree leaves the tree first.
    std::unique_ptr<Node> remove_child(Node& child);

    const std::vector<std::unique_ptr<Node>>& children() const { return children_; }
    size_t child_count() const { return children_.size(); }
    Node* child(size_t index) const { return index < children_.size() ? children_[index].get() : nullptr; }
    int index_in_parent() const;  // -1 without a parent
    // Moves a child to another place among its siblings (clamped to the last); the others keep their order.
    void move_child(Node& child, size_t index);

    // "A/B/C", "." and ".." steps, or absolute "/root/A" (inside a tree only). Null when not found.
    Node* get_node(std::string_view path) const;
    template <class T>
    T* get_node_as(std::string_view path) const {
        return dynamic_cast<T*>(get_node(path));
    }
    // The same as get_node(path), kept in `cache` and given again while the nodes on the way keep their
    // children and names. Paths with ".." or from the root are looked up every time.
    struct Path_cache {
        std::string path;
        const Node* from = nullptr;
        Node* found = nullptr;
        std::vector<std::pair<const Node*, uint64_t>> passed;  // each node searched, and its version
    };
    Node* get_node(std::string_view path, Path_cache& cache) const;
    // "/root/A/B" inside a tree; outside one, the names from the topmost ancestor down ("A/B").
    std::string path() const;

    void add_to_group(std::string group);
    void remove_from_group(std::string_view group);
    bool is_in_group(std::string_view group) const;
    const std::vector<std::string>& groups() const { return groups_; }

    // Freed at the end of the tree's current process step (once, however often it is asked). A node
    // outside a tree stays marked and is queued when it enters one.
    void queue_free();
    bool is_queued_for_deletion() const { return queued_for_deletion_; }

    Process_mode process_mode = Process_mode::INHERIT;
    // Whether process callbacks, timers and task waits of this node run now (false outside a tree).
    bool can_process() const;
    Process_mode effective_process_mode() const;

    virtual void enter_tree() {}
    virtual void ready() {}  // once in the node's life, after its children are ready
    virtual void exit_tree() {}
    // Overrides of process, physics_process and internal_process are called by the tree. Node's own
    // are private: a call that lands there tells the tree that the node has none, and it stops calling.

    // Properties and methods by name, for animation tracks and data-driven calls. Each class answers
    // for its own names and hands the others to its base. set_property is false for an unknown
    // name or a value of the wrong type (nothing changes); get_property is null for an unknown name;
    // call_method is false when no class of the node lists the method or the arguments do not fit it.
    // Node: "name" (read only); method "queue_free".
    virtual bool set_property(std::string_view name, const Variant& value);
    virtual Variant get_property(std::string_view name) const;
    virtual bool call_method(std::string_view name, const Array& args);

    // Runs the task now up to its first suspension. The node owns it until it finishes; destroying
    // the node destroys the task, which is then never resumed.
    void start_task(Task<> task) { tasks_.start(std::move(task)); }
    size_t running_task_count() const { return tasks_.size(); }

    Signal<> tree_entered;
    Signal<> tree_exiting;

  protected:
    // Engine node types do their own bookkeeping here, so subclasses overriding ready()/process()
    // without calling the base cannot break them.
    virtual void internal_ready() {}

  private:
    friend class SceneTree;

    // What a node without its own step does: nothing, but the tree learns to skip it.
    enum Step_kind : uint8_t { PHYSICS_STEP = 1, PROCESS_STEP = 2, INTERNAL_STEP = 4 };
    virtual void process(double delta);
    virtual void physics_process(double delta);
    virtual void internal_process(double delta);
    bool steps(Step_kind kind) const { return (no_step_ & kind) == 0; }

    void propagate_enter(SceneTree* tree);
    void propagate_ready();
    void propagate_exit();
    void collect(std::vector<Node*>& out) const;
    Node* find_child(std::string_view name) const;

    std::string name_;
    Node* parent_ = nullptr;
    SceneTree* tree_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    std::vector<std::string> groups_;
    bool queued_for_deletion_ = false;
    bool ready_done_ = false;
    // Changes with every child added, removed, moved or renamed; never the same for two nodes.
    uint64_t children_version_;
    void children_changed();
    uint8_t no_step_ = 0;  // the Step_kinds that land in Node's own, which does nothing
    uint8_t listed_ = 0;   // the Step_kinds whose list in the tree holds this node
    Task_set tasks_;
};
