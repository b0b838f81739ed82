// The road through the menus as a player takes it: synthetic key, pad and mouse input through the real
// scene switches and preloads, from the title screen to every screen of the main menu and back.
#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "ui/menu/main_menu.h"
#include "ui/menu/title_screen.h"
#include "ui_fixture.h"
#include "utils/debug.h"

namespace {

// A screen that the main menu leads to: its scene, the main menu's button for it, and its way back.
struct Road {
    const char* button;
    const char* scene;
    const char* screen;  // the name of the scene's root
    const char* back;    // the button that leads back to the main menu
    const char* focus;   // the button focused on arrival
};

// New screens add their row here.
const std::vector<Road>& roads() {
    static const std::vector<Road> all = {
        {"Play_game", Main_menu::PLAY_GAME_MENU, "Play_game_menu", "Back", "Solo"},
        {"Options", Main_menu::OPTIONS_MENU, "Options_menu", "Back", "Back"},
        {"Statistics", Main_menu::STATISTICS, "Statistics", "Ok", "Ok"},
        {"Wobbloid_card", Main_menu::WOBBLOID_MENU, "Wobbloid_menu", "Ok", "Ok"},
        {"Credits", Main_menu::CREDITS_MENU, "Credits_menu", "Ok", "Ok"},
    };
    return all;
}

Button* find_button(Node& under, const std::string& name) {
    if (auto* button = dynamic_cast<Button*>(&under); button && under.name() == name) return button;
    for (const auto& child : under.children()) {
        if (Button* found = find_button(*child, name)) return found;
    }
    return nullptr;
}

class Menu_road_test : public Ui_test {
  protected:
    // Preloads finish in the background: give them the frames they need, as a player would.
    void wait_for_preloads() { step(20); }

    Main_menu& leave_title(const Input_event& press) {
        // A development build: a switch to a scene that was not preloaded halts it.
        App_setup setup;
        setup.release = false;
        start_on_title(setup);
        EXPECT_NE(current<Title_screen>(), nullptr) << "the game starts on its title screen";
        step(30);
        this->press(press);
        wait_for_preloads();
        Main_menu* menu = current<Main_menu>();
        EXPECT_NE(menu, nullptr);
        return *menu;
    }
};

TEST_F(Menu_road_test, AKeyOrAPadPressLeadsFromTheTitleToTheMainMenu) {
    for (const Input_event& press :
         {Input_event::key(SDLK_RETURN), Input_event::pad_button(Input_event::PAD_A)}) {
        SCOPED_TRACE(press.to_text());
        Main_menu& menu = leave_title(press);
        EXPECT_TRUE(menu.play_game.has_focus());
        EXPECT_NE(test->output().find("Loading preloaded scene ui/menu/main_menu"), std::string::npos);
        EXPECT_TRUE(test->halts().empty());
    }
}

TEST_F(Menu_road_test, EveryButtonReachesItsScreenAndComesBack) {
    Main_menu* menu = &leave_title(Input_event::key(SDLK_RETURN));
    for (const Road& road : roads()) {
        SCOPED_TRACE(road.scene);
        Button* button = find_button(*menu, road.button);
        ASSERT_NE(button, nullptr);
        click(*button);
        wait_for_preloads();
        Screen* reached = current_screen();
        ASSERT_NE(reached, nullptr);
        EXPECT_EQ(reached->name(), road.screen);
        EXPECT_NE(test->output().find("Loading preloaded scene " + std::string(road.scene)),
                  std::string::npos);
        Button* focused = find_button(*reached, road.focus);
        ASSERT_NE(focused, nullptr);
        EXPECT_TRUE(focused->has_focus());
        Button* back = find_button(*reached, road.back);
        ASSERT_NE(back, nullptr);
        back->grab_focus();
        // Back by the keyboard this time: the focused button takes Enter.
        press_key(SDLK_RETURN);
        wait_for_preloads();
        menu = current<Main_menu>();
        ASSERT_NE(menu, nullptr) << "no way back from " << road.screen;
    }
    EXPECT_TRUE(test->halts().empty()) << "a scene was not preloaded";
}

TEST_F(Menu_road_test, FocusMovesDownTheButtonsWithThePad) {
    Main_menu& menu = leave_title(Input_event::key(SDLK_RETURN));
    press(Input_event::pad_button(Input_event::PAD_DPAD_DOWN));
    EXPECT_TRUE(menu.statistics.has_focus());
    press(Input_event::pad_button(Input_event::PAD_DPAD_DOWN));
    EXPECT_TRUE(menu.wobbloid_card.has_focus());
    press_key(SDLK_UP);
    EXPECT_TRUE(menu.statistics.has_focus());
}

TEST_F(Menu_road_test, TwoButtonsPressedInOneFrameLeadToOneScreen) {
    Main_menu& menu = leave_title(Input_event::key(SDLK_RETURN));
    for (const Button* button : {&menu.play_game, &menu.options}) {
        const Vector2 at = button->get_global_transform().xform(button->size / 2);
        Input_event mouse = Input_event::mouse_button(SDL_BUTTON_LEFT, true);
        mouse.position = at;
        push(Input_event::mouse_motion(at));
        push(mouse);
        mouse.pressed = false;
        push(mouse);
    }
    step(3);
    int screens = 0;
    for (const auto& child : app().tree().root().children())
        screens += dynamic_cast<Screen*>(child.get()) != nullptr;
    EXPECT_EQ(screens, 1);
    ASSERT_NE(current_screen(), nullptr);
    EXPECT_EQ(current_screen()->name(), "Play_game_menu");
}

TEST_F(Menu_road_test, ExitEndsTheProgram) {
    Main_menu& menu = leave_title(Input_event::key(SDLK_RETURN));
    click(menu.exit);
    int frames = 0;
    EXPECT_EQ(app().run([&] { return ++frames > 600; }), 0);
    EXPECT_LT(frames, 600) << "still running after Exit";
}

}  // namespace
