#include <gtest/gtest.h>

#include <map>

#include "engine/scene/scene_tree.h"
#include "games/team/team_game.h"
#include "games/team/team_game_skin.h"
#include "games/test_mode.h"
#include "network/client.h"
#include "network/network.h"
#include "network/peer.h"
#include "pimlet/pimlet.h"
#include "pimlet/pimlet_status.h"
#include "test_app.h"
#include "utils/debug.h"

namespace {

// Solo, the player's options as the creation menu sends them with READY.
Team_game* start_solo_team_game(App& app, const Dictionary& options) {
    network().init_dummy_server();
    Team_game* opened = nullptr;
    client().all_players_ready.connect_free(
        [&app, &opened, options] {
            network().set_status(Network::Status::ABOUT_TO_PLAY);
            for (const auto& peer : network().peers())
                peer->game_options = options;
            debug().PLAYERS_ARE_BOTS = true;
            opened = Team_game::open(app.tree().root());
        },
        true);
    ready_up("Ann");
    return opened;
}

Dictionary wish(const Variant& value) {
    Dictionary options;
    options.set(Variant(Team_game::WISH_KEY), value);
    return options;
}

}  // namespace

TEST(Team_game, BadWishesFallBackToRandom) {
    EXPECT_EQ(Team_game::wish_of(wish(Variant(int64_t{2}))), Team_game::WISH_BLUE);
    EXPECT_EQ(Team_game::wish_of(wish(Variant(int64_t{1}))), Team_game::WISH_RED);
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
        if (pimlet->peer_id >= 0) {
            EXPECT_EQ(team, Team_game::BLUE);
        }
        auto* skin = dynamic_cast<Team_game_skin*>(pimlet->skin.get());
        ASSERT_NE(skin, nullptr);
        EXPECT_EQ(skin->team, team);
        EXPECT_EQ(skin->get_tshirt_skin(),
                  team == Team_game::RED ? Team_game_skin::RED_SKIN : Team_game_skin::BLUE_SKIN);
        EXPECT_EQ(skin->get_pants_skin(), Pimlet_config::POSSIBLE_PANTS_SKINS[0]);
        EXPECT_EQ(skin->get_pants_color(), (Color{0x69 / 255.0, 0x69 / 255.0, 0x69 / 255.0, 1}));
        EXPECT_FALSE(pimlet->visible);
    }
    // The player chose blue: the bots fill red first.
    EXPECT_EQ(sizes[Team_game::RED], 7);
    EXPECT_EQ(sizes[Team_game::BLUE], 7);
}

TEST(Team_game_skin, ShirtFollowsTheTeamAndTheArrayIsThePlainOne) {
    Test_app test;
    test.start();
    Pimlet_skin plain;
    plain.hair_skin = 3;
    plain.tshirt_skin = 2;
    plain.hair_color = 0.4;
    const std::pair<int, Team_game_skin::Style> cases[] = {{-1, Team_game_skin::RND_SKIN},
                                                           {0, Team_game_skin::RED_SKIN},
                                                           {1, Team_game_skin::BLUE_SKIN},
                                                           {7, Team_game_skin::Style{}}};
    for (const auto& [team, shirt] : cases) {
        const Team_game_skin dressed(plain.to_array(), team);
        EXPECT_EQ(dressed.get_tshirt_skin(), shirt) << team;
        EXPECT_EQ(dressed.get_hair_skin(), plain.get_hair_skin());
        EXPECT_EQ(dressed.get_hair_color(), plain.get_hair_color());
        EXPECT_EQ(dressed.to_array(), plain.to_array());
    }
}
