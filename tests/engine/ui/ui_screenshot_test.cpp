/*
 * Draws a small options panel through a real SDL renderer and checks single pixels of the saved
 * picture. Options_panel builds and lays out the scene, draw_and_save turns it into an image, and
 * the test then looks up places by the controls' global rectangles. Those are logical coordinates,
 * so pixel_at also gets the renderer's letterbox to find the matching pixel. Flat areas are
 * compared with known colours, while text is judged by how many shades or dark points it leaves.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/render/display.h"
#include "engine/render/screenshot_support.h"
#include "engine/render/sdl_renderer.h"
#include "engine/render/tree_drawer.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/basic_controls.h"
#include "engine/ui/button.h"
#include "engine/ui/containers.h"
#include "engine/ui/gui.h"
#include "engine/ui/label.h"
#include "engine/ui/range_controls.h"

namespace {

// Used both to colour the theme and as the expected pixels, so the two cannot drift apart.
constexpr SDL_Color PANEL{230, 230, 180, 255};
constexpr SDL_Color BUTTON{60, 140, 220, 255};
constexpr SDL_Color FILL{200, 40, 40, 255};

// Scales the channels from 0..255 to 0..1, for example 60 to about 0.235. The alpha is set to 1
// whatever c.a holds.
Color color_of(SDL_Color c) {
    return {c.r / 255.0, c.g / 255.0, c.b / 255.0, 1};
}

struct Options_panel {
    // Must stay declared before gui, whose initialiser adds the Gui to this tree's root. The tree
    // owns the nodes, and the pointers below are valid as long as it lives.
    SceneTree tree;
    Gui& gui = tree.root().emplace_child<Gui>();
    Panel* panel = nullptr;
    Button* play = nullptr;
    HSlider* slider = nullptr;
    CheckBox* check = nullptr;
    Label* label = nullptr;

    Options_panel() {
        auto theme = std::make_shared<Theme>(*Theme::make_default());
        theme->stylebox("Panel", "panel")->bg_color = color_of(PANEL);
        theme->stylebox("Button", "normal")->bg_color = color_of(BUTTON);
        theme->stylebox("HSlider", "grabber_area")->bg_color = color_of(FILL);
        gui.theme = theme;
        panel = &gui.emplace_child<Panel>("Panel");
        panel->fit_children = true;
        // Centres the 1000 by 600 minimum on a 1920 by 1080 screen: (1920 - 1000) / 2 = 460 and
        // (1080 - 600) / 2 = 240.
        panel->position = {460, 240};
        panel->custom_minimum_size = {1000, 600};
        auto& column = panel->emplace_child<VBoxContainer>("Column");
        column.separation = 30;
        label = &column.emplace_child<Label>("Title", "OPTIONS");
        label->add_theme_font_size_override("font_size", 64);
        label->horizontal_alignment = Horizontal_alignment::CENTER;
        play = &column.emplace_child<Button>("Play", "PLAY");
        play->custom_minimum_size = {0, 100};
        slider = &column.emplace_child<HSlider>("Music_volume");
        slider->custom_minimum_size = {0, 60};
        slider->max_value = 1000;
        // 500 of 1000 fills half of the track, which the test relies on when it picks a point
        // there.
        slider->set_value_no_signal(500);
        check = &column.emplace_child<CheckBox>("Fullscreen_option", "FULLSCREEN");
        check->set_pressed_no_signal(true);
        // Run here so that the global rectangles are ready once the object is built.
        gui.update_layout();
    }
};

TEST(Screenshot, DrawsAPanelWithButtonsALabelASliderAndACheckBox) {
    // Named, so that it lasts to the end of the test, and declared first, so that it outlives the
    // display and the renderer.
    Driver_allocations_ignored ignored;
    Sdl_display display;
    // A machine without a display skips the test instead of failing it.
    if (Status opened = display.open("Interface", false); !opened)
        GTEST_SKIP() << "no display to open: " << opened.message;
    std::unique_ptr<Renderer> made = display.create_renderer({});
    ASSERT_NE(made, nullptr);
    auto& renderer = static_cast<Sdl_renderer&>(*made);
    Options_panel scene;
    Tree_drawer drawer;
    Surface_ptr image = draw_and_save(display, renderer, drawer, scene.tree.root(), {0, 0, 0, 1}, "ui");
    ASSERT_NE(image, nullptr);
    const Letterbox& box = renderer.letterbox();
    const Rect2 panel = scene.panel->get_global_rect(), play = scene.play->get_global_rect(),
                slider = scene.slider->get_global_rect();
    expect_color(pixel_at(*image, box, {100, 100}), {0, 0, 0, 255}, "outside the panel");
    expect_color(pixel_at(*image, box, panel.position + Vector2{20, panel.size.y - 20}), PANEL, "the panel");
    expect_color(pixel_at(*image, box, play.position + Vector2{30, play.size.y / 2}), BUTTON, "the button");
    const double track_y = slider.position.y + slider.size.y / 2;
    // At 0.15 of the width the point is inside the filled half and well away from the grabber at
    // the middle.
    expect_color(pixel_at(*image, box, {slider.position.x + slider.size.x * 0.15, track_y}), FILL,
                 "the slider's filled half");

    // The title, the button's text and the check box's tick are drawn: many colours, not one.
    std::set<int> colours;
    for (double y = panel.position.y; y < panel.position.y + panel.size.y; y += 5) {
        for (double x = panel.position.x; x < panel.position.x + panel.size.x; x += 5) {
            const SDL_Color c = pixel_at(*image, box, {x, y});
            // Keeps 16 levels per channel and packs them into one number, so near shades count as
            // one colour. PANEL gives levels 14, 14 and 11, which is 14 * 256 + 14 * 16 + 11 =
            // 3819.
            colours.insert((c.r / 16) << 8 | (c.g / 16) << 4 | (c.b / 16));
        }
    }
    EXPECT_GT(colours.size(), 8u);
    const Rect2 title = scene.label->get_global_rect();
    int lit = 0;
    // Counts dark points along the middle of the title. The panel's red is 230, so a value below
    // 128 comes from the letters.
    for (double x = title.position.x; x < title.position.x + title.size.x; x += 3)
        lit += pixel_at(*image, box, {x, title.position.y + title.size.y / 2}).r < 128;
    EXPECT_GT(lit, 5);
}

}  // namespace
