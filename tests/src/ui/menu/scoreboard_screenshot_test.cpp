// The end screens on the real window (under Xvfb in CI): a PNG of each in the build folder, checked for
// the podium's steps, the figures and the rows of the results.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>

#include "engine/render/recording_renderer.h"
#include "engine/render/screenshot_support.h"
#include "engine/render/sdl_renderer.h"
#include "engine/render/tree_drawer.h"
#include "engine/ui/basic_controls.h"
#include "engine/ui/containers.h"
#include "game_screenshot.h"
#include "games/team/team_game.h"
#include "games/team/team_scoreboard.h"
#include "tools/art/layouts.h"
#include "ui/menu/scoreboard_fixture.h"

namespace {

// The build can name the folder through a macro; without it the pictures go to the directory the
// test is run from.
std::filesystem::path output_dir() {
#ifdef QUIMPA_TEST_OUTPUT_DIR
    return QUIMPA_TEST_OUTPUT_DIR;
#else
    return std::filesystem::current_path();
#endif
}

// A full recess: two players among the bots, titles for some; in teams, the sides mixed.
std::vector<Ranked> full_recess(bool teams = false) {
    const char* names[] = {"Ann", "Bartholomew", "Cid", "Dot", "Eli", "Fay", "Gus", "Hana",
                           "Ivo", "Jo",          "Kit", "Lou", "Mae", "Ned", "Oli"};
    const Titles::Type titles[] = {Titles::NICE,   Titles::SNIPER, Titles::NONE,    Titles::TEACHERS_PET,
                                   Titles::NONE,   Titles::BULLY,  Titles::NONE,    Titles::NONE,
                                   Titles::VICTIM, Titles::NONE,   Titles::NONE,    Titles::LAZY,
                                   Titles::NONE,   Titles::NONE,   Titles::SPRINTER};
    std::vector<Ranked> rows;
    for (size_t i = 0; i < 15; ++i) {
        const int n = static_cast<int>(i);
        // Rows 1 and 6 are the players, peers 1 and 2, and the rest are bots. Fun falls by 37 per
        // place, so Bartholomew in row 1 has 620 - 37 = 583, the figure looked for on the page. In
        // teams, even rows are side 0 and odd rows side 1.
        rows.push_back({names[i], 620.0 - 37 * n, i == 1 ? 1 : (i == 6 ? 2 : -1), titles[i], i % 4,
                        teams ? n % 2 : -1, [n](Pimlet_status& s) {
                            // The counters come from remainders, so they vary from row to row but
                            // are the same on each run. n is captured by value because the
                            // function is called later, when the ranking is built. Row 8 gets 40 %
                            // 14 = 12 different pimlets slapped, and the kinds of objects run from
                            // 1 to 6, within NB_OBJECT_TYPES.
                            s.slaps_given = (n * 7) % 11;
                            s.slaps_received = (n * 3) % 8;
                            for (int v = 0; v < (n * 5) % 14; ++v)
                                s.pimlets_slapped.insert(Variant(v));
                            s.scold_received = n % 3;
                            for (int k = 0; k < n % 6 + 1; ++k)
                                s.objects_used.insert(Variant("kind" + std::to_string(k)));
                            s.time_spent_sprinting = 12.5 * n;
                            s.time_spent_using_object = 4100.0 * (15 - n);
                            s.time_spent_close_to_teacher = 2.0 * n;
                        }});
    }
    return rows;
}

class End_screen_screenshot : public Scoreboard_test {
  protected:
    // May return null when there is no window to draw into. Skipping is left to the test, because
    // GTEST_SKIP only returns from the function it stands in.
    Sdl_renderer* open_window() {
        Sdl_renderer* window = start_with_window();
        network().init_dummy_server(true);
        debug().local_test = false;
        return window;
    }
    // Reads the picture back from the saved file, so the pixel checks apply to the very PNG that
    // is kept. The driver's name in the file name stops runs under different drivers from
    // overwriting each other. The result can be null, so callers check it before use.
    Surface_ptr save(Sdl_renderer& window, const std::string& name) {
        const std::filesystem::path file =
            output_dir() / ("screenshot_" + name + "_" + SDL_GetCurrentVideoDriver() + ".png");
        EXPECT_TRUE(window.save_screenshot(file).ok());
        Surface_ptr image(IMG_Load(file.c_str()));
        EXPECT_NE(image, nullptr) << IMG_GetError();
        return image;
    }
    // The texts drawn now.
    Recording_renderer& record() {
        recorder_ = std::make_unique<Recording_renderer>(files_under(app().resource_dir()));
        recorder_->begin_frame({0, 0, 0, 1});
        drawer_.draw(app().tree().root(), *recorder_);
        recorder_->end_frame();
        return *recorder_;
    }
    // A point of a control, on the screen.
    static Vector2 on_screen(const CanvasItem& item, Vector2 local) {
        return item.get_global_transform().xform(local);
    }

  private:
    std::unique_ptr<Recording_renderer> recorder_;
    Tree_drawer drawer_;
};

// Compares red, green and blue one by one and ignores alpha. With the default of 24, a wanted red
// of 0xf2 (242) accepts 218 and up.
bool near(SDL_Color got, SDL_Color want, int tolerance = 24) {
    return std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
           std::abs(got.b - want.b) <= tolerance;
}

}  // namespace

TEST_F(End_screen_screenshot, ScoreboardShowsItsPodiumAndEveryRow) {
    Driver_allocations_ignored ignored;
    Sdl_renderer* window = open_window();
    if (!window) GTEST_SKIP() << "no window to draw into";
    Scoreboard& board = open(full_recess());
    show_for(1.4);
    // Closed once the opening has had its time, and then given another 0.2 seconds so that the
    // picture is taken after the change.
    board.close_objective_list();
    show_for(0.2);
    Surface_ptr image = save(*window, "scoreboard");
    ASSERT_NE(image, nullptr);
    // The gold step of the first place, under its pimlet.
    const auto* steps = board.get_node_as<Control>("Tilted/Podium/Steps");
    ASSERT_NE(steps, nullptr);
    const art::Rect gold = art::podium::steps[0];
    // Takes a point 30 to the right and 60 down from the step's corner, well away from its edges.
    // The transform brings it to the screen, and the letterbox is needed to find the matching
    // pixel of the picture.
    const SDL_Color step =
        pixel_at(*image, window->letterbox(), on_screen(*steps, {gold.x + 30.0, gold.y + 60.0}));
    EXPECT_TRUE(near(step, {0xf2, 0xc1, 0x4e, 255}))
        << int(step.r) << "," << int(step.g) << "," << int(step.b);
    // The first place's figure stands above its step: something other than the page there.
    const Vector2 head = on_screen(*board.podium_pimlet(0), {0, -100});
    // The 150 is added after the transform, so it goes straight up the screen even if the podium
    // is tilted. The low tolerance of 6 below lets a small difference from the page count as a
    // figure.
    const Vector2 beside = on_screen(*board.podium_pimlet(0), {0, -100}) + Vector2{0, -150};
    EXPECT_FALSE(
        near(pixel_at(*image, window->letterbox(), head), pixel_at(*image, window->letterbox(), beside), 6));
    Recording_renderer& drawn = record();
    for (const char* text : {"1. Ann", "2. Bartholomew", "15. Oli", "Bartholomew (583)", "Scoreboard",
                             "New achievements!", "Nice kid", "12/14"})
        EXPECT_FALSE(drawn.with_text(text).empty()) << "no \"" << text << "\"";
    // Every row fits the page.
    const Control& names = *board.names();
    // Only the lower edge of the list is compared, which covers all fifteen rows because they
    // stack inside it.
    EXPECT_LT(on_screen(names, {0, names.size.y}).y, 1000);
}

TEST_F(End_screen_screenshot, TeamScoreboardShowsBothSides) {
    Driver_allocations_ignored ignored;
    Sdl_renderer* window = open_window();
    if (!window) GTEST_SKIP() << "no window to draw into";
    std::vector<Ranked> rows = full_recess(true);
    // Leaves fourteen rows, seven on each side. Their fun adds up to 2786 for the even rows and
    // 2527 for the odd ones, so the sides differ clearly.
    rows.pop_back();  // one bot fewer

    // The type and the scene have to fit together: open() casts the new screen to Team_scoreboard,
    // and another scene would give null.
    auto& board = open<Team_scoreboard>(rows, Team_game::SCOREBOARD);
    show_for(1.6);
    Surface_ptr image = save(*window, "team_scoreboard");
    ASSERT_NE(image, nullptr);
    Recording_renderer& drawn = record();
    for (const char* text : {"Red team wins!", "Blue team", "TOTAL", "1. Ann"})
        EXPECT_FALSE(drawn.with_text(text).empty()) << "no \"" << text << "\"";
    // Figures stand on both pages.
    for (const bool winners : {true, false}) {
        const Pimlet& figure = *board.page(winners).figures.front();
        EXPECT_TRUE(figure.visible);
        // Compares a point in the figure's body with one 70 further up the screen. If no figure
        // were drawn, both would show the same page and the check would fail.
        const Vector2 body = on_screen(figure, {0, -60});
        const Vector2 above = on_screen(figure, {0, -60}) + Vector2{0, -70};
        EXPECT_FALSE(near(pixel_at(*image, window->letterbox(), body),
                          pixel_at(*image, window->letterbox(), above), 6));
    }
}
