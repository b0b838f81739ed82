#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/core/variant.h"
#include "engine/physics/collision_object2d.h"
#include "engine/scene/node.h"
#include "engine/scene/scene_tree.h"
#include "network/network.h"
#include "network/synced_object.h"
#include "network/timeline.h"
#include "network/timeline_object.h"
#include "test_app.h"
#include "utils/containers/set.h"

// What the test objects saw, in order, shared by all of them so that tests can read the interleaving.
struct Timeline_journal {
    struct Step {
        std::string who;
        double seconds = 0;
        int64_t clock = 0;
        double ratio = 1;
    };
    std::vector<Step> rewind_steps;
    std::vector<std::string> lines;
};

// A character body that moves by its velocity through the timeline, in ticks and in rewinds alike.
class Test_mover : public Character_body2d, public Synced_object, public Timeline_object {
  public:
    Test_mover(std::string name, Timeline_journal* journal)
        : Character_body2d(std::move(name)), journal_(journal) {}

    std::string full_id() const override { return "Test_mover[" + std::to_string(id) + "]"; }

    Array save_snapshot() override { return {position, velocity}; }
    void restore_snapshot(const Array& snapshot) override {
        position = snapshot.at(0).as_vector2();
        velocity = snapshot.at(1).as_vector2();
    }

    void rewind_process(double seconds) override {
        Timeline& line = timeline();
        if (journal_)
            journal_->rewind_steps.push_back(
                {name(), seconds, line.current_time(), line.physics_delta_ratio()});
        line.move_and_slide(*this);
    }
    void physics_process(double) override { timeline().move_and_slide(*this); }

    const Event_table& event_methods() const override {
        static const Event_table table = {event_method("set_velocity", &Test_mover::set_velocity)};
        return table;
    }
    void set_velocity(const Variant& value) { velocity = value.as_vector2(); }

  private:
    Timeline_journal* journal_;
};

// A number that events change, and a record of every argument its `note` event was given.
class Test_counter : public Node, public Synced_object, public Timeline_object {
  public:
    explicit Test_counter(std::string name = "Counter", Timeline_journal* journal = nullptr)
        : Node(std::move(name)), journal_(journal) {}

    std::string full_id() const override { return "Test_counter[" + std::to_string(id) + "]"; }

    Array save_snapshot() override {
        saved_while_saving.push_back(timeline().is_saving());
        return {count};
    }
    void restore_snapshot(const Array& snapshot) override {
        if (journal_) journal_->lines.push_back("restore " + name());
        restored_while_restoring.push_back(timeline().is_restoring());
        count = snapshot.at(0).as_int();
    }

    const Event_table& event_methods() const override {
        static const Event_table table = {
            event_method("add", &Test_counter::add),
            event_method("note", &Test_counter::note),
            event_method("touch", &Test_counter::touch),
        };
        return table;
    }
    // One when the event carried nothing.
    void add(const Variant& amount) {
        applied_while_applying.push_back(timeline().is_applying_events());
        count += amount.is_null() ? 1 : amount.as_int();
    }
    void note(const Variant& argument) { notes.push_back(argument); }
    // An interaction with the object of that id.
    void touch(const Variant& other) { timeline().push_interaction(id, static_cast<int>(other.as_int())); }

    void physics_process(double) override {
        seen_frames.push_back(timeline().frame_id());
        seen_timestamps.push_back(timeline().timestamps().size());
    }

    int64_t count = 0;
    Array notes;
    std::vector<bool> saved_while_saving;
    std::vector<bool> restored_while_restoring;
    std::vector<bool> applied_while_applying;
    std::vector<int64_t> seen_frames;
    std::vector<size_t> seen_timestamps;

  private:
    Timeline_journal* journal_;
};

// The events of a test pimlet land here.
class Test_control : public Event_target {
  public:
    const Event_table& event_methods() const override {
        static const Event_table table = {event_method("start_action1", &Test_control::start_action1)};
        return table;
    }
    void start_action1(const Variant& argument) { received.push_back(argument); }
    Array received;
};

// The parts of a pimlet that the timeline reads, and nothing else.
class Test_pimlet : public Node, public Synced_object, public Timeline_object, public Timeline_pimlet {
  public:
    explicit Test_pimlet(std::string name = "Pimlet", bool nplayer = false,
                         Timeline_journal* journal = nullptr)
        : Node(std::move(name)), player(nplayer), journal_(journal) {}

    std::string full_id() const override { return "Test_pimlet[" + std::to_string(id) + "]"; }

    // Its own table has the control's name too: events must still go to the control.
    const Event_table& event_methods() const override {
        static const Event_table table = {event_method("start_action1", &Test_pimlet::wrong_target)};
        return table;
    }
    void wrong_target(const Variant& argument) { received_itself.push_back(argument); }

    Event_target* event_control() override { return has_control ? &control : nullptr; }
    int ridden_object_id() const override { return ridden; }
    int held_object_id() const override { return held; }
    void get_collisions() override {
        if (journal_) journal_->lines.push_back("collisions " + name());
    }
    bool is_player() const override { return player; }

    void rewind_process(double seconds) override {
        if (journal_) {
            journal_->rewind_steps.push_back(
                {name(), seconds, timeline().current_time(), timeline().physics_delta_ratio()});
        }
    }

    Test_control control;
    bool has_control = true;
    bool player;
    int ridden = -1;
    int held = -1;
    Array received_itself;

  private:
    Timeline_journal* journal_;
};

// A headless game on one machine: a host over the offline transport, or a guest that is not connected
// (it makes its timestamps and fails to send them).
class Timeline_fixture : public testing::Test {
  protected:
    void start_host() {
        test_app.start();
        network().init_dummy_server();
        network().init_objects();
    }
    void start_guest() {
        test_app.start();
        network().init_objects();
    }
    App& app() { return test_app.app(); }

    // Placed at the root after the services, and registered.
    template <class T, class... A>
    T& add(A&&... args) {
        T& object = app().tree().root().emplace_child<T>(std::forward<A>(args)...);
        network().register_object(object);
        return object;
    }
    void step(int ticks = 1) {
        for (int i = 0; i < ticks; ++i)
            app().step();
    }
    // Up to and including the next active frame.
    void step_to_active_frame() {
        do {
            app().step();
        } while (!timeline().active_frame());
    }
    static Set ids(std::initializer_list<int> members) {
        Set set;
        for (int member : members)
            set.insert(member);
        return set;
    }
    static std::vector<int> ids_of(const Set& set) {
        std::vector<int> out;
        for (const Variant& member : set)
            out.push_back(static_cast<int>(member.as_int()));
        return out;
    }

    Test_app test_app;
    Timeline_journal journal;
};
