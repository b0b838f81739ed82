/*
 * Checks the option panels of the game creation menu against the skins the menu shows. Each test
 * opens a mode's panel through the fixture, moves sliders or picks a side as a player would, then
 * reads the result back from the menu's bodies, the panel's answers or saved_options. The menu,
 * the panel and the bodies work on shared skin objects, so several tests check which object is
 * edited as well as its values. A side is counted twice over: a wish is 0 for random, 1 for red
 * and 2 for blue, and the team worn is the wish minus one.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <numeric>
#include <string>
#include <typeinfo>

#include "engine/ui/containers.h"
#include "engine/ui/label.h"
#include "engine/ui/list_controls.h"
#include "engine/ui/range_controls.h"
#include "games/default/default_game_options.h"
#include "games/team/team_game.h"
#include "games/team/team_game_options.h"
#include "games/team/team_game_skin.h"
#include "pimlet/pimlet_body.h"
#include "ui/dialog.h"
#include "ui/menu/game_creation_menu.h"
#include "ui/ui_fixture.h"
#include "utils/utils_controls.h"

namespace {

using Players = Game_creation_menu::Players;

// Has the shape the menu keeps for a mode in saved_options: one entry per player, of whatever type
// the test wants to try.
Dictionary saved(const Variant& first, const Variant& second) {
    Dictionary out;
    out.set(Variant("wanna_be"), first);
    out.set(Variant("wanna_be_2"), second);
    return out;
}

// A look unlike the default one, attributes included.
Array look(int hair, int tshirt, std::array<int, 4> attributes) {
    Pimlet_skin skin;
    skin.hair_skin = hair;
    skin.tshirt_skin = tshirt;
    skin.tshirt_color = 0.4;
    skin.attributes = attributes;
    return skin.to_array();
}

// As a player's pick in the list does it.
void choose(OptionButton& selector, int item) {
    // The signal is emitted by hand after the selection, so that handlers reading the selector
    // already find the new item.
    selector.select(item);
    selector.item_selected.emit(item);
}

int total(const Pimlet_skin& skin) {
    return std::accumulate(skin.attributes.begin(), skin.attributes.end(), 0);
}

// Starts each test with a fresh menu in the running app and both players in the plain look, so
// that the numbers expected below don't depend on an earlier draw.
class Options_panel : public Ui_test {
  protected:
    void SetUp() override {
        start();
        menu = &app().tree().root().emplace_child<Game_creation_menu>();
        // The plain look, whatever the menu drew for a first run.
        for (int player : {1, 2})
            menu->load_skin(player, Pimlet_skin().to_array());
        step();
    }
    // The number of players is set before the mode is selected, because the panel is built for it:
    // solo has no slider for player 2. The step afterwards lets the tree take in the new panel
    // before a test reads it.
    Default_game_options& open(const std::string& mode, Players players = Players::SOLO) {
        menu->init(players);
        Default_game_options* panel = menu->select_mode(mode);
        EXPECT_NE(panel, nullptr);
        step();
        return *panel;
    }
    // The cast is to a reference, so a panel of another type throws and fails the test at once.
    Team_game_options& open_team(Players players = Players::SOLO) {
        return dynamic_cast<Team_game_options&>(open("team", players));
    }
    // Gives -1 for the neutral shirt, 0 for red and 1 for blue. A skin that is not a team skin
    // gives -100, which no expected side equals.
    int team_worn(int player) const {
        const auto* dressed = dynamic_cast<const Team_game_skin*>(menu->body_of(player).skin.get());
        return dressed ? dressed->team : -100;
    }
    // The sliders of a player show the skin's raw values.
    void expect_sliders_show(const Default_game_options& panel, int player, const Pimlet_skin& skin) {
        // A missing slider ends this helper only; the calling test goes on with its next line.
        for (int row = 0; row < Default_game_options::NB_ROWS; ++row) {
            ASSERT_NE(panel.slider(player, row), nullptr);
            EXPECT_EQ(panel.slider(player, row)->get_value(), skin.attributes[size_t(row)]) << row;
        }
    }
    // A closed dialog may still be among the children until it is deleted, so those already queued
    // don't count as shown.
    Dialog* message() const {
        for (const auto& child : menu->children())
            if (auto* dialog = dynamic_cast<Dialog*>(child.get());
                dialog && !dialog->is_queued_for_deletion())
                return dialog;
        return nullptr;
    }

    // Owned by the tree's root; set anew by SetUp for each test.
    Game_creation_menu* menu = nullptr;
};

TEST_F(Options_panel, RecessPanelAnswersEmptyWhateverWasSaved) {
    // Valid picks under this mode's name, so that the empty answers below can't come from there
    // being nothing to read.
    menu->saved_options.set(Variant("default"), Variant(saved(Variant(2), Variant(1))));
    Default_game_options& panel = open("default");
    EXPECT_EQ(panel.icon_rect(), Default_game_options::ICON_RECT);
    EXPECT_TRUE(panel.save_values().empty());
    EXPECT_TRUE(panel.values().empty());
    EXPECT_TRUE(panel.values_player2().empty());
    // Compares pointers, not looks: the panel has to edit the very skin the body wears.
    EXPECT_EQ(panel.skin, menu->body.skin);
    EXPECT_EQ(panel.skin_2, menu->body_2.skin);
}

TEST_F(Options_panel, ASliderAtTheTopLeavesTheOthersAtOne) {
    for (const char* mode : {"default", "team"}) {
        for (int row = 0; row < Default_game_options::NB_ROWS; ++row) {
            SCOPED_TRACE(std::string(mode) + " row " + std::to_string(row));
            Default_game_options& panel = open(mode);
            panel.slider(1, row)->set_value(1000);
            // A shared copy keeps this skin alive after the mode change below, where the body may
            // get another object to compare it with.
            const std::shared_ptr<Pimlet_skin> skin = menu->body.skin;
            for (int other = 0; other < Default_game_options::NB_ROWS; ++other)
                EXPECT_EQ(skin->attributes[size_t(other)], other == row ? 1000 : 1);
            // The lowest value is 1, so a full slider gives 1000 + 3 * 1, slightly more than the
            // usual 1000.
            EXPECT_EQ(total(*skin), 1003);
            expect_sliders_show(panel, 1, *skin);
            EXPECT_EQ(total(*menu->body_2.skin), 4 * Pimlet_skin::DEFAULT_ATTRIBUTE) << "player 2 untouched";
            menu->select_mode("default");
            EXPECT_EQ(menu->body.skin->attributes, skin->attributes) << "kept by the plain look";
            // Back to the plain look, or the next row would start from 1000 and three ones.
            menu->load_skin(1, Pimlet_skin().to_array());
        }
    }
}

TEST_F(Options_panel, ASliderSharesTheRestAndShowsWhatTheSkinHolds) {
    Default_game_options& panel = open("default");
    panel.slider(1, Pimlet_skin::STAMINA)->set_value(400);
    // 600 left, shared among three equal values.
    EXPECT_EQ(menu->body.skin->attributes, (std::array<int, 4>{200, 200, 400, 200}));
    // Zero is asked for but the skin holds 1, and the slider has to show that 1 rather than the
    // value it was given.
    panel.slider(1, Pimlet_skin::STRENGTH)->set_value(0);
    EXPECT_EQ(menu->body.skin->attributes[Pimlet_skin::STRENGTH], 1);
    expect_sliders_show(panel, 1, *menu->body.skin);
}

TEST_F(Options_panel, SoloHasOneSliderPerRowAndNoSecondSelector) {
    menu->saved_options.set(Variant("team"), Variant(saved(Variant(1), Variant(2))));
    Team_game_options& panel = open_team();
    EXPECT_EQ(panel.columns, 2);
    EXPECT_FALSE(panel.get_node_as<Control>("Header")->visible);
    EXPECT_FALSE(panel.get_node_as<Control>("Wanna_container")->visible);
    EXPECT_TRUE(panel.get_node_as<Control>("Wanna")->visible);
    for (int row = 0; row < Default_game_options::NB_ROWS; ++row) {
        EXPECT_NE(panel.slider(1, row), nullptr);
        EXPECT_EQ(panel.slider(2, row), nullptr);
    }
    EXPECT_EQ(panel.wanna_be_2, nullptr);
    // Player 2 has no selector here, yet the saved pick of 2 is still answered.
    EXPECT_EQ(panel.values_player2(), (Dictionary{{"wanna_be", 2}}));
    EXPECT_EQ(team_worn(1), Team_game::WISH_RED - 1);
    // typeid looks at the object's real type, so a team skin behind the base pointer would not
    // pass.
    EXPECT_EQ(typeid(*menu->body_2.skin), typeid(Pimlet_skin)) << "player 2 is not shown";
}

TEST_F(Options_panel, TwoPlayersGetTwoSlidersPerRowEachOnItsOwnSkin) {
    for (const char* mode : {"default", "team"}) {
        SCOPED_TRACE(mode);
        // The two looks hold the same values in opposite order, so sliders tied to the wrong
        // player would show.
        menu->load_skin(1, look(1, 2, {400, 300, 200, 100}));
        menu->load_skin(2, look(3, 4, {100, 200, 300, 400}));
        Default_game_options& panel = open(mode, Players::DUO);
        EXPECT_EQ(panel.columns, 1);
        ASSERT_TRUE(panel.get_node_as<Control>("Header")->visible);
        EXPECT_EQ(panel.get_node_as<Label>("Header/Player1")->text, "Player 1");
        EXPECT_EQ(panel.get_node_as<Label>("Header/Player2")->text, "Player 2");
        for (int row = 0; row < Default_game_options::NB_ROWS; ++row) {
            const Node& box = *panel.get_node(std::string(Default_game_options::ROWS[row]) + "/Box");
            ASSERT_EQ(box.child_count(), 3u);
            EXPECT_EQ(box.child(0), panel.slider(1, row));
            EXPECT_EQ(box.child(1), &panel.info_button(row));
            EXPECT_EQ(box.child(2), panel.slider(2, row));
            EXPECT_EQ(panel.slider(2, row)->size_flags_horizontal, SIZE_EXPAND_FILL);
        }
        expect_sliders_show(panel, 1, *menu->body.skin);
        expect_sliders_show(panel, 2, *menu->body_2.skin);

        panel.slider(2, Pimlet_skin::PRECISION)->set_value(1000);
        EXPECT_EQ(menu->body_2.skin->attributes, (std::array<int, 4>{1, 1, 1, 1000}));
        EXPECT_EQ(menu->body.skin->attributes, (std::array<int, 4>{400, 300, 200, 100}));
        expect_sliders_show(panel, 2, *menu->body_2.skin);
        // The 300 left are shared in proportion to the old 300, 200 and 100, which gives 150, 100
        // and 50.
        panel.slider(1, Pimlet_skin::STRENGTH)->set_value(700);
        EXPECT_EQ(menu->body.skin->attributes, (std::array<int, 4>{700, 150, 100, 50}));
        EXPECT_EQ(menu->body_2.skin->attributes, (std::array<int, 4>{1, 1, 1, 1000}));
    }
}

TEST_F(Options_panel, ASavedTeamChoiceComesBackForBothPlayers) {
    struct Case {
        Variant stored;  // null: nothing saved for the mode
        int first, second;
    };
    // Only the integers 0 to 2 count as picks. 3 and -1 are out of range, and "2" and 1.0 are of
    // the wrong type and are not converted.
    const Case cases[] = {
        {Variant(saved(Variant(1), Variant(2))), 1, 2},
        {Variant(), 0, 0},
        {Variant(Dictionary{}), 0, 0},
        // Whatever config.cfg holds: anything else is random.
        {Variant(saved(Variant(3), Variant(-1))), 0, 0},
        {Variant(saved(Variant("2"), Variant(1.0))), 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.to_text());
        // Leaving a mode stores its choices, so the old panel goes before the clear; the other way
        // round, the picks of the last case could reach this one.
        menu->remove_panel();
        menu->saved_options.clear();
        if (!c.stored.is_null()) menu->saved_options.set(Variant("team"), c.stored);
        Team_game_options& panel = open_team(Players::DUO);
        EXPECT_EQ(panel.icon_rect(), Team_game_options::ICON_RECT);
        ASSERT_NE(panel.wanna_be_2, nullptr);
        EXPECT_EQ(panel.wanna_be->get_selected(), c.first);
        EXPECT_EQ(panel.wanna_be_2->get_selected(), c.second);
        EXPECT_EQ(team_worn(1), c.first - 1);
        EXPECT_EQ(team_worn(2), c.second - 1);
        EXPECT_EQ(panel.values(), (Dictionary{{"wanna_be", c.first}}));
        EXPECT_EQ(panel.values_player2(), (Dictionary{{"wanna_be", c.second}}));
        EXPECT_EQ(panel.save_values(), saved(Variant(c.first), Variant(c.second)));
    }
    // Leaving stores the choices under the mode; coming back restores them.
    Team_game_options& panel = open_team(Players::DUO);
    // No signal is emitted here: what gets stored is what the selector holds when the mode is
    // left. Player 1 is still at 0 from the last case, hence 0 and 1 below.
    panel.wanna_be_2->select(Team_game::WISH_RED);
    menu->select_mode("default");
    EXPECT_EQ(menu->saved_options.get(Variant("team")), Variant(saved(Variant(0), Variant(1))));
    EXPECT_EQ(open_team(Players::DUO).wanna_be_2->get_selected(), Team_game::WISH_RED);
}

TEST_F(Options_panel, TeamShirtsGoWhenTheModeChanges) {
    const Array own = look(5, 7, {100, 100, 100, 700});
    menu->load_skin(1, own);
    Team_game_options& panel = open_team();
    EXPECT_EQ(team_worn(1), -1) << "random: the neutral shirt";
    EXPECT_EQ(menu->body.skin->get_tshirt_skin(), Team_game_skin::RND_SKIN);
    choose(*panel.wanna_be, Team_game::WISH_RED);
    EXPECT_EQ(menu->body.skin->get_tshirt_skin(), Team_game_skin::RED_SKIN);
    choose(*panel.wanna_be, Team_game::WISH_BLUE);
    EXPECT_EQ(menu->body.skin->get_tshirt_skin(), Team_game_skin::BLUE_SKIN);
    // Rebuilt from the same array, to tell what the look was before any team shirt covered it.
    Pimlet_skin expected;
    expected.from_array(own);
    EXPECT_EQ(menu->body.skin->get_hair_skin(), expected.get_hair_skin());
    panel.slider(1, Pimlet_skin::STRENGTH)->set_value(1000);

    menu->select_mode("default");
    // Fetched after the mode change, since the team skin gives way to a plain one.
    const Pimlet_skin& shown = *menu->body.skin;
    EXPECT_EQ(typeid(shown), typeid(Pimlet_skin));
    // The attributes set while in team mode are kept, unlike the shirt; the rest of the array is
    // the player's own look.
    expected.attributes = {1000, 1, 1, 1};
    EXPECT_EQ(shown.to_array(), expected.to_array());
    EXPECT_EQ(shown.get_tshirt_skin(), expected.get_tshirt_skin());
    EXPECT_EQ(typeid(*menu->body_2.skin), typeid(Pimlet_skin));
}

TEST_F(Options_panel, ANewLookLandsInTheRecordThePanelsEdit) {
    Default_game_options& recess = open("default");
    const std::shared_ptr<Pimlet_skin> record = menu->body.skin;
    menu->reload_skins(look(2, 3, {250, 250, 250, 250}), look(4, 5, {250, 250, 250, 250}));
    // The new look is written into the existing object. If the body got a new one, the open panel
    // would go on editing a skin nobody sees.
    EXPECT_EQ(menu->body.skin, record);
    EXPECT_EQ(record->hair_skin, 2);
    recess.slider(1, Pimlet_skin::TOUGHNESS)->set_value(1000);
    EXPECT_EQ(menu->body.skin->attributes[Pimlet_skin::TOUGHNESS], 1000);

    Team_game_options& team = open_team(Players::DUO);
    choose(*team.wanna_be_2, Team_game::WISH_RED);
    // Player 2 has picked red and player 1 nothing, so a reload that forgot the sides, or swapped
    // them, would show below.
    menu->reload_skins(look(6, 3, {250, 250, 250, 250}), look(8, 5, {10, 20, 30, 40}));
    // Dressed again in each player's side, over the new looks.
    EXPECT_EQ(team_worn(1), -1);
    EXPECT_EQ(team_worn(2), 0);
    EXPECT_EQ(menu->body.skin->hair_skin, 6);
    EXPECT_EQ(menu->body_2.skin->hair_skin, 8);
    EXPECT_EQ(menu->body_2.skin->get_tshirt_skin(), Team_game_skin::RED_SKIN);
    team.slider(2, Pimlet_skin::STAMINA)->set_value(1000);
    EXPECT_EQ(menu->body_2.skin->attributes, (std::array<int, 4>{1, 1, 1000, 1}));
}

TEST_F(Options_panel, AnInfoButtonExplainsItsAttribute) {
    // Both arrays follow the order of the rows, which is also that of the attributes.
    const char* titles[] = {"Strength", "Toughness", "Stamina", "Precision"};
    const char* info_keys[] = {"STRENGTH_INFO", "TOUGHNESS_INFO", "STAMINA_INFO", "PRECISION_INFO"};
    for (Players players : {Players::SOLO, Players::DUO}) {
        Default_game_options& panel = open("default", players);
        for (int row = 0; row < Default_game_options::NB_ROWS; ++row) {
            SCOPED_TRACE(row);
            click(panel.info_button(row));
            Dialog* shown = message();
            ASSERT_NE(shown, nullptr);
            const auto* text = shown->content.get_node_as<Label>("Message");
            ASSERT_NE(text, nullptr);
            EXPECT_EQ(text->text, titles[row] + tr("COLON_CHAR") + tr(info_keys[row]));
            // A text equal to its key would mean that no translation was found, and the comparison
            // above would pass all the same.
            EXPECT_NE(tr(info_keys[row]), info_keys[row]);
            shown->ok_button.pressed.emit();
            // Lets the closing take effect, so that the next row finds its own dialog and not this
            // one.
            step();
            EXPECT_EQ(message(), nullptr);
        }
    }
}

}  // namespace
