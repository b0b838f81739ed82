/*
 * Checks what the menus share: the set-up on opening, the theme coloured from the config's hue,
 * the doodles on both sides and the game items. A menu is set up as soon as it is added to the
 * tree root, so the tests change the hue or the mouse mode first and read the result straight
 * after. Doodles are handed out per id and side, and the choices outlive the menu that asked for
 * them.
 */
#include "ui/menu.h"

#include <cmath>
#include <set>

#include "engine/scene/sprite2d.h"
#include "engine/ui/basic_controls.h"
#include "engine/ui/label.h"
#include "engine/ui/theme.h"
#include "ui_fixture.h"
#include "utils/config.h"
#include "utils/input_info.h"

namespace {

// Compares with a tolerance, since the colours are computed from fractions such as 1/3 that have
// no exact binary form.
bool near(Color a, Color b) {
    return std::abs(a.r - b.r) < 1e-6 && std::abs(a.g - b.g) < 1e-6 && std::abs(a.b - b.b) < 1e-6 &&
           std::abs(a.a - b.a) < 1e-6;
}

class Menu_test : public Ui_test {
  protected:
    Menu& open_menu(const char* name = "Some_menu") { return app().tree().root().emplace_child<Menu>(name); }
    // The doodle a side shows for an id, or -1 for none.
    static int doodle(const Sprite2D& sprite) {
        // The left edge of the sprite's region identifies the doodle. A hidden sprite may still
        // have a region, so visibility is asked first.
        return sprite.visible ? static_cast<int>(sprite.region_rect.position.x) : -1;
    }
};

TEST_F(Menu_test, SetUpShowsThePointerTheVersionAndTheMenuColour) {
    start();
    // Hidden beforehand, so that the SHOWN below can be put down to opening the menu.
    input_info().set_mouse_mode(Input_info::Mouse_mode::HIDDEN);
    config().init_hue(0.5);
    Menu& menu = open_menu();
    EXPECT_EQ(input_info().mouse_mode, Input_info::Mouse_mode::SHOWN);
    EXPECT_EQ(menu.version.text, "v4.0");
    EXPECT_EQ(menu.background.modulate, config().menu_color);
    EXPECT_EQ(menu.get_node("Tilted/Background/Version"), &menu.version);
    EXPECT_EQ(menu.get_node("Tilted/Background/Drawing_L"), &menu.drawing_l);
    EXPECT_EQ(menu.get_node("Tilted/Background/Drawing_R"), &menu.drawing_r);
}

TEST_F(Menu_test, TheThemeForHueZeroIsRed) {
    start();
    config().init_hue(0);
    Menu& menu = open_menu();
    ASSERT_NE(menu.theme, nullptr);
    const Theme& theme = *menu.theme;
    // The translucent colours keep the full hue and differ in alpha, from 2/3 for pressed down to
    // 1/6 for light. The grabbers are opaque and mixed with white instead, and the text is the hue
    // darkened to a third.
    const Color pressed{1, 0, 0, 2.0 / 3}, hover{1, 0, 0, 1.0 / 3}, light{1, 0, 0, 1.0 / 6};
    const Color grabber_hover{1, 2.0 / 3, 2.0 / 3, 1}, grabber_pressed{1, 1.0 / 3, 1.0 / 3, 1};
    const Color text{1.0 / 3, 0, 0, 1};
    struct Box {
        const char* type;
        const char* item;
        Color colour;
    };
    const Box boxes[] = {{"Button", "pressed", pressed},
                         {"Button", "hover", hover},
                         {"CheckBox", "focus", hover},
                         {"HSlider", "grabber_area_highlight", hover},
                         {"OptionButton", "focus", hover},
                         {"TabContainer", "tab_focus", hover},
                         {"HScrollBar", "grabber_highlight", grabber_hover},
                         {"HScrollBar", "grabber_pressed", grabber_pressed},
                         {"PopupMenu", "hover", light},
                         {"LineEdit", "normal", light},
                         {"LineEdit", "focus", hover}};
    for (const Box& box : boxes) {
        SCOPED_TRACE(std::string(box.type) + " " + box.item);
        const Style_box_flat* found = theme.stylebox(box.type, box.item);
        ASSERT_NE(found, nullptr);
        EXPECT_TRUE(near(found->bg_color, box.colour)) << found->bg_color.r << " " << found->bg_color.g << " "
                                                       << found->bg_color.b << " " << found->bg_color.a;
    }
    EXPECT_TRUE(near(*theme.color("LineEdit", "font_color"), text));
    EXPECT_TRUE(near(*theme.color("LineEdit", "caret_color"), text));
    EXPECT_TRUE(near(*theme.color("LineEdit", "selection_color"), hover));
    // Every menu shares it, recoloured for the palette of the moment.
    config().init_hue(1.0 / 3);
    // Opening a second menu recolours the one shared theme, so the reference taken from the first
    // menu now shows green, with the same alpha of 1/3.
    Menu& next = open_menu("Next");
    EXPECT_EQ(next.theme, menu.theme);
    EXPECT_TRUE(near(theme.stylebox("Button", "hover")->bg_color, {0, 1, 0, 1.0 / 3}));
}

TEST_F(Menu_test, TheFirstIdOfEachSideAlwaysGetsADoodle) {
    // Doodles depend on the seed, so several are tried to show that the first id of a side does
    // not get one by luck.
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        App_setup setup;
        setup.seed = seed;
        start(setup);
        Menu& menu = open_menu();
        menu.init_drawing_l("statistics");
        menu.init_drawing_r("main");
        const int left = doodle(menu.drawing_l), right = doodle(menu.drawing_r);
        ASSERT_GE(left, 0);
        ASSERT_GE(right, 0);
        // Even drawings on the left pages, odd ones on the right.
        EXPECT_EQ(left % 360, 0);
        EXPECT_EQ(right % 360, 180);
        // Five pages of 360 end at 1800, so the last right-hand doodle starts at 4 * 360 + 180 =
        // 1620.
        EXPECT_LT(right, 1800);
    }
}

TEST_F(Menu_test, AScreenShowsTheSameDoodlesWhenOpenedAgain) {
    start();
    std::vector<int> first;
    const std::vector<std::string> ids = {"play_game", "customization", "options",   "credits",
                                          "wobbloid0", "wobbloid1",     "scoreboard"};
    {
        Menu& menu = open_menu();
        for (const std::string& id : ids) {
            menu.init_drawing_l(id);
            // An id that got no doodle is stored as -1, and must get none the second time as well.
            first.push_back(doodle(menu.drawing_l));
        }
        menu.queue_free();
        // queue_free takes effect during a step, so the first menu is gone before another of the
        // same name opens.
        step();
    }
    Menu& again = open_menu();
    for (size_t i = 0; i < ids.size(); ++i) {
        again.init_drawing_l(ids[i]);
        EXPECT_EQ(doodle(again.drawing_l), first[i]) << ids[i];
    }
}

TEST_F(Menu_test, AfterFiveDoodlesOnASideNewIdsGetNone) {
    start();
    Menu& menu = open_menu();
    std::set<int> given;
    int id = 0;
    // A new id may get no doodle even while some are left, so ids are tried until five have been
    // given. The limit of 1000 ends the loop if that never happens.
    while (given.size() < 5 && id < 1000) {
        menu.init_drawing_r("screen" + std::to_string(id++));
        if (doodle(menu.drawing_r) >= 0) {
            // insert reports false for a value already in the set, so this fails if two ids share
            // a doodle.
            EXPECT_TRUE(given.insert(doodle(menu.drawing_r)).second);
        }
    }
    ASSERT_EQ(given.size(), 5u);
    EXPECT_EQ(given, (std::set<int>{180, 540, 900, 1260, 1620}));
    for (int more = 0; more < 20; ++more) {
        menu.init_drawing_r("late" + std::to_string(more));
        EXPECT_EQ(doodle(menu.drawing_r), -1);
    }
    // The left side has its own pool.
    menu.init_drawing_l("statistics");
    EXPECT_GE(doodle(menu.drawing_l), 0);
}

TEST_F(Menu_test, AGameItemIsTintedAndUpperCased) {
    start();
    Screen& screen = add_screen();
    auto& item = screen.emplace_child<Game_item>("Duo", "DUO");
    // The item is given the key DUO and shows its translation in capitals, not the key itself.
    EXPECT_EQ(item.label.text, "SPLIT SCREEN");
    EXPECT_EQ(item.color_rect.color, config().menu_color);
    EXPECT_EQ(item.get_node("Content/Label"), &item.label);
}

}  // namespace
