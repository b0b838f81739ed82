/*
 * Opens real team games on simulated machines and checks how the sides are dealt, dressed and
 * scored. The two start functions bring peers to readiness with their wishes and open the game
 * from the start notice, either alone with extra table entries or over a network link. The tests
 * then read the side from each pimlet's status: 0 is red and 1 is blue, one less than the wish for
 * it. Calls that concern a machine run inside the harness's on(), which puts that machine in scope
 * for client(), network() and the like.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "engine/scene/scene_tree.h"
#include "games/recess_steps.h"
#include "games/team/team_game.h"
#include "games/team/team_game_skin.h"
#include "games/test_mode.h"
#include "network/client.h"
#include "network/network.h"
#include "network/peer.h"
#include "network/server.h"
#include "pimlet/pimlet.h"
#include "pimlet/pimlet_status.h"
#include "test_app.h"
#include "utils/debug.h"

namespace {

// Solo, the player's options as the creation menu sends them with READY. Each further entry of
// `others` is one more peer in the host's table, with those options.
Team_game* start_solo_team_game(App& app, const Dictionary& options,
                                const std::vector<Dictionary>& others = {}) {
    // Null comes back if the start notice didn't arrive during ready_up, so callers check the
    // result first. The callback writes to a local variable and thus has to run before the return.
    network().init_dummy_server();
    Team_game* opened = nullptr;
    client().all_players_ready.connect_free(
        [&app, &opened, options, others] {
            network().set_status(Network::Status::ABOUT_TO_PLAY);
            // The options have to be in the table before the game opens, because the wishes are
            // read from there.
            for (const auto& peer : network().peers())
                peer->game_options = options;
            for (size_t i = 0; i < others.size(); ++i) {
                // The host is peer 1, so the further ones count from 2. The tests rely on this to
                // find a peer's wish at index id - 1.
                const int id = static_cast<int>(i) + 2;
                auto peer = std::make_shared<Peer>(id, "Player " + std::to_string(id),
                                                   Pimlet_skin().to_array(), Peer::Status::GAME_READY);
                peer->game_options = others[i];
                network().put_peer(peer);
            }
            debug().PLAYERS_ARE_BOTS = true;
            opened = Team_game::open(app.tree().root());
        },
        true);
    ready_up("Ann");
    return opened;
}

// Takes a value of any type, to try out wishes that are not integers.
Dictionary wish(const Variant& value) {
    Dictionary options;
    options.set(Variant(Team_game::WISH_KEY), value);
    return options;
}

// Stored as a 64-bit integer, the type a valid wish has.
Dictionary wish(int value) {
    return wish(Variant(int64_t{value}));
}

// Host and guests over the harness's link, each sending its options with its readiness and opening the
// team game from the start notice. Once every machine has opened it, or empty.
std::vector<Team_game*> start_online_team_game(Net_harness& net, const std::vector<Dictionary>& options) {
    if (!net.connect_all()) return {};
    // Sized in advance, so each machine's callback fills its own slot and a null marks a machine
    // that hasn't opened the game yet.
    std::vector<Team_game*> games(net.size(), nullptr);
    // All machines listen before the first one reports ready in the next loop, so none can miss
    // the start notice.
    for (size_t i = 0; i < net.size(); ++i) {
        net.on(i, [&, i] {
            client().all_players_ready.connect_free(
                [&, i] {
                    network().set_status(Network::Status::ABOUT_TO_PLAY);
                    debug().PLAYERS_ARE_BOTS = true;
                    games[i] = Team_game::open(net.app(i).tree().root());
                },
                true);
        });
    }
    for (size_t i = 0; i < net.size(); ++i) {
        net.on(i, [&] {
            server().update_peer("Player " + std::to_string(i + 1), Pimlet_skin().to_array(), 0);
            server().update_peer_status(Peer::Status::READY, {}, options[i]);
        });
    }
    // A machine's game opens only as the link delivers the notice, hence the wait for the last
    // one.
    const bool opened = net.run_until(
        [&] { return std::all_of(games.begin(), games.end(), [](Team_game* g) { return g != nullptr; }); });
    return opened ? games : std::vector<Team_game*>{};
}

// Keyed by pimlet id, so that two machines can be compared whatever the order of their lists.
std::map<int, int> teams_by_id(const std::vector<Pimlet*>& pimlets) {
    std::map<int, int> teams;
    for (const Pimlet* pimlet : pimlets)
        teams[pimlet->id] = pimlet->status->team;
    return teams;
}

}  // namespace

TEST(Team_game, BadWishesFallBackToRandom) {
    EXPECT_EQ(Team_game::wish_of(wish(Variant(int64_t{2}))), Team_game::WISH_BLUE);
    EXPECT_EQ(Team_game::wish_of(wish(Variant(int64_t{1}))), Team_game::WISH_RED);
    // Out of range on both sides, far beyond an int, and then values that resemble 1 but have
    // another type: none is converted to a wish for red.
    const Variant bad[] = {Variant(int64_t{-1}),
                           Variant(int64_t{3}),
                           Variant(int64_t{1} << 40),
                           Variant(1.0),
                           Variant(std::string("1")),
                           Variant(true),
                           Variant()};
    for (size_t i = 0; i < std::size(bad); ++i)
        EXPECT_EQ(Team_game::wish_of(wish(bad[i])), Team_game::WISH_RANDOM) << "case " << i;
    EXPECT_EQ(Team_game::wish_of({}), Team_game::WISH_RANDOM);
    // The wish is valid but stored under WISH_KEY, so a lookup under the other key finds nothing.
    EXPECT_EQ(Team_game::wish_of(wish(Variant(int64_t{2})), "wanna_be_2"), Team_game::WISH_RANDOM);
}

TEST(Team_game, SoloGameIsTwoTeamsOfSevenDressedAlike) {
    Net_harness net(1);
    Team_game* game = net.on(0, [&] { return start_solo_team_game(net.app(0), wish(Variant(int64_t{2}))); });
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->game_name(), "team");
    EXPECT_EQ(game->scoreboard, Team_game::SCOREBOARD);
    const std::vector<Pimlet*> pimlets = game->pimlets();
    ASSERT_EQ(pimlets.size(), 14u);
    std::map<int, int> sizes;
    for (Pimlet* pimlet : pimlets) {
        SCOPED_TRACE(pimlet->pimlet_name);
        const int team = pimlet->status->team;
        ++sizes[team];
        // Bots have a negative peer id; the only other pimlet is the player, who asked for blue.
        if (pimlet->peer_id >= 0) {
            EXPECT_EQ(team, Team_game::BLUE);
        }
        auto* skin = dynamic_cast<Team_game_skin*>(pimlet->skin.get());
        ASSERT_NE(skin, nullptr);
        // The side is held twice, in the status that the game counts by and in the skin that picks
        // the shirt; they must agree.
        EXPECT_EQ(skin->team, team);
        EXPECT_EQ(skin->get_tshirt_skin(),
                  team == Team_game::RED ? Team_game_skin::RED_SKIN : Team_game_skin::BLUE_SKIN);
        EXPECT_EQ(skin->get_pants_skin(), Pimlet_config::POSSIBLE_PANTS_SKINS[0]);
        // The same grey for both sides, 0x69 being 105 of 255 on each channel, so only the shirt
        // tells them apart.
        EXPECT_EQ(skin->get_pants_color(), (Color{0x69 / 255.0, 0x69 / 255.0, 0x69 / 255.0, 1}));
        EXPECT_FALSE(pimlet->visible);
    }
    // The player chose blue: the bots fill red first.
    EXPECT_EQ(sizes[Team_game::RED], 7);
    EXPECT_EQ(sizes[Team_game::BLUE], 7);
}

// Wishes are met even when the sides end up uneven; only the bots even things out. Each case is
// one table of peers, topped up with bots to 14.
TEST(Team_game, PlayersGetTheSideTheyWishAndBotsFillRedFirst) {
    using T = Team_game;
    const Dictionary none;  // options without a wish: left to chance
    struct Case {
        const char* what;
        std::vector<Dictionary> wishes;  // one per peer, the host's first
        std::optional<int> red_bots;     // when the wishes alone decide it
    };
    // The fixed numbers are 7 minus the players who wish for red: three reds leave 4 bots to add,
    // eight leave none. Where chance has a part the number stays empty, and only the rule at the
    // end of the loop is checked.
    const std::vector<Case> cases = {
        {"seven blue, none red", std::vector<Dictionary>(7, wish(T::WISH_BLUE)), 7},
        {"eight red", std::vector<Dictionary>(8, wish(T::WISH_RED)), 0},
        {"three red, two blue",
         {wish(T::WISH_RED), wish(T::WISH_BLUE), wish(T::WISH_RED), wish(T::WISH_BLUE), wish(T::WISH_RED)},
         4},
        {"mixed with chance",
         {wish(T::WISH_RANDOM), wish(T::WISH_RED), none, wish(T::WISH_BLUE), wish(T::WISH_RANDOM),
          wish(T::WISH_RED)},
         {}},
        {"all to chance", std::vector<Dictionary>(9, wish(T::WISH_RANDOM)), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Net_harness net(1);
        // The first wish is the host's own and goes in separately; the others become peers 2 and
        // up.
        const std::vector<Dictionary> others(c.wishes.begin() + 1, c.wishes.end());
        Team_game* game = net.on(0, [&] { return start_solo_team_game(net.app(0), c.wishes[0], others); });
        ASSERT_NE(game, nullptr);
        const std::vector<Pimlet*> pimlets = game->pimlets();
        ASSERT_EQ(pimlets.size(), 14u);
        int red_players = 0, red_bots = 0, red = 0;
        for (const Pimlet* pimlet : pimlets) {
            const int team = pimlet->status->team;
            ASSERT_TRUE(team == T::RED || team == T::BLUE) << pimlet->pimlet_name;
            red += team == T::RED;
            if (pimlet->peer_id < 0) {
                red_bots += team == T::RED;
                continue;
            }
            red_players += team == T::RED;
            // Peer ids start at 1 and the list at 0.
            const int wished = T::wish_of(c.wishes[static_cast<size_t>(pimlet->peer_id - 1)]);
            if (wished != T::WISH_RANDOM) {
                // A wish of 1 is team 0, a wish of 2 is team 1. Random would give -1, which is no
                // side, and is therefore left out.
                EXPECT_EQ(team, wished - 1) << pimlet->pimlet_name;
            }
        }
        // Bots make red up to 7, never past what the players took.
        EXPECT_EQ(red_bots, std::max(0, 7 - red_players));
        // With eight players on red, the six bots all go to blue and the sides are 8 and 6.
        EXPECT_EQ(red, std::max(7, red_players));
        if (c.red_bots) {
            EXPECT_EQ(red_bots, *c.red_bots);
        }
    }
}

// Each machine builds its own game, so a side drawn separately on each of them would differ sooner
// or later. With three random wishes, the guests still have to match the host.
TEST(Team_game, ChanceGivesTheSameSidesOnEveryMachine) {
    Net_harness net(3);
    const std::vector<Team_game*> games = start_online_team_game(
        net, {wish(Team_game::WISH_RANDOM), wish(Team_game::WISH_RANDOM), wish(Team_game::WISH_RANDOM)});
    // An empty list, from a failed connection or a game that didn't open in time, stops the test
    // here.
    ASSERT_EQ(games.size(), 3u);
    const std::map<int, int> host = teams_by_id(games[0]->pimlets());
    ASSERT_EQ(host.size(), 14u);
    for (size_t m = 1; m < games.size(); ++m)
        EXPECT_EQ(teams_by_id(games[m]->pimlets()), host) << "machine " << m;
}

TEST(Team_game, SoloBotsGameEndsOnTheTeamScreenWithTwoSidesOfSeven) {
    Net_harness net(1);
    Team_game* game =
        net.on(0, [&] { return start_solo_team_game(net.app(0), wish(Team_game::WISH_RANDOM)); });
    ASSERT_NE(game, nullptr);
    // Connected before the game is run any further, so that the timer is restarted with 10 seconds
    // once the recess_timer step is reached.
    shorten_recess(*game, 10);
    Scoreboard* board = nullptr;
    // The assignment is also the condition: the wait ends when the end screen is found, or fails
    // after 90 seconds' worth of ticks.
    ASSERT_TRUE(net.run_until([&] { return (board = net.on(0, [&] { return scoreboard_of(net.app(0)); })); },
                              90 * App::PHYSICS_TICKS_PER_SECOND));
    const std::vector<Pimlet*>& ranking = board->ranking();
    ASSERT_EQ(ranking.size(), 14u);
    std::map<int, int> sizes;
    // Summed before the cases below overwrite the fun of the same pimlets.
    std::map<int, double> fun;
    for (const Pimlet* pimlet : ranking) {
        ++sizes[pimlet->status->team];
        fun[pimlet->status->team] += pimlet->status->fun;
        auto* skin = dynamic_cast<Team_game_skin*>(pimlet->skin.get());
        ASSERT_NE(skin, nullptr);
        EXPECT_EQ(skin->team, pimlet->status->team);
    }
    EXPECT_EQ(sizes, (std::map<int, int>{{Team_game::RED, 7}, {Team_game::BLUE, 7}}));
    // The strict comparison leaves a tie to red, as the game does.
    EXPECT_EQ(Team_game::winning_team(ranking),
              fun[Team_game::RED] < fun[Team_game::BLUE] ? Team_game::BLUE : Team_game::RED);

    // Whichever side has more fun in all wins; a tie goes to red.
    const std::vector<Pimlet*> red_first = [&] {
        std::vector<Pimlet*> sorted = ranking;
        // Red is 0 and blue 1, so the front is surely a red pimlet and the back a blue one.
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const Pimlet* a, const Pimlet* b) { return a->status->team < b->status->team; });
        return sorted;
    }();
    struct Case {
        double red_fun, blue_fun;  // of the first pimlet of each side; every other one has none
        int winner;
    };
    // Covers both ties, at zero and below it, and a side that wins with nothing because the other
    // one is at -5.
    const Case cases[] = {{0, 0, Team_game::RED},
                          {-5, 0, Team_game::BLUE},
                          {0, 0.5, Team_game::BLUE},
                          {300, 299, Team_game::RED},
                          {-10, -10, Team_game::RED}};
    for (const Case& c : cases) {
        // Everyone is reset, so that each side's sum is just the value of its one chosen pimlet.
        for (Pimlet* pimlet : ranking)
            pimlet->status->fun = 0;
        red_first.front()->status->fun = c.red_fun;
        red_first.back()->status->fun = c.blue_fun;
        EXPECT_EQ(Team_game::winning_team(ranking), c.winner) << c.red_fun << " against " << c.blue_fun;
    }
}

TEST(Team_game_skin, ShirtFollowsTheTeamAndTheArrayIsThePlainOne) {
    Test_app test;
    test.start();
    Pimlet_skin plain;
    plain.hair_skin = 3;
    plain.tshirt_skin = 2;
    plain.hair_color = 0.4;
    // Team 7 is no side at all and gets the default style instead of a shirt picked out of range.
    const std::pair<int, Team_game_skin::Style> cases[] = {{-1, Team_game_skin::RND_SKIN},
                                                           {0, Team_game_skin::RED_SKIN},
                                                           {1, Team_game_skin::BLUE_SKIN},
                                                           {7, Team_game_skin::Style{}}};
    for (const auto& [team, shirt] : cases) {
        const Team_game_skin dressed(plain.to_array(), team);
        EXPECT_EQ(dressed.get_tshirt_skin(), shirt) << team;
        EXPECT_EQ(dressed.get_hair_skin(), plain.get_hair_skin());
        EXPECT_EQ(dressed.get_hair_color(), plain.get_hair_color());
        // The team shirt shows only through the getter. The array still holds the player's own
        // shirt, so a look taken from a dressed skin doesn't carry the team along.
        EXPECT_EQ(dressed.to_array(), plain.to_array());
    }
}
