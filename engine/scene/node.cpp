/*
 * Keeps the tree of owned nodes, carries them in and out of a SceneTree, and finds them by path.
 * Entering runs parents before children, while ready and exit run children before parents.
 * Callbacks on the way may move or free nodes, so the propagate methods hold a life token and
 * check it, along with the tree or parent where it matters, before going on. Each change to a
 * node's list of children, or to a child's name, gives the node a new version, on which cached
 * path lookups rest.
 */
#include "engine/scene/node.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>

#include "engine/scene/scene_tree.h"

namespace {

// One counter serves all nodes, so even a new node placed at a freed one's address has a version
// that no cache has recorded.
std::atomic<uint64_t> last_children_version{0};

using Snapshot = std::vector<std::pair<Node*, std::weak_ptr<const void>>>;

// Callbacks may add, remove or free children while we walk them: walk a copy and re-check each entry.
Snapshot snapshot_children(const Node& node) {
    Snapshot out;
    out.reserve(node.child_count());
    for (const auto& child : node.children())
        out.emplace_back(child.get(), child->life());
    return out;
}

}  // namespace

Node::Node(std::string name) : name_(std::move(name)), children_version_(++last_children_version) {}

void Node::children_changed() {
    children_version_ = ++last_children_version;
}

void Node::set_name(std::string name) {
    name_ = std::move(name);
    // Lookups compare names while searching the parent's children, so the rename counts as a
    // change of the parent, not of this node.
    if (parent_) parent_->children_changed();
}

Node::~Node() {
    // Handlers tied to this node stop first, then its tasks go, so none of them resumes onto it.
    end_life();
    // Only a node that left its tree should die, but never leave the tree's lists pointing here.
    if (tree_) tree_->stepper_exited(*this);
    tasks_.clear();
    // Children are destroyed from last to first, one at a time, while this node's other members
    // still exist.
    while (!children_.empty())
        children_.pop_back();
}

Node& Node::add_child(std::unique_ptr<Node> child) {
    if (!child || child->parent_) std::abort();
    for (const Node* at = this; at; at = at->parent_) {
        if (at == child.get()) std::abort();  // a node cannot own its own ancestor
    }
    Node& ref = *child;
    ref.parent_ = this;
    children_.push_back(std::move(child));
    children_changed();
    if (tree_) {
        // Entering runs callbacks that may free the child or take it out again. Ready starts only
        // after the whole subtree has entered, and only if the child is still alive in the same
        // tree.
        std::weak_ptr<const void> life = ref.life();
        SceneTree* tree = tree_;
        ref.propagate_enter(tree);
        if (!life.expired() && ref.tree_ == tree) ref.propagate_ready();
    }
    return ref;
}

std::unique_ptr<Node> Node::remove_child(Node& child) {
    if (child.parent_ != this) return nullptr;
    if (child.tree_) {
        std::weak_ptr<const void> life = child.life();
        child.propagate_exit();
        // An exit callback may already have moved or freed it.
        if (life.expired() || child.parent_ != this) return nullptr;
    }
    // The position is looked up after the exit callbacks, since they may have added, removed or
    // reordered siblings.
    auto it = std::find_if(children_.begin(), children_.end(),
                           [&](const std::unique_ptr<Node>& c) { return c.get() == &child; });
    std::unique_ptr<Node> owned = std::move(*it);
    children_.erase(it);
    children_changed();
    owned->parent_ = nullptr;
    return owned;
}

int Node::index_in_parent() const {
    if (!parent_) return -1;
    const auto& siblings = parent_->children_;
    for (size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == this) return static_cast<int>(i);
    }
    return -1;
}

void Node::move_child(Node& child, size_t index) {
    if (child.parent_ != this) return;
    const int from = child.index_in_parent();
    std::unique_ptr<Node> owned = std::move(children_[static_cast<size_t>(from)]);
    children_.erase(children_.begin() + from);
    // The limit is taken after the erase, when the list is one shorter. Moving A to index 9 in A,
    // B, C, D leaves three nodes, so the index becomes 3 and the order B, C, D, A.
    index = std::min(index, children_.size());
    children_.insert(children_.begin() + static_cast<ptrdiff_t>(index), std::move(owned));
    children_changed();
    if (tree_ && static_cast<size_t>(from) != index) tree_->stepper_moved(child);
}

Node* Node::find_child(std::string_view name) const {
    for (const auto& child : children_) {
        if (child->name_ == name) return child.get();
    }
    return nullptr;
}

Node* Node::get_node(std::string_view path) const {
    if (path.empty()) return nullptr;
    Node* at = const_cast<Node*>(this);
    // An absolute path must start with the root's own name: for "/root/A", "root" is matched first
    // and the loop below walks on with "A".
    if (path.front() == '/') {
        if (!tree_) return nullptr;
        path.remove_prefix(1);
        size_t slash = path.find('/');
        std::string_view first = path.substr(0, slash);
        Node& root = tree_->root();
        if (first != root.name()) return nullptr;
        at = &root;
        if (slash == std::string_view::npos) return at;
        path.remove_prefix(slash + 1);
    }
    while (true) {
        size_t slash = path.find('/');
        std::string_view step = path.substr(0, slash);
        // An empty step matches nothing, so "A//B" and "A/" both give null.
        if (step.empty()) return nullptr;
        if (step == "..") {
            // Above the topmost node this is null, which the check below turns into "not found".
            at = at->parent_;
        } else if (step != ".") {
            at = at->find_child(step);
        }
        if (!at) return nullptr;
        if (slash == std::string_view::npos) return at;
        path.remove_prefix(slash + 1);
    }
}

Node* Node::get_node(std::string_view path, Path_cache& cache) const {
    if (cache.from == this && cache.path == path &&
        std::all_of(cache.passed.begin(), cache.passed.end(),
                    [](const auto& passed) { return passed.first->children_version_ == passed.second; }))
        return cache.found;
    // Marks the cache as unusable first, so a path that is not cached leaves no old answer to
    // match.
    cache.from = nullptr;
    Node* found = get_node(path);
    // The test is for the two characters anywhere, so a name such as "a..b" is also looked up
    // every time.
    if (path.empty() || path.front() == '/' || path.find("..") != std::string_view::npos) return found;
    // Each node searched on the way, from this one: while none changes, the walk ends the same. A
    // changed version is seen before any node below it is read, and versions are never reused.
    cache.passed.clear();
    const Node* at = this;
    for (std::string_view rest = path; at;) {
        const size_t slash = rest.find('/');
        const std::string_view step = rest.substr(0, slash);
        // For "A/B" this records the start node and A, but not B, whose children are never
        // searched. A failed step is recorded too, so a null answer is kept until that node's
        // children change.
        cache.passed.emplace_back(at, at->children_version_);
        if (step != ".") at = at->find_child(step);
        if (slash == std::string_view::npos) break;
        rest.remove_prefix(slash + 1);
    }
    cache.from = this;
    cache.path = path;
    cache.found = found;
    return found;
}

std::string Node::path() const {
    std::vector<const Node*> chain;
    for (const Node* at = this; at; at = at->parent_)
        chain.push_back(at);
    std::string out;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (tree_ || it != chain.rbegin()) out += '/';
        out += (*it)->name_;
    }
    return out;
}

void Node::add_to_group(std::string group) {
    if (!is_in_group(group)) groups_.push_back(std::move(group));
}

void Node::remove_from_group(std::string_view group) {
    std::erase_if(groups_, [&](const std::string& g) { return g == group; });
}

bool Node::is_in_group(std::string_view group) const {
    return std::find(groups_.begin(), groups_.end(), group) != groups_.end();
}

void Node::queue_free() {
    if (queued_for_deletion_) return;
    // Set even outside a tree: propagate_enter reads the mark and queues the node then.
    queued_for_deletion_ = true;
    if (tree_) tree_->queue_delete(*this);
}

Process_mode Node::effective_process_mode() const {
    for (const Node* at = this; at; at = at->parent_) {
        if (at->process_mode != Process_mode::INHERIT) return at->process_mode;
    }
    return Process_mode::PAUSABLE;
}

bool Node::can_process() const {
    if (!tree_) return false;
    switch (effective_process_mode()) {
        case Process_mode::ALWAYS: return true;
        case Process_mode::DISABLED: return false;
        case Process_mode::WHEN_PAUSED: return tree_->is_paused();
        // effective_process_mode() never returns INHERIT; it is listed to cover the enum and would
        // act as PAUSABLE.
        case Process_mode::INHERIT:
        case Process_mode::PAUSABLE: break;
    }
    return !tree_->is_paused();
}

void Node::propagate_enter(SceneTree* tree) {
    std::weak_ptr<const void> life = this->life();
    // Set before any callback, so enter_tree() and the tree_entered handlers already see the node
    // inside the tree.
    tree_ = tree;
    tree->stepper_entered(*this);
    if (queued_for_deletion_) tree->queue_delete(*this);
    enter_tree();
    // The callback may have freed this node, removed it or put it in another tree; going on would
    // touch dead memory or enter children into a tree their parent has left.
    if (life.expired() || tree_ != tree) return;
    tree_entered.emit();
    if (life.expired() || tree_ != tree) return;
    for (auto& [child, child_life] : snapshot_children(*this)) {
        // Children added by a callback above entered on their own.
        if (child_life.expired() || child->parent_ != this || child->tree_) continue;
        child->propagate_enter(tree);
        if (life.expired() || tree_ != tree) return;
    }
}

void Node::propagate_ready() {
    std::weak_ptr<const void> life = this->life();
    for (auto& [child, child_life] : snapshot_children(*this)) {
        if (child_life.expired() || child->parent_ != this || !child->tree_) continue;
        child->propagate_ready();
        if (life.expired() || !tree_) return;
    }
    // Tested after the children, because a node that enters a tree again may have gained children
    // that are not ready yet.
    if (ready_done_) return;
    // Set before the callbacks, so a nested pass through this node cannot run them twice.
    ready_done_ = true;
    internal_ready();
    if (life.expired() || !tree_) return;
    ready();
}

void Node::propagate_exit() {
    std::weak_ptr<const void> life = this->life();
    // Kept aside because the callbacks may change tree_, while the children still have to be
    // matched against the tree being left.
    SceneTree* tree = tree_;
    tree->stepper_exited(*this);
    for (auto& [child, child_life] : snapshot_children(*this)) {
        if (child_life.expired() || child->parent_ != this || child->tree_ != tree) continue;
        child->propagate_exit();
        if (life.expired()) return;
    }
    exit_tree();
    if (life.expired()) return;
    tree_exiting.emit();
    if (life.expired()) return;
    // Children added by the callbacks above entered the tree: take them out too.
    while (true) {
        // The search starts over after each exit, as the callbacks may have changed the list and
        // made an iterator invalid.
        auto it = std::find_if(children_.begin(), children_.end(),
                               [&](const std::unique_ptr<Node>& c) { return c->tree_ == tree; });
        if (it == children_.end()) break;
        (*it)->propagate_exit();
        if (life.expired()) return;
    }
    // Cleared last, so the exit callbacks can still reach the tree.
    tree_ = nullptr;
}

void Node::process(double) {
    if (tree_) tree_->learn_idle(*this, PROCESS_STEP);
}

void Node::physics_process(double) {
    if (tree_) tree_->learn_idle(*this, PHYSICS_STEP);
}

void Node::internal_process(double) {
    if (tree_) tree_->learn_idle(*this, INTERNAL_STEP);
}

void Node::collect(std::vector<Node*>& out) const {
    // A node goes in before its children, and siblings keep their order.
    out.push_back(const_cast<Node*>(this));
    for (const auto& child : children_)
        child->collect(out);
}

bool Node::set_property(std::string_view name, const Variant& value) {
    (void)name;
    (void)value;
    return false;
}

Variant Node::get_property(std::string_view name) const {
    if (name == "name") return name_;
    return {};
}

bool Node::call_method(std::string_view name, const Array& args) {
    // A call with arguments is refused and returns false, without queueing the node.
    if (name == "queue_free" && args.empty()) {
        queue_free();
        return true;
    }
    return false;
}
