#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "network/convergence_harness.h"
#include "network/timeline.h"
#include "pimlet/objectives.h"
#include "pimlet/state/pimlet_state.h"
#include "yard/yard_net.h"

namespace {

using E = Input_event;

std::vector<Scripted_input> script() {
    return {
        // They walk to meet in the middle.
        {0, 0, E::key(SDLK_d)},
        {20, 0, E::key(SDLK_d, false)},
        {2, 1, E::key(SDLK_a)},
        {20, 1, E::key(SDLK_a, false)},
        // The host's player slaps first; the guest's cries, then slaps back once it can.
        {40, 0, E::key(SDLK_SPACE)},
        {42, 0, E::key(SDLK_SPACE, false)},
        {160, 1, E::key(SDLK_SPACE)},
        {161, 1, E::key(SDLK_SPACE, false)},
        // The guest's sprints away down and right until exhausted; the host's sprints up a little.
        {180, 1, E::key(SDLK_s)},
        {180, 1, E::key(SDLK_d)},
        {180, 1, E::key(SDLK_LSHIFT)},
        {290, 1, E::key(SDLK_LSHIFT, false)},
        {290, 1, E::key(SDLK_s, false)},
        {295, 1, E::key(SDLK_d, false)},
        {260, 0, E::key(SDLK_w)},
        {260, 0, E::key(SDLK_LSHIFT)},
        {290, 0, E::key(SDLK_LSHIFT, false)},
        {300, 0, E::key(SDLK_w, false)},
    };
}

class Yard_network_test : public testing::TestWithParam<uint64_t> {};

TEST_P(Yard_network_test, TwoPlayersConvergeOverASlowLossyLink) {
    Net_setup setup;
    setup.seed = GetParam();
    setup.link.latency_ms = 100;
    setup.link.loss = 0.1;
    setup.link.timeout_ms = 5000;
    Yard_net yard(2, setup);
    Yard_setup layout;
    layout.starts = {{700, 600}, {1300, 600}};
    ASSERT_TRUE(yard.start(layout));
    std::vector<Yard>& yards = yard.yards;

    const std::vector<Scripted_input> inputs = script();
    // Each player's pimlet as its own machine shows it.
    std::vector<std::string> own_states[2];
    for (int tick = 0; tick <= 300; ++tick) {
        yard.press_due(inputs, tick);
        yard.net.step();
        for (size_t i = 0; i < 2; ++i) {
            const std::string& now = yards[i][i].current_state_id();
            if (own_states[i].empty() || own_states[i].back() != now) own_states[i].push_back(now);
        }
    }
    yard.net.step(5 * App::PHYSICS_TICKS_PER_SECOND);

    const std::vector<Array> host = yard.state(0);
    const std::vector<Array> guest = yard.state(1);
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE("pimlet " + std::to_string(i));
        const Array &h = host[i], &g = guest[i];
        EXPECT_TRUE(same_state(h[Pimlet::POSITION], g[Pimlet::POSITION], 1e-6))
            << h[Pimlet::POSITION].to_text() << " " << g[Pimlet::POSITION].to_text();
        EXPECT_EQ(h[Pimlet::STATE], g[Pimlet::STATE]);
        EXPECT_EQ(h[Pimlet::VELOCITY], g[Pimlet::VELOCITY]);
        EXPECT_EQ(h[Pimlet::COLLISIONS], g[Pimlet::COLLISIONS]);
        // Each machine drives a pimlet through another control: the inputs are the base's slots.
        Array host_inputs = h[Pimlet::CONTROL].as_array(), guest_inputs = g[Pimlet::CONTROL].as_array();
        host_inputs.resize(Pimlet_control::SIZE);
        guest_inputs.resize(Pimlet_control::SIZE);
        EXPECT_TRUE(same_state(Variant(host_inputs), Variant(guest_inputs), 1e-9));
        EXPECT_EQ(h[Pimlet::STATUS], g[Pimlet::STATUS])
            << h[Pimlet::STATUS].to_text() << " " << g[Pimlet::STATUS].to_text();
        EXPECT_EQ(h[Pimlet::OBJECTIVES], g[Pimlet::OBJECTIVES]);
        // Stamina is each machine's own: equal once both have refilled.
        const Pimlet_status &hs = *yards[0][i].status, &gs = *yards[1][i].status;
        EXPECT_EQ(hs.speed, gs.speed);
        EXPECT_EQ(hs.stamina, hs.max_stamina());
        EXPECT_EQ(gs.stamina, gs.max_stamina());
    }

    // The game happened: each slapped the other once and cried, the host counted the fun and the
    // guest saw the labels; the guest's pimlet sprinted until exhausted.
    const Pimlet_status& hosts = *yards[0][0].status;
    const Pimlet_status& guests = *yards[0][1].status;
    EXPECT_EQ(hosts.slaps_given, 1);
    EXPECT_EQ(hosts.slaps_received, 1);
    EXPECT_EQ(guests.slaps_given, 1);
    EXPECT_EQ(guests.pimlets_slapped.to_array(), (Array{yards[0][0].id}));
    EXPECT_NE(hosts.fun, 0);
    EXPECT_FALSE(yards[1][1].labels.empty());
    for (size_t i = 0; i < 2; ++i) {
        const std::vector<std::string>& seen = own_states[i];
        EXPECT_NE(std::find(seen.begin(), seen.end(), "Slap"), seen.end()) << i;
        EXPECT_NE(std::find(seen.begin(), seen.end(), "Cry"), seen.end()) << i;
        EXPECT_NE(std::find(seen.begin(), seen.end(), "Walk"), seen.end()) << i;
    }
    // Until exhausted, plus the host's re-simulation of the start of the sprint: speed modes are not
    // rewound, so the steps it replays count with a fresh one.
    EXPECT_GE(guests.time_spent_sprinting, 1.45);
    EXPECT_LE(guests.time_spent_sprinting, 2.0);
    EXPECT_GT(hosts.time_spent_sprinting, 0.3);
}

// Other seeds lose other packets.
INSTANTIATE_TEST_SUITE_P(Seeds, Yard_network_test, testing::Values(1, 2, 3));

}  // namespace
