// The whole road of a solo game as a player takes it, by keys, pad and mouse through the real scene
// switches and preloads: title, main menu, play menu, game creation, a recess played by bots, its end
// screen and back to the main menu, with the game in the save file.
#include <SDL.h>

#include <functional>
#include <string>

#include "engine/ui/button.h"
#include "games/default/default_game.h"
#include "games/recess_steps.h"
#include "level/playground.h"
#include "pimlet/pimlet.h"
#include "pimlet/pimlet_status.h"
#include "ui/menu/game_creation_menu.h"
#include "ui/menu/main_menu.h"
#include "ui/menu/play_game_menu.h"
#include "ui/menu/scoreboard.h"
#include "ui/menu/title_screen.h"
#include "ui/ui_fixture.h"
#include "utils/debug.h"

namespace {

constexpr int TICKS = App::PHYSICS_TICKS_PER_SECOND;

class Solo_road_test : public Ui_test {
  protected:
    // Steps until `done`, at most `seconds` of game time; whether it came.
    bool step_until(const std::function<bool()>& done, double seconds) {
        for (int tick = 0; tick < seconds * TICKS; ++tick) {
            if (done()) return true;
            step();
        }
        return done();
    }
    // The next screen, once the switch and the preloads it asks for are through.
    template <class T>
    T* reach() {
        if (!step_until([this] { return current<T>() != nullptr; }, 5)) return nullptr;
        step(20);
        return current<T>();
    }
};

TEST_F(Solo_road_test, TitleToARecessOfBotsAndBackToTheMainMenuWithTheGameSaved) {
    App_setup setup;
    setup.release = false;  // a switch to a scene that was not preloaded halts a development build
    start_on_title(setup);
    ASSERT_NE(current<Title_screen>(), nullptr);
    step(30);
    press_key(SDLK_RETURN);
    Main_menu* menu = reach<Main_menu>();
    ASSERT_NE(menu, nullptr);
    click(menu->play_game);
    Play_game_menu* play = reach<Play_game_menu>();
    ASSERT_NE(play, nullptr);
    // Solo has the focus.
    press(Input_event::pad_button(Input_event::PAD_A));
    Game_creation_menu* creation = reach<Game_creation_menu>();
    ASSERT_NE(creation, nullptr);
    EXPECT_EQ(creation->players, Config::Players::SOLO);
    EXPECT_EQ(creation->mode(), "default");

    // The player's pimlet is played by a bot too, and the recess is cut short.
    debug().PLAYERS_ARE_BOTS = true;
    click(creation->ok_button);
    Default_game* game = recess_of(app());
    ASSERT_NE(game, nullptr) << "OK opens the recess at once in a solo game";
    shorten_recess(*game, 5);
    const int own_id = game->playground->players[0]->id;

    Scoreboard* board = nullptr;
    ASSERT_TRUE(step_until([&] { return (board = scoreboard_of(app())); }, 90));
    ASSERT_TRUE(step_until([&] { return board->set_up_done(); }, 5));
    const Pimlet* own = nullptr;
    for (const Pimlet* pimlet : board->ranking())
        if (pimlet->id == own_id) own = pimlet;
    ASSERT_NE(own, nullptr);
    const double own_fun = own->status->fun;
    // The player's objectives open by themselves: Enter closes them, and OK has the focus.
    press_key(SDLK_RETURN);
    EXPECT_TRUE(board->ok.has_focus());
    press_key(SDLK_RETURN);
    ASSERT_NE(reach<Main_menu>(), nullptr);
    EXPECT_TRUE(test->halts().empty()) << test->halts().front();

    const Saved_game saved = saved_game();
    ASSERT_TRUE(saved.record.has_value());
    EXPECT_EQ(saved.record->games_completed, 1);
    EXPECT_TRUE(saved.record->modes_played.has(Variant("default")));
    EXPECT_EQ(saved.record->total_fun, own_fun);
}

}  // namespace
