#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/task.h"
#include "engine/core/variant.h"
#include "games/game.h"
#include "network/net_harness.h"

class App;
class Scene_registry;

// A mode for tests: the recess's flags and start sequence with the teacher, every pimlet a bot (the
// players' too), all let out at once, and then it plays on with no end.
class Test_game : public Game {
  public:
    static constexpr const char* SCENE = "games/test/test_game";

    Test_game() : Game("Test_game") {}

    bool with_toys = true;  // off: as the chase modes, which spawn no toys
    bool started = false;   // the pimlets are out
    // As the field was built: each pimlet's name and look, then each object's snapshot.
    Array built_state;

    std::string full_id() const override { return "Test_game[" + std::to_string(id) + "]"; }
    std::string game_name() const override { return "test"; }
    void update_config() override;
    void init(bool splitscreen = false) override;
    Task<> launch_intro_sequence() override;

    // This machine's bots stop where they are, their inputs released as events; on the host the teacher
    // makes no more decisions. A world at rest is the same on every machine once the link settles.
    void stop_play();

    // Every pimlet in "Pimlets", in registration order.
    std::vector<Pimlet*> pimlets() const;
    // Each pimlet's snapshot, then each spawned object's, in registration order.
    std::vector<Array> pimlet_state() const;
    std::vector<Array> object_state() const;

  private:
    Task<> play();
    void let_out(Pimlet& pimlet);
};

void register_test_mode(Scene_registry& scenes);

// Opens the test mode as the game creation menu would: the scene under the root, then its init
// (`before_init` first, when given).
Test_game* open_test_game(App& app, bool splitscreen = false,
                          const std::function<void(Test_game&)>& before_init = {});

// What the game creation menu does: the player's record and readiness sent to the host, and the game
// opened (into `opened`) when the host starts it.
void ready_up(const std::string& name);
void open_on_start(App& app, Test_game*& opened);

// Solo: an offline server, the player ready, the game opened from the start notice.
Test_game* start_solo_test_game(App& app, const std::string& name = "Ann");
// Split screen: both local peers filled in, the game opened at once.
Test_game* start_splitscreen_test_game(App& app, const std::string& name = "Ann");

// Host and guests over the harness's link: each machine readies up, opens the game on the start notice,
// and the run waits until every guest's timeline is in step. Empty when it did not come to that.
std::vector<Test_game*> start_online_test_game(Net_harness& net, int max_ticks = 600);
