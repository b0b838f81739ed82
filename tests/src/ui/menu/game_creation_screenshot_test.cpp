// The game creation screen on the real window (under Xvfb in CI), alone and for split screen: a PNG
// each in the build folder, checked for its texts, the previews and the mode's icon.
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
#include "game_screenshot.h"
#include "ui/menu/game_creation_menu.h"
#include "ui/ui_fixture.h"

namespace {

// One picture to take: the layout, the part of the file name that tells it apart, and the texts
// that must be drawn in it.
struct Shot {
    Game_creation_menu::Players players;
    std::string file;
    std::vector<std::string> texts;
};

// Uses the folder given by the build when there is one, else the folder the test is run from.
std::filesystem::path output_dir() {
#ifdef QUIMPA_TEST_OUTPUT_DIR
    return QUIMPA_TEST_OUTPUT_DIR;
#else
    return std::filesystem::current_path();
#endif
}

// The window area of a size laid from a node's origin; the notebook's small tilt is left out.
Rect2 window_area(const Transform2D& global, Vector2 size, const Letterbox& box) {
    // Only the origin goes through the node's transform; the size is added unrotated and unscaled,
    // then both corners are converted to window pixels.
    const Vector2 low = box.to_window(global.xform(Vector2{0, 0}));
    return {low, box.to_window(global.xform(Vector2{0, 0}) + size) - low};
}

using Game_creation_screenshot = Ui_test;

TEST_F(Game_creation_screenshot, SoloAndSplitScreen) {
    Driver_allocations_ignored ignored;
    // Set before start so that SDL sees it when it opens audio; the final 0 keeps a driver already
    // chosen in the environment.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    App_setup setup;
    setup.headless = false;
    start(setup);
    auto* window = dynamic_cast<Sdl_renderer*>(app().renderer());
    if (!window) GTEST_SKIP() << "no window to draw into";
    auto* display = dynamic_cast<Sdl_display*>(&app().display());
    // Fullscreen is left before resizing, because SDL keeps a fullscreen window at the display's
    // size.
    if (display && std::string(SDL_GetCurrentVideoDriver()) != "offscreen") {
        SDL_SetWindowFullscreen(display->window(), 0);
        SDL_SetWindowSize(display->window(), 1920, 1080);
    }
    using Players = Game_creation_menu::Players;
    const std::vector<Shot> shots = {
        {Players::SOLO, "solo", {"Solo", "Your name", "Ada", "Recess", "OK", "Back", "Strength"}},
        {Players::DUO, "duo", {"Split screen", "Player 1", "Player 2", "Ada", "Bob", "CONTROLS", "Recess"}},
    };
    // Pixels cannot easily be searched for words, so the same tree is also drawn into a recorder
    // that can be asked for its texts.
    Recording_renderer recorder(files_under(app().resource_dir()));
    Tree_drawer drawer;
    for (const Shot& shot : shots) {
        SCOPED_TRACE(shot.file);
        auto& menu = static_cast<Game_creation_menu&>(
            app().tree().root().add_child(load().instance(Game_creation_menu::SCENE)));
        menu.init(shot.players);
        // Both names are set in both layouts, but "Bob" is expected in the split screen picture
        // alone, where the second column is shown.
        menu.name_field.set_text("Ada");
        menu.name_field_2.set_text("Bob");
        show_for(0.3);

        const std::filesystem::path file = output_dir() / ("screenshot_game_creation_" + shot.file + "_" +
                                                           SDL_GetCurrentVideoDriver() + ".png");
        ASSERT_TRUE(window->save_screenshot(file).ok());
        // The picture is read back from disk, so the checks cover the saved file and not just the
        // window's contents.
        Surface_ptr image(IMG_Load(file.c_str()));
        ASSERT_NE(image, nullptr) << IMG_GetError();
        const Letterbox& box = window->letterbox();
        // The pimlet inside each shown skin button, and the mode's icon.
        for (const Button* skin : {&menu.skin_button, &menu.skin_button_2}) {
            // In solo the second button's column is hidden, so its area would show something else.
            if (skin == &menu.skin_button_2 && shot.players != Players::DUO) continue;
            // Counting colours tells a drawn preview from an empty button without tying the test
            // to exact pixels, as the looks are not fixed here.
            EXPECT_GT(colour_count(*image, window_area(skin->get_global_transform(), skin->size, box)), 40u);
        }
        EXPECT_GT(colour_count(*image, window_area(menu.mode_icon.get_global_transform(), {80, 80}, box)),
                  6u);

        recorder.begin_frame({0, 0, 0, 1});
        drawer.draw(app().tree().root(), recorder);
        recorder.end_frame();
        for (const std::string& text : shot.texts)
            EXPECT_FALSE(recorder.with_text(text).empty()) << "no \"" << text << "\"";
        // The old screen must be gone before the next pass, or it would still be drawn and its
        // texts found in the wrong picture.
        menu.queue_free();
        step();
    }
}

}  // namespace
