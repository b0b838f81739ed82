// The real window (under Xvfb in CI, SDL's off-screen driver elsewhere) showing each screen as a player
// sees it: a PNG per screen in the build folder, checked for pixels and for the texts drawn.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/render/display.h"
#include "engine/render/image.h"
#include "engine/render/recording_renderer.h"
#include "engine/render/screenshot_support.h"
#include "engine/render/sdl_renderer.h"
#include "engine/render/tree_drawer.h"
#include "ui/menu/main_menu.h"
#include "ui/menu/title_screen.h"
#include "ui_fixture.h"

namespace {

// How to bring a screen up, and the texts it must show.
struct Shot {
    std::string scene;
    std::vector<std::string> texts;
    double seconds = 0.5;  // shown that long before the picture is taken
};

// Other screens add their row here; each is reached through Load from the main menu.
std::vector<Shot> shots() {
    return {
        {std::string(Title_screen::SCENE),
         {"Press Enter to play", "© 2026 Morvane. All rights reserved."},
         Title_screen::TITLE_ON_AT + Title_screen::WHITE_FADE_SECONDS + 0.3},
        {Main_menu::SCENE, {"Play", "Statistics", "Wobbloid cards", "Options", "Credits", "Quit", "v4.0"}},
        {Main_menu::PLAY_GAME_MENU,
         {"Play", "Online", "SOLO", "SPLIT SCREEN", "HOST OVER IP", "JOIN OVER IP", "Port", "27000",
          "127.0.0.1", "Host", "Join", "Back"}},
        {Main_menu::OPTIONS_MENU, {"Options", "Back"}},
        {Main_menu::STATISTICS,
         {"Statistics", "Achievements (0/25)", "Games completed:\u00a0", "0 / 52", "Back"}},
        {Main_menu::WOBBLOID_MENU, {"Wobbloid cards (1/7)", "1", "8", "Back"}},
        {Main_menu::CREDITS_MENU, {"Credits", "SDL2", "libvorbis", "Thank you for playing!", "Back"}},
    };
}

std::string file_name_of(const std::string& scene) {
    std::string name = scene;
    for (char& c : name) {
        if (c == '/') c = '_';
    }
    return "screenshot_" + name + "_" + SDL_GetCurrentVideoDriver() + ".png";
}

std::filesystem::path output_dir() {
#ifdef QUIMPA_TEST_OUTPUT_DIR
    return QUIMPA_TEST_OUTPUT_DIR;
#else
    return std::filesystem::current_path();
#endif
}

// Not blank: many colours, none of them covering nearly everything.
void expect_not_blank(SDL_Surface& image, const Letterbox& box) {
    std::map<uint32_t, int> colours;
    int samples = 0;
    for (double y = 5; y < 1080; y += 30) {
        for (double x = 5; x < 1920; x += 30) {
            const SDL_Color c = pixel_at(image, box, {x, y});
            ++colours[(uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | c.b];
            ++samples;
        }
    }
    int most = 0;
    for (const auto& [colour, count] : colours)
        most = std::max(most, count);
    EXPECT_GE(colours.size(), 16u);
    EXPECT_LT(most, samples * 9 / 10);
}

using Menu_screenshot = Ui_test;

TEST_F(Menu_screenshot, EachScreenShowsItsTextsAndIsNotBlank) {
    Driver_allocations_ignored ignored;
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    App_setup setup;
    setup.headless = false;
    setup.args = {"--date", "716"};
    start_on_title(setup);
    Sdl_renderer* window = logical_size_window();
    if (!window) GTEST_SKIP() << "no window to draw into";
    Recording_renderer recorder(files_under(app().resource_dir()));
    Tree_drawer drawer;

    for (const Shot& shot : shots()) {
        SCOPED_TRACE(shot.scene);
        if (shot.scene != Title_screen::SCENE) {
            Screen* from = current_screen();
            ASSERT_NE(from, nullptr);
            ASSERT_NE(load().switch_scene(*from, shot.scene), nullptr);
        }
        show_for(shot.seconds);
        Screen* shown = current_screen();
        ASSERT_NE(shown, nullptr);

        const std::filesystem::path file = output_dir() / file_name_of(shot.scene);
        ASSERT_TRUE(window->save_screenshot(file).ok());
        Surface_ptr image(IMG_Load(file.c_str()));
        ASSERT_NE(image, nullptr) << IMG_GetError();
        expect_not_blank(*image, window->letterbox());

        recorder.begin_frame({0, 0, 0, 1});
        drawer.draw(app().tree().root(), recorder);
        recorder.end_frame();
        for (const std::string& text : shot.texts)
            EXPECT_FALSE(recorder.with_text(text).empty()) << "no \"" << text << "\"";
    }
}

}  // namespace
