#include <gtest/gtest.h>

#include <chrono>

#include "games/test_mode.h"
#include "level/playground.h"
#include "network/convergence_harness.h"
#include "network/timeline.h"
#include "pimlet/pimlet.h"
#include "pimlet/pimlet_status.h"
#include "teacher/teacher.h"
#include "yard/yard_net.h"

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

// Every pimlet's place, state and status, then every object's snapshot.
Array world(const Test_game& game) {
    Array out;
    for (const Array& pimlet : game.pimlet_state()) {
        Array status = pimlet[Pimlet::STATUS].as_array();
        // The teacher adds it from what its sight finds, which a guest's replay does not find alike: that
        // count drifts by a few ticks.
        status.at(Pimlet_status::TIME_SPENT_CLOSE_TO_TEACHER) = Variant();
        out.push_back(Array{pimlet[Pimlet::POSITION], pimlet[Pimlet::STATE], status});
    }
    for (const Array& object : game.object_state())
        out.push_back(object);
    return out;
}

// Where the guest's world differs from the host's at the lag it matches best.
std::string closest_differences(const std::vector<Array>& history, const Array& guest) {
    size_t best = 0, best_equal = 0;
    for (size_t k = 0; k < history.size(); ++k) {
        const Array& host = history[history.size() - 1 - k];
        size_t equal = 0;
        for (size_t i = 0; i < host.size() && i < guest.size(); ++i)
            equal += same_state(host[i], guest[i], 1e-6);
        if (equal > best_equal) best = k, best_equal = equal;
    }
    const Array& host = history[history.size() - 1 - best];
    std::string out = "best lag " + std::to_string(best) + ":";
    for (size_t i = 0; i < host.size() && i < guest.size(); ++i) {
        if (!same_state(host[i], guest[i], 1e-6))
            out += "\n" + std::to_string(i) + ": " + host[i].to_text() + " / " + guest[i].to_text();
    }
    return out;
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

TEST(Test_mode, HostAndTwoGuestsAgreeAfterAMinuteOverASlowLossyLink) {
    Net_harness net(3, slow_lossy_link(5, 0.1));
    std::vector<Test_game*> games = start_online_test_game(net);
    ASSERT_EQ(games.size(), 3u);
    const auto begun = std::chrono::steady_clock::now();
    net.step(SIXTY_SECONDS);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count();
    RecordProperty("wall_seconds", std::to_string(seconds));

    // The bots stop and the link settles, the host's world kept tick by tick, newest last.
    for (size_t i = 0; i < 3; ++i)
        net.on(i, [&] { games[i]->stop_play(); });
    std::vector<Array> history;
    for (int t = 0; t < 4 * App::PHYSICS_TICKS_PER_SECOND; ++t) {
        net.step();
        history.push_back(net.on(0, [&] { return world(*games[0]); }));
    }
    for (size_t g = 1; g < 3; ++g) {
        SCOPED_TRACE("guest " + std::to_string(g));
        const Array seen = net.on(g, [&] { return world(*games[g]); });
        ASSERT_EQ(seen.size(), history.back().size());
        // What still moves (equipment swinging on, a pimlet carried round) shows as the host had it some
        // ticks before: all of it at one lag.
        int behind = -1;
        for (size_t k = 0; k < history.size() && behind < 0; ++k) {
            if (same_state(Variant(history[history.size() - 1 - k]), Variant(seen), 1e-6))
                behind = static_cast<int>(k);
        }
        EXPECT_GE(behind, 0) << closest_differences(history, seen);
        EXPECT_LE(behind, App::PHYSICS_TICKS_PER_SECOND / 2);
        EXPECT_EQ(first_failed_check(net.output(g)), "");
    }
    EXPECT_EQ(first_failed_check(net.output(0)), "");
}
