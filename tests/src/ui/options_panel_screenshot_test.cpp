// The game creation menu on the real window (under Xvfb in CI), solo and for two players, and the modes'
// option panels inside it: a PNG each in the build folder, checked for the texts, the previews and the
// sliders drawn.
#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/display.h"
#include "engine/render/recording_renderer.h"
#include "engine/render/screenshot_support.h"
#include "engine/render/sdl_renderer.h"
#include "engine/render/tree_drawer.h"
#include "engine/scene/sprite2d.h"
#include "engine/ui/button.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/range_controls.h"
#include "game_screenshot.h"
#include "games/default/default_game_options.h"
#include "pimlet/pimlet_skin.h"
#include "ui/menu.h"
#include "ui/menu/game_creation_menu.h"
#include "ui_fixture.h"
#include "utils/utils_controls.h"

namespace {

// One picture of the whole creation menu. The file field is only the middle of the PNG's name, and
// each of the texts must turn up in the recorded drawing of the same frame.
struct Creation_shot {
    Game_creation_menu::Players players;
    std::string file;
    std::vector<std::string> texts;
};

// One picture of a mode's option panel. The mode is both the key given to select_mode and, with
// the number of players, part of the PNG's name.
struct Shot {
    std::string mode;
    Game_creation_menu::Players players;
    std::vector<std::string> texts;
};

// Built on the first call and kept until the program ends, so the returned reference stays valid.
const std::vector<Shot>& shots() {
    using Players = Game_creation_menu::Players;
    static const std::vector<Shot> all = {
        {"default", Players::SOLO, {"Strength", "Toughness", "Stamina", "Precision"}},
        {"default", Players::DUO, {"Player 1", "Player 2", "Strength", "Precision"}},
        {"team", Players::SOLO, {"Strength", "Team", "Random"}},
        {"team", Players::DUO, {"Player 1", "Player 2", "Stamina", "Random"}},
    };
    return all;
}

// The build can fix the folder with a macro; otherwise the pictures land wherever the test is run
// from.
std::filesystem::path output_dir() {
#ifdef QUIMPA_TEST_OUTPUT_DIR
    return QUIMPA_TEST_OUTPUT_DIR;
#else
    return std::filesystem::current_path();
#endif
}

// The window rectangle around a control's corners, whatever turns it on the way.
Rect2 window_rect(const Control& control, const Letterbox& box) {
    // Two opposite corners go through the control's transform, then from logical to window
    // coordinates. A mirrored or half-turned control swaps them, hence the minimum and the
    // absolute difference: corners at x = 700 and x = 300 give a left edge of 300 and a width of
    // 400.
    const Transform2D to_screen = control.get_global_transform();
    const Vector2 a = box.to_window(to_screen.xform(Vector2{0, 0}));
    const Vector2 b = box.to_window(to_screen.xform(control.size));
    return {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::abs(b.x - a.x), std::abs(b.y - a.y)}};
}

// The real window at the logical size.
class Creation_screenshot : public Ui_test {
  protected:
    // Null when there is no window to draw into: the test then skips.
    Sdl_renderer* open_window() { return start_with_window(); }
};
using Options_panel_screenshot = Creation_screenshot;
using Game_creation_screenshot = Creation_screenshot;

// One menu goes through all four shots, so this also checks that init and select_mode can be
// called again on a menu already in use. Each shot is checked twice: by the colours in the saved
// PNG, and by the texts in a recording of the same tree.
TEST_F(Options_panel_screenshot, BothPanelsSoloAndForTwoPlayers) {
    Driver_allocations_ignored ignored;
    Sdl_renderer* window = open_window();
    // Having no window is not a failure: the skip leaves the test before anything uses the null
    // pointer.
    if (!window) GTEST_SKIP() << "no window to draw into";
    auto& menu = app().tree().root().emplace_child<Game_creation_menu>();
    // Two looks of the players' own.
    for (int player : {1, 2}) {
        // The numbers only have to make the two players differ: player 1 gets hair 3, head 1 and
        // shirt 3, player 2 gets hair 6, head 2 and shirt 4. The trousers' colour is the same for
        // both.
        Pimlet_skin look;
        look.hair_skin = 3 * player;
        look.head_skin = player;
        look.tshirt_skin = 2 + player;
        look.hair_color = 0.3 * player;
        look.skin_color = 0.2 * player;
        look.tshirt_color = 0.35 * player;
        look.pants_color = 0.6;
        menu.load_skin(player, look.to_array());
    }
    // Pixels can't easily be searched for words, so the tree is also drawn into a recorder whose
    // text commands can be looked up.
    Recording_renderer recorder(files_under(app().resource_dir()));
    Tree_drawer drawer;

    for (const Shot& shot : shots()) {
        const bool duo = shot.players == Game_creation_menu::Players::DUO;
        const std::string name = shot.mode + (duo ? "_duo" : "_solo");
        SCOPED_TRACE(name);
        menu.init(shot.players);
        Default_game_options* panel = menu.select_mode(shot.mode);
        ASSERT_NE(panel, nullptr);
        // The last of these frames is drawn but not presented, and that is the one save_screenshot
        // reads.
        show_for(0.3);

        // The video driver is part of the name, so runs under different drivers keep separate
        // pictures: the team mode for two players under x11 gives
        // screenshot_options_team_duo_x11.png.
        const std::filesystem::path file =
            output_dir() / ("screenshot_options_" + name + "_" + SDL_GetCurrentVideoDriver() + ".png");
        ASSERT_TRUE(window->save_screenshot(file).ok());
        // The picture is read back from disk, so the colour checks cover the file that was written
        // and not just the window's memory.
        Surface_ptr image(IMG_Load(file.c_str()));
        ASSERT_NE(image, nullptr) << IMG_GetError();
        const Letterbox& box = window->letterbox();
        for (int player = 1; player <= (duo ? 2 : 1); ++player)
            for (int row = 0; row < Default_game_options::NB_ROWS; ++row) {
                // Players count from 1 and rows from 0, as in the two loops above.
                const HSlider* slider = panel->slider(player, row);
                ASSERT_NE(slider, nullptr);
                EXPECT_GE(slider->size.x,
                          duo ? Default_game_options::DUO_SLIDER_WIDTH : Default_game_options::SLIDER_WIDTH);
                // Track, filled part and knob: more than the page behind.
                EXPECT_GE(colour_count(*image, window_rect(*slider, box)), 3u) << player << " " << row;
            }
        // The previews stand beside the panel.
        EXPECT_GT(colour_count(*image, window_rect(menu.left_page, box)), 40u);

        // No step runs between the screenshot and this drawing, so the recorder sees the tree in
        // the state that the PNG shows.
        recorder.begin_frame({0, 0, 0, 1});
        drawer.draw(app().tree().root(), recorder);
        recorder.end_frame();
        for (const std::string& text : shot.texts)
            EXPECT_FALSE(recorder.with_text(text).empty()) << "no \"" << text << "\"";
    }

    // An info button's message over the menu.
    menu.select_mode("default")->info_button(Pimlet_skin::STAMINA).pressed.emit();
    // The message needs some frames to be laid out and drawn before the picture is taken.
    show_for(0.3);
    const std::filesystem::path file =
        output_dir() / (std::string("screenshot_options_info_") + SDL_GetCurrentVideoDriver() + ".png");
    ASSERT_TRUE(window->save_screenshot(file).ok());
    recorder.begin_frame({0, 0, 0, 1});
    drawer.draw(app().tree().root(), recorder);
    recorder.end_frame();
    EXPECT_FALSE(recorder.with_text("OK").empty());
}

// Unlike the panel test, each shot gets its own menu, built from its scene by the loader, and that
// menu is removed before the next one is added.
TEST_F(Game_creation_screenshot, SoloAndSplitScreen) {
    Driver_allocations_ignored ignored;
    Sdl_renderer* window = open_window();
    if (!window) GTEST_SKIP() << "no window to draw into";
    using Players = Game_creation_menu::Players;
    // Ada and Bob are the names typed into the fields below, so finding them shows that the fields
    // draw their contents. Bob is expected only in the split-screen shot.
    const std::vector<Creation_shot> shots = {
        {Players::SOLO, "solo", {"Solo", "Your name", "Ada", "Recess", "OK", "Back", "Strength"}},
        {Players::DUO, "duo", {"Split screen", "Player 1", "Player 2", "Ada", "Bob", "CONTROLS", "Recess"}},
    };
    Recording_renderer recorder(files_under(app().resource_dir()));
    Tree_drawer drawer;
    for (const Creation_shot& shot : shots) {
        SCOPED_TRACE(shot.file);
        // The loader hands back a general node; the cast relies on the root of this scene being a
        // Game_creation_menu.
        auto& menu = static_cast<Game_creation_menu&>(
            app().tree().root().add_child(load().instance(Game_creation_menu::SCENE)));
        menu.init(shot.players);
        menu.name_field.set_text("Ada");
        menu.name_field_2.set_text("Bob");
        show_for(0.3);

        const std::filesystem::path file = output_dir() / ("screenshot_game_creation_" + shot.file + "_" +
                                                           SDL_GetCurrentVideoDriver() + ".png");
        ASSERT_TRUE(window->save_screenshot(file).ok());
        Surface_ptr image(IMG_Load(file.c_str()));
        ASSERT_NE(image, nullptr) << IMG_GetError();
        const Letterbox& box = window->letterbox();
        // The pimlet inside each shown skin button, and the mode's icon.
        for (const Button* skin : {&menu.skin_button, &menu.skin_button_2}) {
            // The second skin button is checked only when there is a second player.
            if (skin == &menu.skin_button_2 && shot.players != Players::DUO) continue;
            EXPECT_GT(colour_count(*image, window_rect(*skin, box)), 40u);
        }
        // Only the icon's origin is converted. The 80 by 80 square that starts there is in window
        // pixels, whatever the scale of the letterbox.
        const Vector2 icon = box.to_window(menu.mode_icon.get_global_transform().xform(Vector2{0, 0}));
        EXPECT_GT(colour_count(*image, Rect2{icon, {80, 80}}), 6u);

        recorder.begin_frame({0, 0, 0, 1});
        drawer.draw(app().tree().root(), recorder);
        recorder.end_frame();
        for (const std::string& text : shot.texts)
            EXPECT_FALSE(recorder.with_text(text).empty()) << "no \"" << text << "\"";
        // Deletion is put off until a frame runs. Without the step the old menu would still be
        // under the root when the next one is added, and its texts could satisfy the next shot's
        // checks.
        menu.queue_free();
        step();
    }
}

}  // namespace
