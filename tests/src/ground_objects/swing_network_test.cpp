#include <gtest/gtest.h>

#include <SDL.h>

#include <map>
#include <string>
#include <vector>

#include "ground_objects/swing/swing.h"
#include "ground_objects/swing/swing_scene.h"
#include "network/convergence_harness.h"
#include "network/timeline.h"
#include "pimlet/pimlet_status.h"
#include "yard/yard_net.h"

namespace {

using E = Input_event;

// The host stands aside; guest i rides swing i - 1, pumping it from its own keyboard in time with the
// seat as its own machine shows it, then gets off; after 2 s of quiet every machine agrees.
class Swing_network_test : public testing::TestWithParam<uint64_t> {};

TEST_P(Swing_network_test, TwoGuestsPumpingSwingsConvergeOverASlowLossyLink) {
    const Net_setup setup = slow_lossy_link(GetParam(), 0.15);
    Yard_net net(3, setup);
    const std::vector<Vector2> swings_at = {{600, 800}, {1400, 800}};
    std::vector<std::vector<Swing*>> swings(3);
    Yard_setup layout;
    layout.starts = {{1000, 300}, {600, 830}, {1400, 830}};
    layout.objects = [&](Yard& yard) {
        const size_t machine = static_cast<size_t>(&yard - net.yards.data());
        for (Vector2 at : swings_at)
            swings[machine].push_back(&yard.add_object<Swing>(at));
    };
    ASSERT_TRUE(net.start(layout));

    auto tap_action = [&](size_t machine) {
        net.press(machine, E::key(SDLK_SPACE));
        net.net.step();
        net.press(machine, E::key(SDLK_SPACE, false));
    };
    for (size_t machine : {1u, 2u})
        tap_action(machine);
    net.net.step(30);
    for (size_t machine : {1u, 2u}) {
        const Pimlet& own = net.yards[machine][machine];
        ASSERT_TRUE(swings[machine][machine - 1]->is_pimlet_on(own)) << machine;
    }

    // Pumping: each guest holds right while its seat calls for it, left otherwise.
    std::map<size_t, bool> holds_right;
    for (int tick = 0; tick < 6 * App::PHYSICS_TICKS_PER_SECOND; ++tick) {
        for (size_t machine : {1u, 2u}) {
            const bool right = swings[machine][machine - 1]->should_go_right(net.yards[machine][machine]);
            auto held = holds_right.find(machine);
            if (held != holds_right.end() && held->second == right) continue;
            if (held != holds_right.end()) net.press(machine, E::key(held->second ? SDLK_d : SDLK_a, false));
            net.press(machine, E::key(right ? SDLK_d : SDLK_a));
            holds_right[machine] = right;
        }
        net.net.step();
    }
    for (auto [machine, right] : holds_right)
        net.press(machine, E::key(right ? SDLK_d : SDLK_a, false));
    net.net.step(10);
    for (size_t machine : {1u, 2u}) {
        EXPECT_GT(swings[0][machine - 1]->get_amplitude(net.yards[0][machine]), 0.5) << machine;
        tap_action(machine);
    }
    net.net.step(2 * App::PHYSICS_TICKS_PER_SECOND);

    // Each tick, every machine's swings. A guest pairs its own timestamps with the host's of a few
    // ticks before (what it has heard of), so a swing that moves by itself shows there the host's
    // state of those ticks before: one lag for both guests and every tick, and then equal.
    std::vector<std::vector<std::vector<Array>>> seen(3);
    for (int tick = 0; tick < 60; ++tick) {
        net.net.step();
        for (size_t machine = 0; machine < 3; ++machine) {
            net.net.on(machine, [&] {
                std::vector<Array> now;
                for (Swing* swing : swings[machine])
                    now.push_back(swing->save_snapshot());
                seen[machine].push_back(std::move(now));
            });
        }
    }
    auto equal_with_lag = [&](size_t machine, size_t lag) {
        for (size_t k = lag; k < seen[0].size(); ++k)
            for (size_t s = 0; s < seen[0][k].size(); ++s)
                if (!same_state(Variant(seen[0][k - lag][s]), Variant(seen[machine][k][s]), 1e-6))
                    return false;
        return true;
    };
    constexpr size_t MAX_LAG = 30;
    size_t lag = 0;
    while (lag <= MAX_LAG && !equal_with_lag(1, lag))
        ++lag;
    ASSERT_LE(lag, MAX_LAG) << "the guest's swings never match the host's";
    EXPECT_TRUE(equal_with_lag(2, lag)) << lag;
    const std::vector<Array> host = net.state(0);
    for (size_t machine : {1u, 2u}) {
        const std::vector<Array> guest = net.state(machine);
        for (size_t i = 0; i < host.size(); ++i) {
            EXPECT_EQ(host[i][Pimlet::STATE], guest[i][Pimlet::STATE]) << machine << " " << i;
            EXPECT_TRUE(same_state(host[i][Pimlet::POSITION], guest[i][Pimlet::POSITION], 1e-6))
                << machine << " " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, Swing_network_test, testing::Values(1, 2));

}  // namespace

namespace {

// The host decides every hit: a guest that sees a pimlet in a wide-swinging seat's way pushes nothing.
TEST(Swing_network, OnlyTheHostTurnsADangerZoneIntoAHit) {
    Yard_net net(2, slow_lossy_link(1, 0));
    std::vector<Swing*> swings(2);
    Yard_setup layout;
    layout.starts = {{300, 300}, {1700, 300}, {1000, 1100}};
    layout.objects = [&](Yard& yard) {
        swings[static_cast<size_t>(&yard - net.yards.data())] = &yard.add_object<Swing>({1000, 700});
    };
    ASSERT_TRUE(net.start(layout));
    for (size_t machine : {0u, 1u}) {
        const size_t pushed = net.net.on(machine, [&] {
            Pimlet& standing = net.yards[machine][2];
            standing.status->slappable = true;
            standing.set_global_position(swings[machine]->danger_zone(true).global_position() +
                                         Swing_scene::GROUND);
            App::current().step();
            const size_t before = timeline().pending_events().size();
            EXPECT_EQ(Ground_object::hitable_pimlet_id(swings[machine]->danger_zone(true), nullptr),
                      standing.id);
            swings[machine]->activate_danger_zone(swings[machine]->danger_zone(true), nullptr);
            return timeline().pending_events().size() - before;
        });
        EXPECT_EQ(pushed, machine == 0 ? 1u : 0u) << machine;
    }
}

}  // namespace
