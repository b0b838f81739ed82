#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "network/network.h"
#include "network/timeline.h"
#include "test_app.h"
#include "yard/yard.h"

// One machine hosting a yard over the offline transport, its timeline running.
class Yard_fixture : public testing::Test {
  protected:
    explicit Yard_fixture(App_setup setup = {}) : test_app(std::move(setup)) {}

    void start(const Yard_setup& setup = {}) {
        test_app.start();
        network().init_dummy_server();
        yard.build(test_app.app(), setup);
        timeline().init_server();
    }
    void step(int ticks = 1) {
        for (int i = 0; i < ticks; ++i)
            test_app.app().step();
    }
    // Up to and including the next active frame, where pushed events take effect.
    void step_to_active_frame() {
        do {
            test_app.app().step();
        } while (!timeline().active_frame());
    }
    // As the timeline applies one event of pimlet i.
    void apply(size_t i, const std::string& method, const Variant& argument = {}) {
        timeline().apply_events({{yard[i].id, method, argument}});
    }
    std::vector<Event> pending() const { return timeline().pending_events(); }
    // A toy or a piece of equipment in the yard's world, registered, its states added to every pimlet.
    template <class T, class... A>
    T& add_object(Vector2 at, A&&... args) {
        return yard.add_object<T>(at, std::forward<A>(args)...);
    }
    // The first action as the timeline applies it, the lists rebuilt first as on an active frame.
    void press_action1(size_t i) {
        yard[i].get_collisions();
        apply(i, "start_action1");
        apply(i, "stop_action1");
    }

    // No check failed and nothing halted.
    bool no_failed_check() const {
        return test_app.halts().empty() && test_app.output().find("ASSERTION FAILED") == std::string::npos;
    }

    Test_app test_app;
    Yard yard;
};
