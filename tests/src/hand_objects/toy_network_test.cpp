/*
 * Plays one scripted fight over a yoyo on a host and two guests joined by a slow, lossy link, then
 * checks that the three yards agree. Machine 0 is the host, and its yard is the reference for each
 * guest's. Keys are fed in by tick while the host's holders are recorded; a quiet spell follows
 * before states are compared, so that late events can arrive and be replayed.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "hand_objects/toy.h"
#include "network/convergence_harness.h"
#include "network/network.h"
#include "network/timeline.h"
#include "yard/yard_net.h"

namespace {

using E = Input_event;

// The two guests' pimlets stand either side of a yoyo: the first picks it up, the second steals it, the
// first steals it back; the host's pimlet stands apart.
std::vector<Scripted_input> script() {
    // Each row is a tick, a machine and a key event, with false for a release: space goes down on
    // machine 2 at tick 60 and up at 75, so it is held for 15 ticks.
    return {
        {10, 1, E::key(SDLK_SPACE)},  {12, 1, E::key(SDLK_SPACE, false)},
        {30, 2, E::key(SDLK_a)},      {32, 2, E::key(SDLK_a, false)},
        {40, 2, E::key(SDLK_SPACE)},  {42, 2, E::key(SDLK_SPACE, false)},
        {60, 2, E::key(SDLK_SPACE)},  {75, 2, E::key(SDLK_SPACE, false)},
        {200, 1, E::key(SDLK_d)},     {202, 1, E::key(SDLK_d, false)},
        {220, 1, E::key(SDLK_SPACE)}, {222, 1, E::key(SDLK_SPACE, false)},
        {300, 1, E::key(SDLK_SPACE)}, {320, 1, E::key(SDLK_SPACE, false)},
        {340, 0, E::key(SDLK_d)},     {360, 0, E::key(SDLK_d, false)},
    };
}

// Keeps the order of the world's children, so index 0 is the yoyo, which the layout adds first,
// and equal indices mean the same toy on every machine. The yard still owns the toys.
std::vector<Toy*> toys_of(const Yard& yard) {
    std::vector<Toy*> toys;
    for (const auto& child : yard.world->children())
        if (auto* toy = dynamic_cast<Toy*>(child.get())) toys.push_back(toy);
    return toys;
}

// The parameter is the seed of the simulated network.
class Toy_network_test : public testing::TestWithParam<uint64_t> {};

TEST_P(Toy_network_test, TwoGuestsFightingOverAToyConverge) {
    Net_setup setup;
    setup.seed = GetParam();
    setup.link.latency_ms = 150;
    setup.link.loss = 0.15;
    setup.link.timeout_ms = 5000;
    Yard_net net(3, setup);
    Yard_setup layout;
    layout.starts = {{300, 300}, {930, 600}, {1070, 600}};
    layout.objects = [](Yard& yard) {
        yard.world->emplace_child<Yoyo>().position = {1000, 600};
        yard.world->emplace_child<Bubble_wand>().position = {300, 900};
        yard.world->emplace_child<Cuddly_toy>().position = {1700, 300};
        yard.world->emplace_child<Game_console>().position = {1700, 900};
        yard.world->emplace_child<Skipping_rope>().position = {500, 300};
        // Registration follows the creation order, the same in each yard, and the ids are later
        // expected to match across machines. Every toy prepares its states on every pimlet, since
        // anyone may come to hold it.
        for (Toy* toy : toys_of(yard)) {
            network().register_object(*toy);
            for (Yard_pimlet* pimlet : yard.pimlets)
                toy->init_states(*pimlet);
        }
    };
    ASSERT_TRUE(net.start(layout));
    std::vector<Yard>& yards = net.yards;

    const std::vector<Scripted_input> inputs = script();
    std::vector<std::string> holders_seen;
    for (int tick = 0; tick <= 400; ++tick) {
        net.press_due(inputs, tick);
        net.net.step();
        const Toy& yoyo = *toys_of(yards[0])[0];
        // Ticks without a holder are skipped and repeats are merged: Pimlet_1, none, Pimlet_1,
        // Pimlet_2 is recorded as Pimlet_1, Pimlet_2.
        if (!yoyo.pimlet) continue;
        const std::string& holder = yoyo.pimlet->pimlet_name;
        if (holders_seen.empty() || holders_seen.back() != holder) holders_seen.push_back(holder);
    }
    // Two seconds without input, many times the 150 ms latency, let the last events get through.
    net.net.step(2 * App::PHYSICS_TICKS_PER_SECOND);

    // The fight happened on the host: picked, stolen, stolen back (the host sees each hand-over once
    // the guest's events reach it, the toy's moments between two holders possibly rewound away).
    EXPECT_EQ(holders_seen, (std::vector<std::string>{"Pimlet_1", "Pimlet_2", "Pimlet_1"}));
    const std::vector<Array> host = net.state(0);
    for (size_t machine = 1; machine < 3; ++machine) {
        SCOPED_TRACE("machine " + std::to_string(machine));
        const std::vector<Array> guest = net.state(machine);
        for (size_t i = 0; i < 3; ++i) {
            SCOPED_TRACE("pimlet " + std::to_string(i));
            EXPECT_TRUE(same_state(host[i][Pimlet::POSITION], guest[i][Pimlet::POSITION], 1e-6));
            EXPECT_EQ(host[i][Pimlet::STATE], guest[i][Pimlet::STATE]);
            EXPECT_EQ(host[i][Pimlet::STATUS].as_array()[0], guest[i][Pimlet::STATUS].as_array()[0]);
            // Body addresses differ between yards, so what is compared is whether the pimlet wears
            // its own body or a toy's.
            EXPECT_EQ(yards[0][i].body == &yards[0][i].base_body(),
                      yards[machine][i].body == &yards[machine][i].base_body());
        }
        const std::vector<Toy*> here = toys_of(yards[0]), there = toys_of(yards[machine]);
        // Stops here on unequal counts, because the loop indexes both lists.
        ASSERT_EQ(here.size(), there.size());
        for (size_t t = 0; t < here.size(); ++t) {
            SCOPED_TRACE(here[t]->full_id());
            EXPECT_EQ(here[t]->id, there[t]->id);
            // Each snapshot is taken through on, which runs the call as the machine that owns the
            // toy.
            EXPECT_TRUE(same_state(Variant(net.net.on(0, [&] { return here[t]->save_snapshot(); })),
                                   Variant(net.net.on(machine, [&] { return there[t]->save_snapshot(); })),
                                   1e-6));
            // Holders are compared by id, as pointers differ between yards; -1 stands for a free
            // toy, so two free ones match.
            const int held_here = here[t]->pimlet ? here[t]->pimlet->id : -1;
            const int held_there = there[t]->pimlet ? there[t]->pimlet->id : -1;
            EXPECT_EQ(held_here, held_there);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, Toy_network_test, testing::Values(1, 2));

}  // namespace
