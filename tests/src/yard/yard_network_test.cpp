#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "network/convergence_harness.h"
#include "network/timeline.h"
#include "yard/yard_net.h"

namespace {

using E = Input_event;

// At `tick`, machine `machine` gets the input event, as from its player's keyboard.
struct Scripted_input {
    int tick;
    size_t machine;
    E event;
};

std::vector<Scripted_input> script() {
    return {
        // The host's player sprints right into the middle, then slaps back.
        {0, 0, E::key(SDLK_d)},
        {0, 0, E::key(SDLK_LSHIFT)},
        {20, 0, E::key(SDLK_LSHIFT, false)},
        {50, 0, E::key(SDLK_d, false)},
        {70, 0, E::key(SDLK_SPACE)},
        {71, 0, E::key(SDLK_SPACE, false)},
        {80, 0, E::key(SDLK_w)},
        {100, 0, E::key(SDLK_w, false)},
        // The guest's walks left to meet it, slaps first, then sprints away until exhausted.
        {2, 1, E::key(SDLK_a)},
        {50, 1, E::key(SDLK_a, false)},
        {60, 1, E::key(SDLK_SPACE)},
        {62, 1, E::key(SDLK_SPACE, false)},
        {90, 1, E::key(SDLK_s)},
        {90, 1, E::key(SDLK_d)},
        {90, 1, E::key(SDLK_LSHIFT)},
        {190, 1, E::key(SDLK_LSHIFT, false)},
        {190, 1, E::key(SDLK_s, false)},
        {200, 1, E::key(SDLK_d, false)},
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
    ASSERT_TRUE(yard.start());
    std::vector<Yard>& yards = yard.yards;

    const std::vector<Scripted_input> inputs = script();
    for (int tick = 0; tick <= 220; ++tick) {
        for (const Scripted_input& input : inputs) {
            if (input.tick == tick) yard.press(input.machine, input.event);
        }
        yard.net.step();
    }
    yard.net.step(3 * App::PHYSICS_TICKS_PER_SECOND);

    const std::vector<Array> host = yard.state(0);
    const std::vector<Array> guest = yard.state(1);
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE("pimlet " + std::to_string(i));
        EXPECT_TRUE(same_state(host[i][0], guest[i][0], 1e-6))
            << host[i][0].to_text() << " " << guest[i][0].to_text();
        // The two machines drive each pimlet through different controls: the inputs are the base's slots.
        Array host_inputs = host[i][1].as_array(), guest_inputs = guest[i][1].as_array();
        host_inputs.resize(Pimlet_control::SIZE);
        guest_inputs.resize(Pimlet_control::SIZE);
        EXPECT_TRUE(same_state(Variant(host_inputs), Variant(guest_inputs), 1e-9));
        EXPECT_EQ(host[i][2], guest[i][2]) << host[i][2].to_text() << " " << guest[i][2].to_text();
        EXPECT_EQ(yards[0][i].status().speed, yards[1][i].status().speed);
        EXPECT_EQ(yards[0][i].status().stamina, yards[1][i].status().stamina);
    }

    // The game happened: each slapped the other once, the host counted the fun and the guest heard of it.
    const Pimlet_status& hosts = yards[0][0].status();
    const Pimlet_status& guests = yards[0][1].status();
    EXPECT_EQ(hosts.slaps_given, 1);
    EXPECT_EQ(hosts.slaps_received, 1);
    EXPECT_EQ(guests.slaps_given, 1);
    EXPECT_EQ(guests.pimlets_slapped.to_array(), (Array{yards[0][0].id}));
    EXPECT_NE(hosts.fun, 0);
    EXPECT_FALSE(yards[1][1].labels.empty());
    EXPECT_GT(yards[0][0].position.x, 1000);
    // Until exhausted; speed modes are not rewound, so re-simulations count with the present one.
    EXPECT_NEAR(yards[0][1].status().time_spent_sprinting, 1.5, 0.15);
}

// Other seeds lose other packets.
INSTANTIATE_TEST_SUITE_P(Seeds, Yard_network_test, testing::Values(1, 2, 3));

}  // namespace
