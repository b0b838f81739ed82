#include <gtest/gtest.h>

#include <SDL.h>

#include <array>
#include <cmath>
#include <string>

#include "ground_objects/see_saw/see_saw.h"
#include "ground_objects/spring_rider/spring_rider.h"
#include "network/network.h"
#include "network/timeline.h"
#include "yard/yard_equipment.h"
#include "yard/yard_net.h"

namespace {

using E = Input_event;

constexpr Vector2 SEE_SAW_AT{1000, 500};
constexpr Vector2 SPRING_RIDER_AT{1000, 1000};

// Equal but for the rounding that re-simulated sums may leave in the last digits.
bool near_state(const Variant& a, const Variant& b, double epsilon) {
    if (a.is_number() && b.is_number()) return std::abs(a.as_real() - b.as_real()) <= epsilon;
    if (a.is_vector2() && b.is_vector2()) return (a.as_vector2() - b.as_vector2()).length() <= epsilon;
    if (a.is_array() && b.is_array()) {
        const Array &x = a.as_array(), &y = b.as_array();
        if (x.size() != y.size()) return false;
        for (size_t i = 0; i < x.size(); ++i)
            if (!near_state(x[i], y[i], epsilon)) return false;
        return true;
    }
    return a == b;
}

struct Machine {
    See_saw* see_saw = nullptr;
    Spring_rider* spring_rider = nullptr;
    SDL_Keycode held = 0;  // the pumping key its player holds
};

class Equipment_network_test : public testing::TestWithParam<uint64_t> {};

// The host rides the spring rider, each guest a seat of the see-saw; every player pumps as its own
// machine shows the motion, over a slow and lossy link, then they all get off.
TEST_P(Equipment_network_test, RidersAndEquipmentConvergeOnEveryMachine) {
    Net_setup setup;
    setup.seed = GetParam();
    setup.link.latency_ms = 100;
    setup.link.loss = 0.15;
    setup.link.timeout_ms = 5000;
    Yard_net yard(3, setup);
    Yard_setup layout;
    layout.starts = {{840, 980}, {700, 500}, {1300, 500}};
    std::array<Machine, 3> machines;
    ASSERT_TRUE(yard.start(layout, [&](size_t m) {
        machines[m].see_saw =
            &add_equipment<See_saw>(yard.yards[m], "ground_objects/see_saw/see_saw", SEE_SAW_AT);
        machines[m].spring_rider = &add_equipment<Spring_rider>(
            yard.yards[m], "ground_objects/spring_rider/spring_rider", SPRING_RIDER_AT);
    }));

    const int mount = 30, stop = 30 + 8 * App::PHYSICS_TICKS_PER_SECOND;
    for (int tick = 0; tick <= stop + 2; ++tick) {
        for (size_t m = 0; m < machines.size(); ++m) {
            if (tick == mount || tick == stop) yard.press(m, E::key(SDLK_SPACE));
            if (tick == mount + 2 || tick == stop + 2) yard.press(m, E::key(SDLK_SPACE, false));
            if (tick <= mount + 10 || tick > stop) continue;
            Machine& machine = machines[m];
            const Pimlet& own = yard.yards[m][m];
            SDL_Keycode wanted = 0;
            if (tick < stop) {
                wanted = m == 0 ? (machine.spring_rider->should_go_right(own) ? SDLK_d : SDLK_a)
                                : (machine.see_saw->should_go_up(own) ? SDLK_w : SDLK_s);
            }
            if (wanted == machine.held) continue;
            if (machine.held) yard.press(m, E::key(machine.held, false));
            if (wanted) yard.press(m, E::key(wanted));
            machine.held = wanted;
        }
        yard.net.step();
    }
    // Each ride got going on the machine of its rider, and ended there.
    EXPECT_GT(machines[0].spring_rider->amplitude, 0.5);
    EXPECT_GT(machines[1].see_saw->amplitude, 0.5);
    EXPECT_EQ(machines[2].see_saw->pimlet_r, nullptr);
    // The host's equipment over the quiet time, newest last.
    std::vector<std::pair<Array, Array>> history;
    for (int t = 0; t < 2 * App::PHYSICS_TICKS_PER_SECOND; ++t) {
        yard.net.step();
        history.emplace_back(yard.net.on(0, [&] { return machines[0].see_saw->save_snapshot(); }),
                             yard.net.on(0, [&] { return machines[0].spring_rider->save_snapshot(); }));
    }

    const std::vector<Array> host = yard.state(0);
    for (size_t i = 0; i < host.size(); ++i)
        EXPECT_EQ(host[i][Pimlet::STATE].as_array()[0], Variant("Idle")) << i;
    for (size_t m = 1; m < machines.size(); ++m) {
        SCOPED_TRACE("machine " + std::to_string(m));
        const std::vector<Array> guest = yard.state(m);
        for (size_t i = 0; i < host.size(); ++i) {
            EXPECT_EQ(host[i][Pimlet::STATE], guest[i][Pimlet::STATE]) << i;
            EXPECT_TRUE(near_state(host[i][Pimlet::POSITION], guest[i][Pimlet::POSITION], 1e-6)) << i;
        }
        EXPECT_TRUE(yard.net.on(m, [&] { return machines[m].see_saw->available(); }));
        EXPECT_TRUE(yard.net.on(m, [&] { return machines[m].spring_rider->available(); }));
        // Every synchronised thing that keeps moving, a walking pimlet as well as the equipment's endless
        // motion, shows on a guest as the host had it some ticks before: exactly that, both pieces alike.
        const Array see_saw = yard.net.on(m, [&] { return machines[m].see_saw->save_snapshot(); });
        const Array spring = yard.net.on(m, [&] { return machines[m].spring_rider->save_snapshot(); });
        int behind = -1;
        for (size_t k = 0; k < history.size() && behind < 0; ++k)
            if (near_state(history[history.size() - 1 - k].first, see_saw, 1e-6))
                behind = static_cast<int>(k);
        ASSERT_GE(behind, 0) << Variant(see_saw).to_text();
        EXPECT_LE(behind, 2 * App::PHYSICS_TICKS_PER_SECOND / 5);
        EXPECT_TRUE(
            near_state(history[history.size() - 1 - static_cast<size_t>(behind)].second, spring, 1e-6));
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, Equipment_network_test, testing::Values(1, 2));

}  // namespace
