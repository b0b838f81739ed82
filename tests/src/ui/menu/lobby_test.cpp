/*
 * Checks that a Lobby shows one photograph for each other peer of its table, in the right place,
 * tilt and order, and that ready marks and the game start agree across three networked machines.
 * The static layout functions are tested first, and the later tests then use them as the expected
 * values for a live Lobby. A table goes in through refresh(), and after a step() the photographs
 * are read back by peer id. In the last part refresh() is driven by each network's peers_changed
 * signal, so the marks follow what travelled between the machines.
 */
#include "ui/menu/lobby.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "engine/render/recording_renderer.h"
#include "engine/scene/timer.h"
#include "engine/ui/basic_controls.h"
#include "engine/ui/label.h"
#include "network/net_harness.h"
#include "network/peer.h"
#include "pimlet/pimlet_body.h"
#include "ui/menu/photograph.h"
#include "ui/ui_fixture.h"

namespace {

// Makes new Peer objects on each call, so two tables with the same ids share no pointers. The name
// follows from the id, which lets a test work out the expected label from the id alone.
std::vector<std::shared_ptr<Peer>> table_of(const std::vector<int>& ids) {
    std::vector<std::shared_ptr<Peer>> peers;
    for (int id : ids)
        peers.push_back(std::make_shared<Peer>(id, "Player " + std::to_string(id)));
    return peers;
}

double degrees(const Control& control) {
    return control.rotation * 180 / std::numbers::pi;
}

}  // namespace

TEST(Lobby_places, SpreadFromTheFirstPlaceToTheLast) {
    struct Row {
        size_t count;
        std::vector<double> ys;
    };
    // Up to three places keep a gap of 245. From three on, the span from 210 to 700 is shared out,
    // so five places stand 490 / 4 = 122.5 apart. Zero gives an empty list, and one stands at the
    // top rather than in the middle.
    const std::vector<Row> rows = {
        {0, {}}, {1, {210}}, {2, {210, 455}}, {3, {210, 455, 700}}, {5, {210, 332.5, 455, 577.5, 700}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.count);
        const std::vector<Vector2> places = Lobby::places(row.count);
        ASSERT_EQ(places.size(), row.ys.size());
        for (size_t i = 0; i < places.size(); ++i) {
            EXPECT_DOUBLE_EQ(places[i].x, 150);
            EXPECT_DOUBLE_EQ(places[i].y, row.ys[i]);
        }
    }
}

TEST(Lobby_tilt, EachPeerKeepsItsOwnWithinFourDegrees) {
    std::vector<double> tilts;
    for (int id = 1; id <= 40; ++id) {
        const double tilt = Lobby::tilt_degrees(id);
        // The tilt must depend on the id alone, or a photograph would turn at each refresh.
        EXPECT_EQ(tilt, Lobby::tilt_degrees(id));
        EXPECT_GE(tilt, -4);
        EXPECT_LE(tilt, 4);
        tilts.push_back(tilt);
    }
    // After sorting, front and back are the smallest and largest of the forty tilts. Without this
    // spread check a function that returned 0 for every id would pass the range test above.
    std::sort(tilts.begin(), tilts.end());
    EXPECT_LT(tilts.front(), -2);
    EXPECT_GT(tilts.back(), 2);
}

using Lobby_test = Ui_test;

TEST_F(Lobby_test, CountsTheOthersAndLaysThemTopToBottomInTableOrder) {
    start();
    Lobby& lobby = add_screen().emplace_child<Lobby>();
    struct Row {
        std::vector<int> table;
        int self;
        std::string count;
        bool crowded;
    };
    // The rows run on one Lobby, so each refresh also has to drop the photographs of the row
    // before, as when five others become two. Tables such as 1, 7, 3, 2, 6, 4 are out of id order
    // on purpose: places follow the table, not the ids. Two others are not yet a crowd, three are.
    const std::vector<Row> rows = {
        {{1}, 1, "No other player yet", false},     {{1, 5}, 1, "One other player", false},
        {{1, 2, 3, 4}, 3, "3 other players", true}, {{1, 7, 3, 2, 6, 4}, 1, "5 other players", true},
        {{1, 7, 2}, 2, "2 other players", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.count);
        lobby.refresh(table_of(row.table), row.self);
        step();
        EXPECT_EQ(lobby.count_line.text, row.count);
        EXPECT_EQ(lobby.crowded(), row.crowded);
        EXPECT_EQ(Lobby::back_text(lobby.crowded()), row.crowded ? "Back     " : "Back");

        std::vector<int> others;
        for (int id : row.table) {
            if (id != row.self) others.push_back(id);
        }
        ASSERT_EQ(lobby.photographs.children().size(), others.size());
        EXPECT_EQ(lobby.photograph_of(row.self), nullptr);
        // The places are asked for the others only. With the whole table's size the gaps would be
        // too small as soon as there are three others.
        const std::vector<Vector2> places = Lobby::places(others.size());
        for (size_t i = 0; i < others.size(); ++i) {
            const Photograph* photograph = lobby.photograph_of(others[i]);
            ASSERT_NE(photograph, nullptr);
            EXPECT_EQ(photograph->position, places[i]);
            // The control keeps its rotation in radians, so turning it back into degrees can cost
            // a last digit and the comparison needs a tolerance.
            EXPECT_NEAR(degrees(*photograph), Lobby::tilt_degrees(others[i]), 1e-9);
            EXPECT_EQ(photograph->name_label.text, "Player " + std::to_string(others[i]));
            // The one above is drawn over the one below.
            EXPECT_EQ(photograph->index_in_parent(), static_cast<int>(others.size() - 1 - i));
        }
    }
}

TEST_F(Lobby_test, PhotographShowsTheNameAsPlainTextWithinTheCapAndWidth) {
    App_setup setup;
    // Has to be set before start(), which makes the renderer. The cast to Recording_renderer below
    // depends on it.
    setup.record_drawing = true;
    start(setup);
    Lobby& lobby = add_screen().emplace_child<Lobby>();
    struct Row {
        const char* case_name;
        std::string name;
        std::string shown;
    };
    std::string accents;
    for (int i = 0; i < 40; ++i)
        accents += "\xC3\xA9";  // é, two bytes each
    // The forty accented characters take 80 bytes. The cap counts bytes, so the expected cut falls
    // between two characters only while MAX_NAME_BYTES is even. The order of the rows matters too:
    // "Bo" comes after the long names to show that nothing of them stays behind in the same lobby.
    const std::vector<Row> rows = {
        {"plain", "Ann", "Ann"},
        {"colour markup", "[color=red]x[/color]", "[color=red]x[/color]"},
        {"image markup", "[img]res://icon.png[/img]", "[img]res://icon.png[/img]"},
        {"long", std::string(Network::MAX_NAME_BYTES + 6, 'W'), std::string(Network::MAX_NAME_BYTES, 'W')},
        {"long, cut between characters", accents, accents.substr(0, Network::MAX_NAME_BYTES)},
        {"short again after a long one", "Bo", "Bo"},
    };
    auto& recorder = *dynamic_cast<Recording_renderer*>(app().renderer());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.case_name);
        auto peers = table_of({1, 2});
        peers[1]->pimlet_name = row.name;
        lobby.refresh(peers, 1);
        step();
        const Photograph& photograph = *lobby.photograph_of(2);
        EXPECT_EQ(photograph.name_label.text, row.shown);
        // Exactly one drawn text must equal the whole name. Markup that was interpreted would be
        // drawn without its brackets, or not as text at all.
        EXPECT_EQ(recorder.with_text(row.shown).size(), 1u);
        EXPECT_LE(photograph.name_label.text_width(), Photograph::NAME_WIDTH);
        // Shrunk only as far as the width asks.
        if (row.shown.size() < 4) {
            // Only "Ann" and "Bo" are under four bytes. For "Bo" this also proves that the font
            // grows back to full size after a name that had to shrink.
            EXPECT_EQ(photograph.name_label.font_size(), Photograph::NAME_FONT_SIZE);
        }
    }
}

TEST_F(Lobby_test, PhotographIsOnThePantsColourAndKeepsItsPimletAcrossRefreshes) {
    start();
    Lobby& lobby = add_screen().emplace_child<Lobby>();
    auto peers = table_of({1, 2, 3});
    peers[2]->skin.pants_color = 0.6;
    lobby.refresh(peers, 1);
    step();
    Photograph* photograph = lobby.photograph_of(3);
    ASSERT_NE(photograph, nullptr);
    EXPECT_EQ(photograph->frame.stylebox_override("panel")->bg_color, peers[2]->skin.get_pants_color());
    EXPECT_EQ(*photograph->body.skin, peers[2]->skin);
    EXPECT_TRUE(photograph->body.eye_blink_timer().is_stopped());

    // These are new Peer objects with the same ids, so the photograph of peer 3 can survive only
    // if the lobby matches by id and not by pointer.
    lobby.refresh(table_of({1, 3}), 1);
    step();
    EXPECT_EQ(lobby.photograph_of(3), photograph);
    EXPECT_EQ(lobby.photograph_of(2), nullptr);
    // Peer 3 was the second of two others and is now the only one, so the same photograph has to
    // move up to the first place.
    EXPECT_EQ(photograph->position, Lobby::places(1)[0]);
}

// Three machines, each with a lobby that follows its table, as the game creation screen keeps it.
class Lobby_readiness : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(net.connect_all());
        for (size_t i = 0; i < net.size(); ++i) {
            net.on(i, [&] {
                Lobby& lobby = net.app(i).tree().root().emplace_child<Lobby>();
                lobbies.push_back(&lobby);
                // The handler outlives this loop, so i is copied. Capturing the reference lobby by
                // reference binds to the Lobby itself, which the machine's tree owns, and not to
                // the local name.
                net.network(i).peers_changed.connect_free(
                    [this, i, &lobby] { lobby.refresh(net.network(i).peers(), net.network(i).its_id()); });
            });
            // Counted rather than flagged, so a machine that is told to start twice shows up as 2.
            net.client(i).all_players_ready.connect_free([this, i] { ++starts[i]; });
        }
    }
    // Builds one string per machine with one character per peer id, relying on the ids being 1 to
    // net.size(). On the first machine "-K." means that peer 2 is ready and peer 3 is not.
    std::vector<std::string> marks() {
        std::vector<std::string> seen;
        for (size_t i = 0; i < net.size(); ++i) {
            std::string line;
            for (int id = 1; id <= static_cast<int>(net.size()); ++id) {
                const Photograph* photograph = lobbies[i]->photograph_of(id);
                line += !photograph ? '-' : photograph->ok_mark.visible ? 'K' : '.';
            }
            seen.push_back(line);
        }
        return seen;
    }
    // Takes the machine's index from 0, so ready(1, ...) acts for peer 2, named "P2". The mode
    // goes out before the READY status and its options, as the steps below expect a READY for a
    // mode other than the host's to earn no mark.
    void ready(size_t i, int mode, Dictionary options) {
        net.on(i, [&] {
            net.server(i).update_peer("P" + std::to_string(i + 1), {}, mode);
            net.server(i).update_peer_status(Peer::Status::READY, {}, options);
        });
    }

    Net_harness net{3};
    std::vector<Lobby*> lobbies;
    // One counter per machine; the size has to match the three machines of net.
    std::vector<int> starts = std::vector<int>(3, 0);
};

TEST_F(Lobby_readiness, ModeChangeOnTheHostSendsReadyGuestsBackAndTheyStartWithTheNewOptions) {
    struct Step {
        const char* name;
        std::function<void()> act;
        std::vector<std::string> marks;  // per machine, its table's peers in order
        int starts;
    };
    // A machine's line: each peer by id, "K" ready, "." not, "-" itself (no photograph).
    const std::vector<Step> steps = {
        {"guest 2 ready",
         [&] {
             ready(1, 0, {{"team", 1}});
         },
         {"-K.", ".-.", ".K-"},
         0},
        {"guest 3 ready",
         [&] {
             ready(2, 0, {{"team", 2}});
         },
         {"-KK", ".-K", ".K-"},
         0},
        {"the host picks another mode",
         [&] { net.on(0, [&] { net.server(0).update_peer("P1", {}, 3); }); },
         {"-..", ".-.", "..-"},
         0},
        {"the host alone is ready",
         [&] {
             ready(0, 3, {{"laps", 4}});
         },
         {"-..", "K-.", "K.-"},
         0},
        {"guest 2 ready for the new mode",
         [&] {
             ready(1, 3, {{"laps", 5}});
         },
         {"-K.", "K-.", "KK-"},
         0},
        {"guest 3 ready for the old mode",
         [&] {
             ready(2, 0, {{"team", 2}});
         },
         {"-K.", "K-.", "KK-"},
         0},
        {"guest 3 ready for the new mode",
         [&] {
             ready(2, 3, {{"laps", 6}});
         },
         {},
         1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        // Gives the messages time to reach the host and come back to all machines before anything
        // is compared.
        net.step(20);
        if (!step.marks.empty()) {
            EXPECT_EQ(marks(), step.marks);
        }
        EXPECT_EQ(starts, std::vector<int>(3, step.starts));
        for (size_t i = 0; i < net.size(); ++i) {
            for (const auto& peer : net.network(i).peers()) {
                if (peer->status == Peer::Status::NOT_READY) {
                    // A peer sent back to not ready must lose its options as well, or the team
                    // choices of the old mode could follow it into the new one.
                    EXPECT_TRUE(peer->game_options.empty()) << i;
                }
            }
        }
    }
    for (size_t i = 0; i < net.size(); ++i) {
        SCOPED_TRACE(i);
        // Each machine must hold the guests' last accepted options, 5 and 6 laps, with nothing
        // left of the team options sent earlier.
        EXPECT_EQ(net.network(i).find_peer(2)->game_options, (Dictionary{{"laps", 5}}));
        EXPECT_EQ(net.network(i).find_peer(3)->game_options, (Dictionary{{"laps", 6}}));
    }
}
