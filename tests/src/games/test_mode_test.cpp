#include <gtest/gtest.h>

#include <chrono>

#include "games/test_mode.h"
#include "level/playground.h"
#include "network/timeline.h"
#include "pimlet/pimlet.h"
#include "pimlet/pimlet_status.h"
#include "teacher/teacher.h"
#include "network/net_harness.h"

namespace {

constexpr int SIXTY_SECONDS = 60 * App::PHYSICS_TICKS_PER_SECOND;

// How far the pimlets went from where they started, all told.
double distance_walked(const std::vector<Vector2>& before, const std::vector<Pimlet*>& pimlets) {
    double total = 0;
    for (size_t i = 0; i < pimlets.size(); ++i)
        total += (pimlets[i]->global_position() - before[i]).length();
    return total;
}

// The first failed check of a machine's log, with the lines before it; empty when none failed.
std::string first_failed_check(const std::string& output) {
    const size_t at = output.find("ASSERTION FAILED");
    if (at == std::string::npos) return {};
    const size_t from = output.rfind('\n', at > 400 ? at - 400 : 0);
    return output.substr(from == std::string::npos ? 0 : from, 800);
}

std::vector<Vector2> positions(const std::vector<Pimlet*>& pimlets) {
    std::vector<Vector2> out;
    for (const Pimlet* pimlet : pimlets)
        out.push_back(pimlet->global_position());
    return out;
}

}  // namespace

TEST(Test_mode, SoloBotsPlayAMinute) {
    Net_harness net(1);
    Test_game* game = net.on(0, [&] { return start_solo_test_game(net.app(0)); });
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(game->started);
    EXPECT_TRUE(net.app(0).timeline().is_syncing());
    const std::vector<Pimlet*> pimlets = game->pimlets();
    const std::vector<Vector2> start = positions(pimlets);
    const auto begun = std::chrono::steady_clock::now();
    net.step(SIXTY_SECONDS);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count();
    RecordProperty("wall_seconds", std::to_string(seconds));

    EXPECT_GT(distance_walked(start, pimlets), 15 * 500.0);
    int slaps = 0;
    for (const Pimlet* pimlet : pimlets)
        slaps += pimlet->status->slaps_given;
    EXPECT_GT(slaps, 0);
    EXPECT_EQ(first_failed_check(net.output(0)), "");
}
