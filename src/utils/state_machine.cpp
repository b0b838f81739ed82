/*
 * Runs one current state at a time and switches between the states filed by name. A change calls
 * exit and disable on the old state, then enter and enable on the new one; during a rewind disable
 * and enable are left out. The rewind's start therefore records the state in force, and its end
 * makes up for the presentation once if the state differs. States are reached through handles that
 * can turn up null, because calls into a state may remove states.
 */
#include "utils/state_machine.h"

#include "app.h"
#include "network/synced_object.h"
#include "network/timeline.h"
#include "utils/debug.h"

void State_machine::init(Node& owner) {
    owner_ = &owner;
    Timeline* line = timeline_or_null();
    // init may run again; connecting twice to the same timeline would run each handler twice per
    // rewind.
    if (line && !(connected_ && line == timeline_)) {
        timeline_ = line;
        connected_ = true;
        // The machine is the receiver: the connections die with it, whoever outlives whom.
        line->rewind_started.connect(*this, [this] { save_state(); });
        line->rewind_ended.connect(*this, [this] { enable_state_if_changed(); });
    }
    for (const auto& child : children()) {
        auto* state = dynamic_cast<State*>(child.get());
        // Filed already, and so set up: a second init must not start it over.
        if (state && !get_state(state->name())) file(*state, owner);
    }
}

void State_machine::file(State& state, Node& owner) {
    // The state is not in the map yet during its own init, so get_state does not find it by name
    // there.
    state.init(owner);
    states_[state.name()] = Filed(&state);
}

State& State_machine::add_state(Node& owner, std::unique_ptr<State> state, std::string name) {
    // A name already filed wins: the existing state is returned and the one passed in is
    // destroyed.
    if (State* filed = get_state(name)) return *filed;
    if (!owner_) owner_ = &owner;
    // Named before filing, because file takes the map key from the state's name.
    state->set_name(std::move(name));
    State& added = static_cast<State&>(add_child(std::move(state)));
    file(added, owner);
    return added;
}

State* State_machine::get_state(std::string_view name) const {
    auto it = states_.find(name);
    return it == states_.end() ? nullptr : it->second.get(*this);
}

std::map<std::string, State*, std::less<>> State_machine::states() const {
    std::map<std::string, State*, std::less<>> live;
    for (const auto& [name, filed] : states_) {
        if (State* state = filed.get(*this)) live.emplace(name, state);
    }
    return live;
}

const std::string& State_machine::current_id() const {
    static const std::string none;
    // current_id_ can outlast a dropped state, so the handle decides; the static empty string
    // gives the reference something lasting to point to.
    return current_state() ? current_id_ : none;
}

Variant State_machine::argument() const {
    const State* current = current_state();
    return current ? current->argument() : Variant();
}

bool State_machine::is_same_state(std::string_view name, const Variant& argument) const {
    // An array never equals a non-array, so 3 against [3] is a change.
    const State* current = current_state();
    return current && name == current_id_ && argument == current->argument();
}

void State_machine::change_state(std::string_view name, const Variant& argument) {
    // The same name with a different argument passes this test, so the state is exited and entered
    // again.
    if (is_same_state(name, argument)) return;
    if (!get_state(name)) {
        debug().check(false, owner_id(), ".change_state to a state never filed: ", name);
        return;
    }
    if constexpr (Timeline::DEBUG) debug().print(owner_id(), ".change_state(", current_id(), "->", name, ")");
    // Read once, so that disable and enable follow the same answer throughout the change.
    const bool presenting = !rewinding();
    // name is only a view, possibly into current_id_, and the text is needed after exit has run
    // and while current_id_ is reassigned.
    const std::string next_id(name);
    // The calls into the states may drop states of this machine: each one is looked up again after.
    if (State* previous = current_state()) {
        const Filed leaving = current_state_;
        previous->exit();
        if (State* still = leaving.get(*this); still && presenting) still->disable();
    }
    State* next = get_state(next_id);
    // Set before enter, so the new state already counts as current while it is being entered.
    current_state_ = Filed(next);
    current_id_ = next ? next_id : std::string();
    if (!next) return;
    next->enter(argument);
    if (State* still = current_state_.get(*this); still && presenting) still->enable();
}

void State_machine::exit_state() {
    State* previous = current_state();
    if (!previous) return;
    const Filed leaving = current_state_;
    previous->exit();
    if (State* still = leaving.get(*this); still && !rewinding()) still->disable();
    // Cleared only now, so that exit and disable still run with this state as the current one.
    current_state_ = Filed();
    current_id_.clear();
}

// The request from the first step is acted on; the result of the closing step is discarded, so a
// further change asked for there is not made.
void State_machine::physics_step(double delta) {
    State* current = current_state();
    if (!current) return;
    const Variant request = current->physics_step(delta);
    if (request.is_null()) return;
    if (request.is_text()) {
        // Checked here although change_state checks too: returning keeps the old state from taking
        // a second step this tick.
        if (!get_state(request.as_text())) {
            debug().check(false, owner_id(), " asked for a state never filed: ", request.as_text());
            return;
        }
        change_state(request.as_text());
    } else if (request.is_array() && !request.as_array().empty() && request.as_array()[0].is_text()) {
        const Array& pair = request.as_array();
        const std::string& name = pair[0].as_text();
        if (!get_state(name)) {
            debug().check(false, owner_id(), " asked for a state never filed: ", name);
            return;
        }
        change_state(name, pair.size() > 1 ? pair[1] : Variant());
    } else {
        debug().check(false, owner_id(), " got a step result that names no state: ", request);
        return;
    }
    // The state now in force takes its first step in this same tick; one change per tick at most.
    if (State* now = current_state()) now->physics_step(delta);
}

void State_machine::save_state() {
    // The handle serves to disable the old state later; name and argument are stored apart, since
    // the state's own argument may change during the rewind.
    saved_state_ = current_state_;
    saved_id_ = Array{Variant(current_id()), argument()};
}

void State_machine::enable_state_if_changed() {
    State* saved = saved_state();
    const bool had_saved = !saved_id_[0].as_text().empty();
    // Released before the early returns, so no path leaves a stale handle behind.
    saved_state_ = Filed();
    State* current = current_state();
    if (!current || !had_saved) {
        debug().check(false, owner_id(), " ended a rewind without a current or a saved state");
        return;
    }
    const std::string& saved_name = saved_id_[0].as_text();
    // A rewind that goes from one state to another and back, ending with an equal argument, by
    // default touches no presentation.
    if (current_id_ == saved_name && !current->is_outdated(saved_id_[1])) return;
    if constexpr (Timeline::DEBUG) debug().print("Activate new state ", saved_name, " -> ", current_id_);
    // A saved state dropped during the rewind has no presentation left to take down.
    if (saved) saved->disable();
    if (State* still = current_state()) still->enable();
}

bool State_machine::rewinding() {
    Timeline* line = timeline_or_null();
    // Without a timeline nothing rewinds, and presentation runs as usual.
    return line && line->is_rewinding();
}

Timeline* State_machine::timeline_or_null() {
    if (timeline_) return timeline_;
    App* app = App::current_or_null();
    return app ? &app->timeline() : nullptr;
}

std::string State_machine::owner_id() const {
    if (const auto* synced = dynamic_cast<const Synced_object*>(owner_)) return synced->full_id();
    return owner_ ? owner_->name() : name();
}
