/*
 * Builds end screens filled with made-up rankings, so that tests can look at a scoreboard without
 * playing a game. A test describes its pimlets as Ranked rows in finishing order. open() switches
 * to the scene, turns the rows into real pimlets and a matching list of titles, and hands both to
 * the board's init(). The App must be started and its network set up first, because the rows are
 * tied to peers that are looked up there.
 */
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/variant.h"
#include "games/team/team_game_skin.h"
#include "network/network.h"
#include "network/peer.h"
#include "pimlet/control/control_kind.h"
#include "pimlet/objectives.h"
#include "pimlet/pimlet.h"
#include "pimlet/pimlet_skin.h"
#include "pimlet/pimlet_status.h"
#include "pimlet/titles.h"
#include "ui/menu/scoreboard.h"
#include "ui/ui_fixture.h"
#include "utils/debug.h"
#include "utils/load.h"

// One pimlet of a ranking handed to an end screen.
struct Ranked {
    std::string name;
    // Only stored, never used to sort: the order of the rows is the ranking, so a test has to list
    // them from first to last itself.
    double fun = 0;
    int peer_id = -1;  // a player's pimlet when set
    Titles::Type title = Titles::NONE;
    // At most three count, as each pimlet gets three objectives; 2 marks SPRINT and NO_SCOLD.
    size_t done = 0;  // objectives done, from the first
    int team = -1;
    // Runs after fun and team have been set, so it can override them. When empty it is skipped.
    std::function<void(Pimlet_status&)> counters = {};
};

// An offline App on an end screen that the test fills as the recess would; records are kept (no local
// test). Machine's own pimlet: the one whose peer is 1.
class Scoreboard_test : public Ui_test {
  public:
    static constexpr int FIRST_ID = 100;
    static constexpr int NB_OBJECT_TYPES = 6;

    void start_offline() {
        start();
        // Gives the App its table of peers, which make_ranking() searches, so it has to come
        // before open().
        network().init_dummy_server();
        debug().local_test = false;
    }

    // The caller owns the pimlets through the returned pointers. Their ids count up from FIRST_ID
    // in row order, so the third row has id 102.
    static std::vector<std::unique_ptr<Node>> make_ranking(const std::vector<Ranked>& rows) {
        std::vector<std::unique_ptr<Node>> out;
        for (size_t i = 0; i < rows.size(); ++i) {
            const Ranked& row = rows[i];
            std::unique_ptr<Node> built = make_pimlet_scene();
            auto& pimlet = static_cast<Pimlet&>(*built);
            std::shared_ptr<Pimlet_skin> skin = std::make_shared<Pimlet_skin>();
            skin->random_init();
            // Dressed for their side, as the team recess does.
            if (row.team >= 0) skin = std::make_shared<Team_game_skin>(skin->to_array(), row.team);
            pimlet.init(make_control(Control_kind::INERT), skin);
            pimlet.id = FIRST_ID + static_cast<int>(i);
            pimlet.pimlet_name = row.name;
            pimlet.peer_id = row.peer_id;
            pimlet.status->fun = row.fun;
            pimlet.status->team = row.team;
            if (row.counters) row.counters(*pimlet.status);
            pimlet.objectives->set_objectives({{Objectives::Type::SPRINT, {}},
                                               {Objectives::Type::NO_SCOLD, {}},
                                               {Objectives::Type::FIRST, {}}});
            const Objectives::Type order[] = {Objectives::Type::SPRINT, Objectives::Type::NO_SCOLD,
                                              Objectives::Type::FIRST};
            for (size_t k = 0; k < row.done && k < 3; ++k)
                pimlet.objectives->mark_as_done(order[k]);
            // Links the peer back to its pimlet, which is how a player's own row can be found. A
            // peer id that the network does not know is passed over silently.
            if (row.peer_id != -1) {
                if (std::shared_ptr<Peer> peer = network().find_peer(row.peer_id))
                    peer->pimlet_id = pimlet.id;
            }
            out.push_back(std::move(built));
        }
        return out;
    }

    // Keeps the order of make_ranking(), since entry i of both lists has to mean the same pimlet.
    static std::vector<Titles::Type> titles_of(const std::vector<Ranked>& rows) {
        std::vector<Titles::Type> out;
        for (const Ranked& row : rows)
            out.push_back(row.title);
        return out;
    }

    // Switched to as the recess does, then filled.
    template <class T = Scoreboard>
    T& open(const std::vector<Ranked>& rows, const char* scene = Scoreboard::SCENE) {
        // The switch needs a screen to leave, so an empty one is added when the test has none yet.
        Screen& from = current_screen() ? *current_screen() : add_screen();
        auto* board = dynamic_cast<T*>(load().switch_scene(from, scene));
        EXPECT_NE(board, nullptr);
        board->init(make_ranking(rows), titles_of(rows), NB_OBJECT_TYPES);
        return *board;
    }

    // Fun falls by 5 for each place, so bots(3) gives 100, 95 and 90. The rows are already in
    // ranking order.
    static std::vector<Ranked> bots(size_t count, double top_fun = 100) {
        std::vector<Ranked> out;
        for (size_t i = 0; i < count; ++i)
            out.push_back({"Bot" + std::to_string(i), top_fun - 5 * static_cast<double>(i)});
        return out;
    }
};
