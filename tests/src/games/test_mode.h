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

    bool started = false;  // the pimlets are out

    std::string full_id() const override { return "Test_game[" + std::to_string(id) + "]"; }
    std::string game_name() const override { return "test"; }
    void update_config() override;
    void init(bool splitscreen = false) override;
    Task<> launch_intro_sequence() override;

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

// Opens the test mode as the game creation menu would: the scene under the root, then its init.
Test_game* open_test_game(App& app, bool splitscreen = false);

// Solo: an offline server, the player ready, the game opened from the start notice.
Test_game* start_solo_test_game(App& app, const std::string& name = "Ann");
// Split screen: both local peers filled in, the game opened at once.
Test_game* start_splitscreen_test_game(App& app, const std::string& name = "Ann");

// Host and guests over the harness's link: each machine readies up, opens the game on the start notice,
// and the run waits until every guest's timeline is in step. Empty when it did not come to that.
std::vector<Test_game*> start_online_test_game(Net_harness& net, int max_ticks = 600);
