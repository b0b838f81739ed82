/*
 * Runs the title screen from its dark opening to the main menu. Each test opens it in a new App
 * with a fixed date, then moves time on by stepping frames and compares the screen with its own
 * timing constants. Leaving is checked on the tree as well as on the current screen, since a
 * second menu could otherwise go unnoticed.
 */
#include "ui/menu/title_screen.h"

#include "engine/scene/camera2d.h"
#include "engine/scene/sprite2d.h"
#include "engine/ui/basic_controls.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "ui/camera.h"
#include "ui/menu/main_menu.h"
#include "ui/music.h"
#include "ui_fixture.h"
#include "utils/input_info.h"

namespace {

class Title_screen_test : public Ui_test {
  protected:
    // Each call replaces the fixture's App, so a Title_screen reference from an earlier call must
    // not be used afterwards.
    Title_screen& open(std::vector<std::string> args = {}) {
        App_setup setup;
        setup.args = std::move(args);
        start_on_title(setup);
        Title_screen* title = current<Title_screen>();
        EXPECT_NE(title, nullptr);
        return *title;
    }
    // Counts every main menu directly under the root, including any that are queued for deletion,
    // which current_screen would pass over.
    int main_menus() {
        int count = 0;
        for (const auto& child : app().tree().root().children())
            count += dynamic_cast<Main_menu*>(child.get()) != nullptr;
        return count;
    }
};

TEST_F(Title_screen_test, OpensInTheDarkAndLightsUpWithTheTitle) {
    // The date is given so that the day on which the test runs can't change the art.
    Title_screen& title = open({"--date", "716"});
    EXPECT_EQ(input_info().mouse_mode, Input_info::Mouse_mode::HIDDEN);
    // The main menu is already being loaded while the intro plays.
    EXPECT_EQ(load().status_of(Main_menu::SCENE), Load::Load_status::IN_PROGRESS);
    EXPECT_EQ(title.camera.position, (Vector2{960, 540}));
    EXPECT_EQ(title.camera.zoom(), 1);
    EXPECT_FALSE(title.ground.visible);
    EXPECT_FALSE(title.button.visible);
    // The small extra carries the time just past the mark, as seconds are cut down to whole
    // frames.
    step_seconds(Title_screen::START_MUSIC_AT + 0.05);
    EXPECT_TRUE(music().music_player().is_playing());
    EXPECT_FALSE(title.is_title_on());
    // Steps add up: this brings the total to about 0.05 seconds after TITLE_ON_AT, while the check
    // above it ran well before.
    step_seconds(Title_screen::TITLE_ON_AT - Title_screen::START_MUSIC_AT);
    ASSERT_TRUE(title.is_title_on());
    EXPECT_EQ(title.background.modulate, (Color{1, 1, 1, 1}));
    for (const CanvasItem* shown :
         std::initializer_list<const CanvasItem*>{&title.ground, &title.alpha, &title.swing, &title.pimlets,
                                                  &title.teacher, &title.button, &title.rights})
        EXPECT_TRUE(shown->visible) << shown->name();
    EXPECT_EQ(input_info().mouse_mode, Input_info::Mouse_mode::SHOWN);
    EXPECT_GT(title.camera.shake_ratio(), 0);
    EXPECT_DOUBLE_EQ(title.camera.shake_strength, Title_screen::SHAKE_STRENGTH);
    // The white flash fades away and hides.
    EXPECT_TRUE(title.white.visible);
    // By now the flash and the shake must both be over, with the camera's offset back at zero.
    step_seconds(Title_screen::WHITE_FADE_SECONDS + 0.1);
    EXPECT_FALSE(title.white.visible);
    EXPECT_EQ(title.camera.shake_ratio(), 0);
    EXPECT_EQ(title.camera.camera().offset, (Vector2{}));
    EXPECT_EQ(title.background.modulate, (Color{1, 1, 1, 1})) << "the dawn must not come back";
}

TEST_F(Title_screen_test, HolidayArtFollowsTheDate) {
    struct Case {
        const char* date;
        const char* background;
        const char* pimlets;
        const char* ground;
        const char* decoration;  // shown once the title is on
    };
    // Each row pairs a date with its three textures and the one decoration to show; a null
    // decoration means that none may be visible. Halloween changes the background and the pimlets
    // but keeps the plain ground.
    const Case cases[] = {
        {"1031", "assets/ui/intro_background_halloween.png", "assets/ui/intro_pimlets_halloween.png",
         "assets/ui/intro_ground.png", "Halloween"},
        {"716", "assets/ui/intro_background.png", "assets/ui/intro_pimlets.png", "assets/ui/intro_ground.png",
         nullptr},
        {"1224", "assets/ui/intro_background_christmas.png", "assets/ui/intro_pimlets_christmas.png",
         "assets/ui/intro_ground_christmas.png", "Christmas"},
        {"401", "assets/ui/intro_background_easter.png", "assets/ui/intro_pimlets_easter.png",
         "assets/ui/intro_ground_easter.png", "Easter"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date);
        Title_screen& title = open({"--date", c.date});
        EXPECT_EQ(title.background.texture, c.background);
        EXPECT_EQ(title.pimlets.texture, c.pimlets);
        EXPECT_EQ(title.ground.texture, c.ground);
        step_seconds(Title_screen::TITLE_ON_AT + 0.1);
        ASSERT_TRUE(title.is_title_on());
        for (const char* decoration : {"Halloween", "Christmas", "Easter"}) {
            // The null test comes first because a std::string can't be built from a null pointer.
            // For 716 it makes all three decorations expected hidden.
            const bool expected = c.decoration && std::string(c.decoration) == decoration;
            EXPECT_EQ(title.get_node_as<Sprite2D>(decoration)->visible, expected) << decoration;
        }
    }
}

// Leaving is tied to the release of the key, not the press, and doesn't wait for the title to be
// lit.
TEST_F(Title_screen_test, OkReleasedBeforeTheTitleIsOnStillLeaves) {
    Title_screen& title = open({"--date", "716"});
    step(10);
    push(Input_event::key(SDLK_RETURN));
    step();
    EXPECT_EQ(current_screen(), &title) << "the press alone does not leave";
    EXPECT_FALSE(title.is_title_on());
    push(Input_event::key(SDLK_RETURN, false));
    step();
    EXPECT_NE(current<Main_menu>(), nullptr);
    // One more frame gives a second menu the chance to appear before they are counted.
    step();
    EXPECT_EQ(main_menus(), 1);
}

// Several inputs that could each leave the screen arrive together, and only one main menu may come
// of them.
TEST_F(Title_screen_test, LeavesOnceHoweverManyInputsArrive) {
    Title_screen& title = open({"--date", "716"});
    step_seconds(Title_screen::TITLE_ON_AT + 0.2);
    ASSERT_TRUE(title.button.visible);
    // Everything at once in one frame: the pad's and the key's "ok", and clicks on the button.
    push(Input_event::key(SDLK_RETURN));
    push(Input_event::pad_button(Input_event::PAD_A));
    step();
    // The click has to land on the button, so its middle is worked out in global coordinates.
    const Vector2 middle = title.button.get_global_rect().position + title.button.size / 2;
    Input_event mouse = Input_event::mouse_button(SDL_BUTTON_LEFT, true);
    mouse.position = middle;
    push(Input_event::mouse_motion(middle));
    push(mouse);
    mouse.pressed = false;
    push(mouse);
    // The releases of the key and the pad join the click in the same frame, as releasing is what
    // leaves the screen.
    push(Input_event::key(SDLK_RETURN, false));
    push(Input_event::pad_button(Input_event::PAD_A, false));
    push(mouse);
    step();
    // Further frames let any late reaction show itself, and let the old title screen leave the
    // tree.
    step(3);
    EXPECT_EQ(main_menus(), 1);
    EXPECT_EQ(app().tree().root().get_node("Title_screen"), nullptr);
    // The calm variant takes over the title music.
    EXPECT_TRUE(music().is_fading());
}

}  // namespace
