#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/signal.h"
#include "engine/core/variant.h"
#include "engine/scene/node.h"
#include "utils/state.h"

class Timeline;

// The states of one owner, its children, switched by name. It follows the rewind timeline: the state
// in force when a rewind starts is remembered, and once the rewind ends the presentation is redone only
// if the machine now stands elsewhere.
//
// The owner steps it with physics_step, from its own physics step and from its re-simulation step.
class State_machine : public Node {
  public:
    explicit State_machine(std::string name = "State_machine") : Node(std::move(name)) {}

    // Follows the rewinds of the App's timeline, then initialises every child state and files it under
    // its node name. A second call sets up only the children filed since, and keeps its connections.
    void init(Node& owner);
    // The state already filed under `name` if there is one (`state` is then dropped); otherwise `state`
    // becomes a child named `name`, is initialised with the owner and filed. `state` must not be null.
    State& add_state(Node& owner, std::unique_ptr<State> state, std::string name);

    // Nothing when the request equals the current state. A name that was never filed is a failed check.
    void change_state(std::string_view name, const Variant& argument = {});
    // Leaves the current state (exit, and disable outside rewinds) and stands in none.
    void exit_state();
    // One tick of the current state; a change it asks for is made and the state in force then steps
    // once more with the same delta, its answer ignored.
    void physics_step(double delta);

    // Connected to the timeline's rewind signals by init().
    void save_state();
    void enable_state_if_changed();

    // A state that was freed or taken off the machine counts as never filed, and as none when current.
    State* current_state() const { return current_state_.get(*this); }
    const std::string& current_id() const;
    // The current state's argument, null when none.
    Variant argument() const;
    std::map<std::string, State*, std::less<>> states() const;
    State* get_state(std::string_view name) const;
    State* saved_state() const { return saved_state_.get(*this); }
    // [name, argument] of the saved state.
    const Array& saved_id() const { return saved_id_; }

  private:
    // A state as the machine keeps it: it reads as none once the state is freed or leaves the machine,
    // since modes add and drop states of a machine that lives on.
    class Filed {
      public:
        Filed() = default;
        explicit Filed(State* state)
            : state_(state), life_(state ? state->life() : std::weak_ptr<const void>()) {}
        State* get(const Node& machine) const {
            if (life_.expired() || state_->parent() != &machine) return nullptr;
            return state_;
        }

      private:
        State* state_ = nullptr;
        std::weak_ptr<const void> life_;
    };

    void file(State& state, Node& owner);
    bool is_same_state(std::string_view name, const Variant& argument) const;
    bool rewinding();
    Timeline* timeline_or_null();
    std::string owner_id() const;

    Node* owner_ = nullptr;
    Timeline* timeline_ = nullptr;
    bool connected_ = false;
    Filed current_state_;
    std::string current_id_;
    std::map<std::string, Filed, std::less<>> states_;
    Filed saved_state_;
    Array saved_id_{Variant(""), Variant()};
};
