#include <SDL.h>
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>

#include "engine/core/config_file.h"
#include "engine/input/input.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/timer.h"
#include "games/default/default_game.h"
#include "games/recess_steps.h"
#include "games/test_mode.h"
#include "level/ground.h"
#include "level/playground.h"
#include "network/client.h"
#include "network/network.h"
#include "network/resync.h"
#include "network/timeline.h"
#include "network/timestamp.h"
#include "pimlet/control/pimlet_control_bot.h"
#include "pimlet/control/pimlet_control_player.h"
#include "pimlet/objectives.h"
#include "pimlet/pimlet.h"
#include "pimlet/pimlet_body.h"
#include "pimlet/pimlet_status.h"
#include "pimlet/titles.h"
#include "ui/menu/scoreboard.h"
#include "utils/config.h"
#include "utils/debug.h"
#include "utils/load.h"
#include "utils/prng.h"
#include "utils/utils.h"
#include "wobbloid/wobbloid.h"
#include "yard/yard_net.h"

namespace {

constexpr int TICKS = App::PHYSICS_TICKS_PER_SECOND;

// As the game creation menu opens the recess; every local player's pimlet is driven by a bot unless
// the player drives it.
Default_game* open_recess(App& app, bool splitscreen = false, bool players_are_bots = true) {
    debug().PLAYERS_ARE_BOTS = players_are_bots;
    return Default_game::open(app.tree().root(), splitscreen);
}

Default_game* start_solo_recess(App& app) {
    network().init_dummy_server();
    Default_game* opened = nullptr;
    client().all_players_ready.connect_free(
        [&app, &opened] {
            network().set_status(Network::Status::ABOUT_TO_PLAY);
            opened = open_recess(app);
        },
        true);
    ready_up("Ann");
    return opened;
}

// Game time in seconds at which each step of the recess came, first time only.
struct Step_times {
    std::map<std::string, double> at;
    void follow(Default_game& game, const int64_t& ticks) {
        game.step_reached.connect(game, [this, &ticks](const std::string& step) {
            at.try_emplace(step, static_cast<double>(ticks) / TICKS);
        });
    }
};

// Steps one machine until the predicate holds; the ticks stepped are counted in `ticks`.
bool step_until(Net_harness& net, int64_t& ticks, const std::function<bool()>& done, int max_seconds) {
    for (int i = 0; i < max_seconds * TICKS; ++i) {
        if (done()) return true;
        net.step();
        ++ticks;
    }
    return done();
}

// Host and guests over the harness's link, each opening the recess from the start notice; the host's
// recess lasts `recess_seconds`. With `guests_play` the guests' players drive their own pimlets. Once
// every machine is at play, or empty.
std::vector<Default_game*> start_online_recess(Net_harness& net, double recess_seconds,
                                               bool guests_play = false) {
    if (!net.connect_all()) return {};
    std::vector<Default_game*> games(net.size(), nullptr);
    for (size_t i = 0; i < net.size(); ++i) {
        net.on(i, [&, i] {
            client().all_players_ready.connect_free(
                [&, i] {
                    network().set_status(Network::Status::ABOUT_TO_PLAY);
                    games[i] = open_recess(net.app(i), false, i == 0 || !guests_play);
                    if (i == 0 && games[i]) shorten_recess(*games[i], recess_seconds);
                },
                true);
        });
    }
    for (size_t i = 0; i < net.size(); ++i)
        net.on(i, [&] { ready_up("Player " + std::to_string(i + 1)); });
    const bool playing = net.run_until(
        [&] {
            // The last pimlet is out 1 s after the end of the intro.
            return std::all_of(games.begin(), games.end(), [](Default_game* g) { return g && g->game_on; });
        },
        40 * TICKS);
    if (!playing) return {};
    net.step(TICKS + TICKS / 2);
    return games;
}

// The floor cards as one machine last saw them while its recess lived: the game is gone with the switch.
struct Card_watch {
    struct Card {
        int number = 0;
        Wobbloid_card_on_floor::Status status = Wobbloid_card_on_floor::HIDDEN;
        int picker_id = -1;  // known where the pick was applied as an event
    };
    std::weak_ptr<const void> alive;
    const Default_game* game = nullptr;
    std::vector<Card> cards;

    explicit Card_watch(const Default_game& watched) : alive(watched.life()), game(&watched) {}
    void look() {
        if (alive.expired()) return;
        cards.clear();
        for (const Wobbloid_card_on_floor* card : game->wobbloid_cards)
            cards.push_back({card->wobbloid.number, card->status, card->picker_id});
    }
    std::vector<std::pair<int, Wobbloid_card_on_floor::Status>> numbers_and_statuses() const {
        std::vector<std::pair<int, Wobbloid_card_on_floor::Status>> out;
        for (const Card& card : cards)
            out.emplace_back(card.number, card.status);
        return out;
    }
    // The numbers of the cards that pimlet picked.
    std::set<int> picked_by(int pimlet_id) const {
        std::set<int> numbers;
        for (const Card& card : cards) {
            if (card.picker_id == pimlet_id) numbers.insert(card.number);
        }
        return numbers;
    }
};

// A player at the keyboard of one machine: the move keys are pressed and released through the input layer.
class Keyboard_player {
  public:
    explicit Keyboard_player(App& app) : app_(app) {}

    // Holds the keys that walk toward `to`, lets go of the others; all of them once within `slack`.
    void walk_toward(Vector2 from, Vector2 to, double slack = 12) {
        const Vector2 d = to - from;
        hold(0, SDLK_d, d.x > slack);
        hold(1, SDLK_a, d.x < -slack);
        hold(2, SDLK_s, d.y > slack);
        hold(3, SDLK_w, d.y < -slack);
    }
    // Each second one side of a square, and a slap every other second.
    void wander(int64_t tick) {
        const int64_t second = tick / TICKS;
        const int side = static_cast<int>(second % 4);
        hold(0, SDLK_d, side == 0);
        hold(2, SDLK_s, side == 1);
        hold(1, SDLK_a, side == 2);
        hold(3, SDLK_w, side == 3);
        if (tick % (2 * TICKS) == 0) press(SDLK_SPACE, true);
        if (tick % (2 * TICKS) == 1) press(SDLK_SPACE, false);
    }
    void let_go() {
        for (const auto& [index, key] : {std::pair{0, SDLK_d}, {1, SDLK_a}, {2, SDLK_s}, {3, SDLK_w}})
            hold(index, key, false);
    }

  private:
    void hold(int index, int key, bool down) {
        if (held_[index] == down) return;
        held_[index] = down;
        press(key, down);
    }
    void press(int key, bool down) {
        App::Scope scope(app_);
        app_.input().push_event(Input_event::key(key, down));
    }

    App& app_;
    bool held_[4] = {};
};

std::vector<std::string> names_of(const std::vector<Pimlet*>& pimlets) {
    std::vector<std::string> out;
    for (const Pimlet* pimlet : pimlets)
        out.push_back(pimlet->pimlet_name);
    return out;
}

}  // namespace

TEST(Default_game, CardCountFollowsThePeers) {
    const std::pair<int, int> cases[] = {{1, 3}, {2, 6}, {3, 9}, {4, 8}, {9, 18}, {10, 10}, {12, 12}};
    for (const auto& [peers, cards] : cases)
        EXPECT_EQ(Default_game::nb_wobbloid_cards(peers), cards) << peers << " peers";
}

TEST(Default_game, SoloIntroStepsComeAtTheirTimes) {
    Net_harness net(1);
    int64_t ticks = 0;
    Step_times steps;
    Default_game* game = net.on(0, [&] { return start_solo_recess(net.app(0)); });
    ASSERT_NE(game, nullptr);
    steps.follow(*game, ticks);
    ASSERT_TRUE(step_until(
        net, ticks, [&] { return game->game_on; }, 30));

    const std::pair<const char*, double> expected[] = {
        {"recess_timer", 5.5}, {"fade_in", 5.5}, {"bell", 7.5}, {"door", 10.5}};
    for (const auto& [step, seconds] : expected) {
        ASSERT_TRUE(steps.at.contains(step)) << step;
        EXPECT_NEAR(steps.at[step], seconds, 0.05) << step;
    }
    // Fifteen launches of 0.05 to 0.2 s each, then 0.75 s.
    EXPECT_GE(steps.at["play"], 10.5 + 15 * 0.05 + 0.75 - 0.05);
    EXPECT_LE(steps.at["play"], 10.5 + 15 * 0.2 + 0.75 + 0.05);
    const double length = game->recess_timer->wait_time;
    EXPECT_GE(length, Default_game::MIN_RECESS_SECONDS);
    EXPECT_LE(length, Default_game::MAX_RECESS_SECONDS);
    EXPECT_EQ(length, std::floor(length));
    // Three cards at about a quarter, half and three quarters of what is left.
    EXPECT_EQ(game->nb_cards(), 3);
    EXPECT_NEAR(game->wobbloid_interval, game->recess_timer->time_left() / 4, 1);
    EXPECT_FALSE(game->wobbloid_timer->is_stopped());

    // The last one out comes 1 s after its launch.
    net.step(TICKS / 2);
    for (Pimlet* pimlet : game->pimlets()) {
        SCOPED_TRACE(pimlet->pimlet_name);
        EXPECT_TRUE(pimlet->visible);
        EXPECT_TRUE(pimlet->collision_layer & Pimlet::PIMLET_LAYER);
        auto* bot = dynamic_cast<Pimlet_control_bot*>(pimlet->control_ptr);
        ASSERT_NE(bot, nullptr);
    }
}

TEST(Default_game, FunRankingSetsMoods) {
    Net_harness net(1);
    Default_game* game = net.on(0, [&] { return start_solo_recess(net.app(0)); });
    ASSERT_NE(game, nullptr);
    const std::vector<Pimlet*> pimlets = game->pimlets();
    ASSERT_EQ(pimlets.size(), 15u);
    // Pimlet i has fun 10 i, the last one least: positions 14, 0, 1, ... 13.
    for (size_t i = 0; i < pimlets.size(); ++i)
        pimlets[i]->status->fun = i + 1 == pimlets.size() ? -50 : 10.0 * static_cast<double>(i);
    net.on(0, [&] { game->_on_fun_update_timer_timeout(); });
    using M = Pimlet_config::Mood;
    // Standing k / 14: below 1/3 up to position 4, below 2/3 up to 9.
    const std::pair<size_t, M> cases[] = {{14, M::SADDEST}, {0, M::SAD},   {3, M::SAD},    {4, M::NEUTRAL},
                                          {8, M::NEUTRAL},  {9, M::HAPPY}, {12, M::HAPPY}, {13, M::HAPPIEST}};
    for (const auto& [index, mood] : cases)
        EXPECT_EQ(pimlets[index]->body->current_mood, mood) << "pimlet " << index;
    EXPECT_NEAR(game->fun_update_timer->time_left(), 1, 1e-9);
    EXPECT_EQ(names_of(game->ranking()).front(), pimlets[13]->pimlet_name);
    EXPECT_EQ(names_of(game->ranking()).back(), pimlets[14]->pimlet_name);
}

TEST(Default_game, UnderTheSwitchPlayerOnesVictimsAreTintedWhileTheCamerasZoom) {
    for (const bool shown : {false, true}) {
        SCOPED_TRACE(shown ? "switch on" : "switch off");
        Net_harness net(1);
        int64_t ticks = 0;
        Default_game* game = net.on(0, [&] { return start_solo_recess(net.app(0)); });
        ASSERT_NE(game, nullptr);
        net.on(0, [&] { debug().SHOW_SLAPPED_PIMLET = shown; });
        const std::vector<Pimlet*> pimlets = game->pimlets();
        Pimlet& first = *game->playground->players[0];
        Pimlet& victim = *pimlets.back();
        const Color plain = victim.modulate;
        net.on(0, [&] { first.status->add_slap_given(victim.id); });
        net.step(2);
        EXPECT_EQ(victim.modulate, plain) << "before the zoom";
        ASSERT_TRUE(step_until(
            net, ticks, [&] { return !game->init_camera_timer->is_stopped(); }, 10));
        net.step(2);
        EXPECT_EQ(victim.modulate, shown ? Default_game::SLAPPED_TINT : plain);
        for (Pimlet* other : pimlets) {
            if (other == &victim) continue;
            EXPECT_EQ(other->modulate, plain) << other->pimlet_name;
        }
    }
}

TEST(Default_game, LineUpPlacesAndLatecomersChangeFun) {
    Net_harness net(1);
    int64_t ticks = 0;
    Default_game* game = net.on(0, [&] { return start_solo_recess(net.app(0)); });
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(step_until(
        net, ticks, [&] { return game->game_on; }, 30));
    std::vector<Pimlet*> pimlets = game->pimlets();
    Ground& ground = *game->playground->ground;
    // Fourteen in line, the last pimlet late: n = 14 is even, so place 13 alone is last.
    struct Case {
        int place;
        double fun;
        bool first, last;
    };
    const Case cases[] = {{1, 200, true, false}, {2, 200, true, false}, {3, 0, false, false},
                          {13, 0, false, true},  {14, 0, false, false}, {0, -200, false, false}};
    net.on(0, [&] {
        for (size_t i = 0; i + 1 < pimlets.size(); ++i) {
            auto& bot = static_cast<Pimlet_control_bot&>(pimlets[i]->control());
            bot.has_reached_end_area = true;
            bot.set_target(ground.next_end_marker());
        }
        for (Pimlet* pimlet : pimlets) {
            pimlet->status->fun = 0;
            pimlet->objectives->set_objectives({{Objectives::Type::FIRST, {}}, {Objectives::Type::LAST, {}}});
        }
        game->score_line_up();
    });
    net.step(8);
    for (const Case& c : cases) {
        Pimlet& pimlet = *pimlets[c.place == 0 ? pimlets.size() - 1 : static_cast<size_t>(c.place - 1)];
        SCOPED_TRACE("place " + std::to_string(c.place));
        // The objectives' judgement adds each one done.
        EXPECT_EQ(pimlet.status->fun, c.fun + Objectives::DONE_SCORE * (c.first + c.last));
        EXPECT_EQ(pimlet.objectives->done(0), c.first);
        EXPECT_EQ(pimlet.objectives->done(1), c.last);
    }
    EXPECT_EQ(pimlets.back()->current_state_id(), "Cry");
}

TEST(Default_game, SoloBotsRecessReachesTheScoreboard) {
    Net_harness net(1);
    int64_t ticks = 0;
    Step_times steps;
    net.on(0, [] { debug().local_test = false; });
    Default_game* game = net.on(0, [&] { return start_solo_recess(net.app(0)); });
    ASSERT_NE(game, nullptr);
    steps.follow(*game, ticks);
    Card_watch watch(*game);
    const int own_id = game->playground->players[0]->id;
    shorten_recess(*game, 30);
    int cards = 0;
    game->step_reached.connect(*game, [&cards](const std::string& step) { cards += step == "card"; });
    ASSERT_TRUE(step_until(
        net, ticks, [&] { return game->game_on; }, 30));
    const double recess_end = steps.at["recess_timer"] + game->recess_timer->wait_time;
    const int interval = game->wobbloid_interval;
    Scoreboard* board = nullptr;
    ASSERT_TRUE(step_until(
        net, ticks,
        [&] {
            watch.look();
            return (board = net.on(0, [&] { return scoreboard_of(net.app(0)); }));
        },
        60));
    EXPECT_EQ(cards, 3);
    EXPECT_NEAR(steps.at["card"], steps.at["play"] + interval, 0.05);
    EXPECT_NEAR(steps.at["endgame"], recess_end, 0.05);
    EXPECT_NEAR(steps.at["end_bell"], recess_end + 5, 0.05);
    // The line-up lasts at most 8 s, then 1 s before the closing.
    EXPECT_LE(steps.at["closing"], recess_end + 5 + 8 + 1 + 0.05);
    ASSERT_EQ(board->ranking().size(), 15u);
    ASSERT_EQ(board->ranked_titles().size(), 15u);
    for (size_t i = 1; i < board->ranking().size(); ++i)
        EXPECT_GE(board->ranking()[i - 1]->status->fun, board->ranking()[i]->status->fun);
    net.on(0, [&] { EXPECT_FALSE(timeline().is_syncing()); });
    // The save file holds the cards the player's pimlet picked and the game played.
    const Saved_game saved = net.on(0, [] { return saved_game(); });
    ASSERT_TRUE(saved.cards.has_value());
    EXPECT_EQ(*saved.cards, watch.picked_by(own_id));
    ASSERT_TRUE(saved.record.has_value());
    EXPECT_TRUE(saved.record->modes_played.has(Variant("default")));
    EXPECT_EQ(saved.record->games_completed, 1);
    for (const Pimlet* pimlet : board->ranking()) {
        if (pimlet->id != own_id) continue;
        EXPECT_EQ(saved.record->total_fun, pimlet->status->fun);
        EXPECT_EQ(saved.record->slaps_given, pimlet->status->slaps_given);
    }
    // Everybody who lined up took a place; places 1 and 2 went to someone.
    int lined_up = 0;
    for (Pimlet* pimlet : board->ranking())
        lined_up += pimlet->current_state_id() != "Cry";
    EXPECT_GE(lined_up, 2);
}

// Host and two guests play a short recess to the end screens, `between_steps` run after every step;
// every machine ranks the same pimlets with the same fun and titles.
void expect_same_end_screens(const std::function<void(Net_harness&)>& between_steps) {
    Net_harness net(3, slow_lossy_link(5, 0.1));
    const std::vector<Default_game*> games = start_online_recess(net, 10);
    ASSERT_EQ(games.size(), 3u);
    std::vector<Scoreboard*> boards(3, nullptr);
    bool ended = false;
    for (int i = 0; i < 60 * TICKS && !ended; ++i) {
        ended = true;
        for (size_t m = 0; m < 3; ++m) {
            if (!boards[m]) boards[m] = net.on(m, [&] { return scoreboard_of(net.app(m)); });
            ended = ended && boards[m];
        }
        if (ended) break;
        net.step();
        between_steps(net);
    }
    ASSERT_TRUE(ended);
    const std::vector<std::string> host_ranking = names_of(boards[0]->ranking());
    ASSERT_EQ(host_ranking.size(), 15u);
    for (size_t g = 1; g < 3; ++g) {
        SCOPED_TRACE("guest " + std::to_string(g));
        EXPECT_EQ(names_of(boards[g]->ranking()), host_ranking);
        EXPECT_EQ(boards[g]->ranked_titles(), boards[0]->ranked_titles());
        // The line-up's and the objectives' fun reached the guests through their replays too.
        for (size_t i = 0; i < host_ranking.size(); ++i)
            EXPECT_EQ(boards[g]->ranking()[i]->status->fun, boards[0]->ranking()[i]->status->fun)
                << host_ranking[i];
    }
}

TEST(Default_game, HostAndTwoGuestsEndWithTheSameRanking) {
    expect_same_end_screens([](Net_harness&) {});
}

// What one machine draws for its looks alone (a notification's tilt, a sound) changes the game it
// plays from then on, never what the machines agree on.
struct Local_draw {
    size_t machine;
    int tick;
};

class Default_game_local_draw : public testing::TestWithParam<Local_draw> {};

TEST_P(Default_game_local_draw, LeavesTheEndScreensAlike) {
    int tick = 0;
    expect_same_end_screens([&tick](Net_harness& net) {
        if (++tick == GetParam().tick) net.on(GetParam().machine, [] { PRNG::generator(false).next_u32(); });
    });
}

// Found to end with another order of the end screen on the host (titles ranked earlier than the end
// screen), and with a guest's own fun behind the host's.
INSTANTIATE_TEST_SUITE_P(Draws, Default_game_local_draw,
                         testing::Values(Local_draw{0, 60}, Local_draw{0, 200}, Local_draw{1, 200}),
                         [](const testing::TestParamInfo<Local_draw>& info) {
                             return "Machine" + std::to_string(info.param.machine) + "Tick" +
                                    std::to_string(info.param.tick);
                         });

TEST(Default_game, HostAndThreePlayingGuestsAgreeOnTheWholeRecessOverABadLink) {
    Net_setup link = slow_lossy_link(7, 0.15);
    link.link.latency_ms = 150;
    Net_harness net(4, link);
    for (size_t i = 0; i < net.size(); ++i)
        net.on(i, [] { debug().local_test = false; });  // a game opened from the menus: it counts
    // The last card drops about when the recess ends: the guests meet well before.
    const std::vector<Default_game*> games = start_online_recess(net, 16, true);
    ASSERT_EQ(games.size(), 4u);
    std::vector<Card_watch> watches;
    std::vector<int> own_ids;
    for (size_t i = 0; i < net.size(); ++i) {
        watches.emplace_back(*games[i]);
        own_ids.push_back(games[i]->playground->players[0]->id);
    }
    for (size_t g = 1; g < net.size(); ++g)
        ASSERT_NE(dynamic_cast<Pimlet_control_player*>(games[g]->playground->players[0]->control_ptr),
                  nullptr);
    std::vector<Keyboard_player> players;
    for (size_t i = 0; i < net.size(); ++i)
        players.emplace_back(net.app(i));
    auto view = [&](size_t machine, int pimlet_id) {
        return net.on(machine, [&] { return dynamic_cast<Pimlet*>(network().object(pimlet_id)); });
    };
    int64_t tick = 0;
    auto step = [&] {
        if (!watches[3].alive.expired()) players[3].wander(tick);
        net.step();
        ++tick;
        for (Card_watch& watch : watches)
            watch.look();
    };

    // Guests 1 and 2 walk to each other, each seeing the other as its machine does, until both stand
    // where the host sees them meet.
    Vector2 meeting;
    auto met = [&] {
        meeting = (view(0, own_ids[1])->global_position() + view(0, own_ids[2])->global_position()) / 2;
        for (size_t g : {1, 2}) {
            if ((view(g, own_ids[g])->global_position() - meeting).length() > 45) return false;
        }
        return true;
    };
    bool together = false;
    for (int i = 0; i < 12 * TICKS && !(together = met()); ++i) {
        for (size_t g : {1, 2}) {
            const Vector2 own = view(g, own_ids[g])->global_position();
            players[g].walk_toward(own, view(g, own_ids[3 - g])->global_position());
        }
        step();
    }
    ASSERT_TRUE(together);
    // The last card, not yet dropped, lands under both on every machine at once.
    const size_t contested = static_cast<size_t>(games[0]->nb_cards() - 1);
    for (size_t i = 0; i < net.size(); ++i)
        net.on(i, [&] { games[i]->wobbloid_cards[contested]->activate_at(meeting); });
    for (int i = 0; i < TICKS; ++i)
        step();
    players[1].let_go();
    players[2].let_go();

    std::vector<Scoreboard*> boards(net.size(), nullptr);
    for (int i = 0; i < 80 * TICKS; ++i) {
        bool all = true;
        for (size_t m = 0; m < net.size(); ++m) {
            if (!boards[m]) boards[m] = net.on(m, [&] { return scoreboard_of(net.app(m)); });
            all = all && boards[m];
        }
        if (all) break;
        step();
    }
    for (size_t m = 0; m < net.size(); ++m)
        ASSERT_NE(boards[m], nullptr) << "machine " << m;

    // One owner for the contested card, one of the two who stood on it; the host's word on every card.
    const Card_watch& host = watches[0];
    const int owner = host.cards[contested].picker_id;
    EXPECT_TRUE(owner == own_ids[1] || owner == own_ids[2]) << owner;
    const std::vector<std::string> host_ranking = names_of(boards[0]->ranking());
    ASSERT_EQ(host_ranking.size(), 15u);
    for (size_t m = 0; m < net.size(); ++m) {
        SCOPED_TRACE("machine " + std::to_string(m));
        EXPECT_EQ(watches[m].cards[contested].status, Wobbloid_card_on_floor::PICKED);
        EXPECT_EQ(watches[m].numbers_and_statuses(), host.numbers_and_statuses());
        // A machine that applied a pick itself names the host's picker.
        for (size_t c = 0; c < host.cards.size() && c < watches[m].cards.size(); ++c) {
            const int picker = watches[m].cards[c].picker_id;
            if (picker < 0) continue;
            EXPECT_EQ(picker, host.cards[c].picker_id) << "card " << c;
        }
        EXPECT_EQ(names_of(boards[m]->ranking()), host_ranking);
        EXPECT_EQ(boards[m]->ranked_titles(), boards[0]->ranked_titles());
        for (size_t i = 0; i < host_ranking.size(); ++i) {
            EXPECT_EQ(boards[m]->ranking()[i]->status->fun, boards[0]->ranking()[i]->status->fun)
                << host_ranking[i];
            EXPECT_EQ(boards[m]->ranking()[i]->status->cards_picked,
                      boards[0]->ranking()[i]->status->cards_picked)
                << host_ranking[i];
        }
        // Each player's save file holds the cards that player picked and the game played.
        const Saved_game saved = net.on(m, [] { return saved_game(); });
        ASSERT_TRUE(saved.cards.has_value());
        EXPECT_EQ(*saved.cards, host.picked_by(own_ids[m]));
        ASSERT_TRUE(saved.record.has_value());
        EXPECT_TRUE(saved.record->modes_played.has(Variant("default")));
        EXPECT_EQ(saved.record->games_completed, 1);
    }
}

TEST(Default_game, HostAdmitsOnlyAGuestsPickOfAShownCardForItsOwnPimlet) {
    Net_harness net(1);
    Default_game* game = net.on(0, [&] { return start_solo_recess(net.app(0)); });
    ASSERT_NE(game, nullptr);
    net.step(TICKS);
    net.on(0, [&] {
        ASSERT_EQ(game->nb_cards(), 3);
        game->wobbloid_cards[0]->activate();
        game->wobbloid_cards[2]->activate();
        game->wobbloid_cards[2]->pick();
    });
    net.step();
    const int own = game->playground->players[0]->id;
    const int bot = game->pimlets().back()->id;
    const int sender = game->playground->players[0]->peer_id;
    struct Case {
        const char* what;
        int object_id, pimlet_id, idx;
        bool kept;
    };
    const Case cases[] = {
        {"shown card, own pimlet", game->id, own, 0, true}, {"hidden card", game->id, own, 1, false},
        {"picked card", game->id, own, 2, false},           {"card out of range", game->id, own, 3, false},
        {"someone else's pimlet", game->id, bot, 0, false}, {"sent to another object", own, own, 0, false}};
    for (const Case& c : cases) {
        const Event event{c.object_id, "pick_card", Array{c.pimlet_id, c.idx}};
        const size_t kept =
            net.on(0, [&] { return timeline().resync().guest_events(sender, own, {event}).size(); });
        EXPECT_EQ(kept, c.kept ? 1u : 0u) << c.what;
    }
}

TEST(Default_game, AGuestsPickCountsOnEveryMachineAndSurvivesItsReplays) {
    Net_harness net(2, slow_lossy_link(5, 0.1));
    const std::vector<Default_game*> games = start_online_recess(net, 200);
    ASSERT_EQ(games.size(), 2u);
    Pimlet* guest_own = games[1]->playground->players[0];
    const int picker = guest_own->id;
    auto host_view = [&] {
        return dynamic_cast<Pimlet*>(net.on(0, [&] { return network().object(picker); }));
    };
    // The card lands under the guest's pimlet, on both machines at once.
    net.on(0, [&] { games[0]->wobbloid_cards[0]->activate_at(host_view()->global_position()); });
    net.on(1, [&] { games[1]->wobbloid_cards[0]->activate_at(guest_own->global_position()); });
    net.step(3 * TICKS);
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE("machine " + std::to_string(i));
        EXPECT_EQ(games[i]->wobbloid_cards[0]->status, Wobbloid_card_on_floor::PICKED);
    }
    EXPECT_EQ(host_view()->status->cards_picked, 1);
    EXPECT_EQ(guest_own->status->cards_picked, 1);
    // Replays against the host's answers restore older statuses: the pick comes back with them.
    net.step(3 * TICKS);
    EXPECT_EQ(host_view()->status->cards_picked, 1);
    EXPECT_EQ(guest_own->status->cards_picked, 1);
}
