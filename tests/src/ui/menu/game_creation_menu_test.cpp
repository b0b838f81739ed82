/*
 * Drives the game creation screen through its fields, buttons and signals, then checks the outcome
 * in the settings file, the peer table and the scene tree. Tests on one App go through open(),
 * which adds the screen under the root, calls init and runs a step; those that open it repeatedly
 * free it and step before the next pass. The online tests run two Apps in one process, act on a
 * machine inside net.on, and use run_until for results that must cross the link. The tree owns the
 * screens, so values needed after one closes are copied beforehand.
 */
#include "ui/menu/game_creation_menu.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/sprite2d.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/list_controls.h"
#include "engine/ui/rich_text.h"
#include "games/default/default_game_options.h"
#include "games/game.h"
#include "games/team/team_game_options.h"
#include "network/net_harness.h"
#include "pimlet/pimlet_body.h"
#include "pimlet/pimlet_skin.h"
#include "ui/dialog.h"
#include "ui/ui_fixture.h"

namespace {

using Players = Game_creation_menu::Players;

constexpr const char* SKINS = "Pimlet_skins";

// The game creation screen as the play menu opens it.
Game_creation_menu& open_menu(App& app, Players players) {
    // The raw pointer is taken while built still owns the node, because the move below hands
    // ownership to the tree. init runs last, on a screen that already has its place under the
    // root.
    std::unique_ptr<Node> built = load().instance(Game_creation_menu::SCENE);
    auto* menu = dynamic_cast<Game_creation_menu*>(built.get());
    // EXPECT is used because gtest's ASSERT macros return without a value, which does not compile
    // in a function returning a reference.
    EXPECT_NE(menu, nullptr);
    app.tree().root().add_child(std::move(built));
    menu->init(players);
    return *menu;
}

// The screen shown now on that App: the last one under the root not being left.
Screen* shown_screen(App& app) {
    Screen* found = nullptr;
    for (const auto& child : app.tree().root().children()) {
        auto* screen = dynamic_cast<Screen*>(child.get());
        // A screen marked by queue_free can stay among the children until the tree deletes it, so
        // without this check the screen being left could be reported. There is no break: a later
        // sibling replaces an earlier one.
        if (screen && !screen->is_queued_for_deletion()) found = screen;
    }
    return found;
}

// The mode's game opened under the root, if any.
Game* opened_game(App& app) {
    // Unlike shown_screen, this stops at the first live match, which is enough to tell whether a
    // game has opened.
    for (const auto& child : app.tree().root().children())
        if (auto* game = dynamic_cast<Game*>(child.get()); game && !game->is_queued_for_deletion())
            return game;
    return nullptr;
}

// A dialog open over the screen, if any.
Dialog* open_dialog(const Control& menu) {
    // Looks among the direct children of the screen, so a dialog placed under the root or deeper
    // in the layout gives null.
    for (const auto& child : menu.children())
        if (auto* dialog = dynamic_cast<Dialog*>(child.get()); dialog && !dialog->is_queued_for_deletion())
            return dialog;
    return nullptr;
}

// Builds a repeatable look whose hair number tells it from others: look_with_hair(2) and
// look_with_hair(3) differ there alone, so comparing whole arrays shows which look was loaded.
Array look_with_hair(int hair) {
    Pimlet_skin look;
    look.hair_skin = hair;
    look.tshirt_color = 0.25;
    return look.to_array();
}

class Game_creation : public Ui_test {
  protected:
    void SetUp() override { start(); }
    ConfigFile& file() { return config().file; }
    // The step lets the tree process the new screen before a test reads it. The reference must not
    // be used once the screen has been freed and a step has run.
    Game_creation_menu& open(Players players = Players::SOLO) {
        Game_creation_menu& menu = open_menu(app(), players);
        step();
        return menu;
    }
    Array look_under(const std::string& key) { return file().get_value(SKINS, key).as_array(); }
};

// Nothing is written to the file beforehand, so what is read here was put there by opening the
// screen. Even in solo, the second player's look and name are prepared.
TEST_F(Game_creation, AFirstRunDrawsTwoLooksStoredAsZeroAndOne) {
    Game_creation_menu& menu = open();
    EXPECT_EQ(file().get_section_keys(SKINS), (std::vector<std::string>{"0", "1"}));
    EXPECT_EQ(file().get_value("Players", "first_skin"), Variant(0));
    EXPECT_EQ(file().get_value("Players", "second_skin"), Variant(1));
    EXPECT_TRUE(Pimlet_skin::is_valid_array(file().get_value(SKINS, "0")));
    EXPECT_EQ(menu.body.skin->to_array(), look_under("0"));
    EXPECT_EQ(menu.body_2.skin->to_array(), look_under("1"));
    EXPECT_NE(look_under("0"), look_under("1"));
    EXPECT_FALSE(menu.name_field.get_text().empty());
    EXPECT_FALSE(menu.name_field_2.get_text().empty());
}

// Covers two wrong types, a number and an array. The check against "42" matters because turning
// the number into text would also give a name that is not empty.
TEST_F(Game_creation, ANameThatIsNoTextGivesTheDefaultName) {
    file().set_value("Players", "first_name", Variant(42));
    file().set_value("Players", "second_name", Variant(Array{Variant("Bob")}));
    Game_creation_menu& menu = open();
    EXPECT_FALSE(menu.name_field.get_text().empty());
    EXPECT_NE(menu.name_field.get_text(), "42");
    EXPECT_FALSE(menu.name_field_2.get_text().empty());
}

TEST_F(Game_creation, OlderFilesMoveIntoThePlayersSection) {
    for (const bool with_second : {true, false}) {
        SCOPED_TRACE(with_second ? "both pimlets" : "first pimlet only");
        // Both passes share one settings file; without clearing it, the "Players" section written
        // by the first pass would hide whether the second one really moves the old data.
        file().clear();
        file().set_value("Pimlet", "name", Variant("Ada"));
        file().set_value("Pimlet", "skin", Variant(look_with_hair(2)));
        if (with_second) {
            file().set_value("Pimlet2", "name", Variant("Bob"));
            file().set_value("Pimlet2", "skin", Variant(look_with_hair(3)));
        }
        Game_creation_menu& menu = open();
        EXPECT_FALSE(file().has_section("Pimlet"));
        EXPECT_FALSE(file().has_section("Pimlet2"));
        EXPECT_EQ(menu.name_field.get_text(), "Ada");
        EXPECT_EQ(menu.body.skin->to_array(), look_with_hair(2));
        EXPECT_EQ(look_under("0"), look_with_hair(2));
        // The keys are stored as integers here, while the looks themselves sit under the text keys
        // "0" and "1" in the skins section.
        EXPECT_EQ(file().get_value("Players", "first_skin"), Variant(0));
        EXPECT_EQ(file().get_value("Players", "second_skin"), Variant(1));
        EXPECT_EQ(menu.body_2.skin->to_array(), look_under("1"));
        if (with_second) {
            EXPECT_EQ(menu.name_field_2.get_text(), "Bob");
            EXPECT_EQ(look_under("1"), look_with_hair(3));
        } else {
            // With no second pimlet to move, the name and look are made up, so the test can check
            // that they are usable but not what they are.
            EXPECT_FALSE(menu.name_field_2.get_text().empty());
            EXPECT_TRUE(Pimlet_skin::is_valid_array(file().get_value(SKINS, "1")));
        }
        // queue_free only marks the screen; the step carries out the deletion, so the next pass
        // opens without the old screen beside it.
        menu.queue_free();
        step();
    }
}

// Player 2 holds a good look under "1" in all the cases, so that player's look must come through
// unchanged while player 1's is replaced.
TEST_F(Game_creation, ALookKeyThatNamesNoLookGetsAFreshLookUnderAFreeKey) {
    struct Case {
        const char* what;
        Variant first_key;
        Variant look_0;
        std::string fresh_key;  // where player 1's new look goes
    };
    // Keys 0 and 1 are taken in all five cases, so the first free one is 2. With a stored key of
    // 4, for instance, the new look goes under "2" and not "4". A broken entry under "0" still
    // occupies its key and is not overwritten.
    const Case cases[] = {
        {"a gap", Variant(4), Variant(look_with_hair(1)), "2"},
        {"no key", Variant(), Variant(look_with_hair(1)), "2"},
        {"a key of text", Variant("zero"), Variant(look_with_hair(1)), "2"},
        {"a bad array", Variant(0), Variant(Array{Variant(1), Variant("x")}), "2"},
        {"not an array", Variant(0), Variant(12), "2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        file().clear();
        file().set_value("Players", "first_name", Variant("Ada"));
        file().set_value("Players", "first_skin", c.first_key);
        file().set_value("Players", "second_skin", Variant(1));
        file().set_value(SKINS, "0", c.look_0);
        file().set_value(SKINS, "1", Variant(look_with_hair(3)));
        Game_creation_menu& menu = open();
        // The case holds the key as text, as the skins section names it; stoi turns "2" into the
        // integer kept in first_skin.
        EXPECT_EQ(file().get_value("Players", "first_skin"), Variant(std::stoi(c.fresh_key)));
        EXPECT_TRUE(Pimlet_skin::is_valid_array(file().get_value(SKINS, c.fresh_key)));
        EXPECT_EQ(menu.body.skin->to_array(), look_under(c.fresh_key));
        // The other looks are kept.
        EXPECT_EQ(file().get_value(SKINS, "0"), c.look_0);
        EXPECT_EQ(menu.body_2.skin->to_array(), look_with_hair(3));
        menu.queue_free();
        step();
    }
}

// The limit counts bytes, not letters, and a UTF-8 character is kept whole or dropped whole, since
// half of one would be invalid text.
TEST_F(Game_creation, NamesAreCutOnACharacterBoundary) {
    const std::string e_acute = "\xC3\xA9", cat = "\xF0\x9F\x90\xB1";
    struct Case {
        std::string given, kept;
    };
    // With a limit of 32 bytes, 31 letters and a two-byte é make 33, so the é goes and 31 bytes
    // remain. 30 letters and the four-byte cat make 34 and leave 30. 28 letters and the cat make
    // exactly 32, so the cat stays and the "b" after it goes.
    const Case cases[] = {
        {"Ada", "Ada"},
        {std::string(32, 'a'), std::string(32, 'a')},
        {std::string(40, 'a'), std::string(32, 'a')},
        {std::string(31, 'a') + e_acute, std::string(31, 'a')},
        {std::string(30, 'a') + cat, std::string(30, 'a')},
        {std::string(28, 'a') + cat + "b", std::string(28, 'a') + cat},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Game_creation_menu::fit_name(c.given), c.kept) << c.given;

    // A name already in the file may exceed the limit too, so it has to be cut on loading and not
    // just while typing.
    file().set_value("Players", "first_name", Variant(std::string(80, 'n')));
    Game_creation_menu& menu = open();
    EXPECT_EQ(menu.name_field.get_text(), std::string(Game_creation_menu::NAME_MAX_BYTES, 'n'));
    menu.name_field.set_text({});
    // Offers 20 times three bytes, 60 in all, well past the limit. The check is "at most" because
    // the last é may not fit in the bytes left.
    for (int i = 0; i < 20; ++i)
        menu.name_field_2.insert_text(e_acute + "x");
    EXPECT_LE(menu.name_field_2.get_text().size(), Game_creation_menu::NAME_MAX_BYTES);
    // Ties the field's limit to the network's: raising the first above the second would let a
    // player enter a name longer than the network's maximum.
    EXPECT_LE(Game_creation_menu::NAME_MAX_BYTES, Network::MAX_NAME_BYTES);
}

TEST_F(Game_creation, OnPhonesANameIsClearedInOneTouch) {
    for (const bool phone : {false, true}) {
        SCOPED_TRACE(phone ? "phone" : "computer");
        // The flag is set before the screen opens, and a new screen is opened for both values, so
        // the test does not depend on a live screen noticing the change.
        config().mobile = phone;
        Game_creation_menu& menu = open(Players::DUO);
        for (LineEdit* field : {&menu.name_field, &menu.name_field_2}) {
            // The button is found by name beside its field, under the same parent, so renaming or
            // moving that node in the scene makes this lookup fail.
            auto* clear = field->parent()->get_node_as<Button>("Clear");
            ASSERT_NE(clear, nullptr);
            EXPECT_EQ(clear->visible, phone);
            field->set_text("Ada");
            if (phone) click(*clear);
            EXPECT_EQ(field->get_text(), phone ? "" : "Ada");
        }
        menu.queue_free();
        step();
    }
}

TEST_F(Game_creation, TheSkinButtonDrawsANewLookUnderThePlayersKey) {
    Game_creation_menu& menu = open(Players::DUO);
    const Array before = look_under("1");
    // Recognisable numbers are placed in the skin first, to show that drawing a new look leaves
    // the attributes alone and does not replace the whole skin object's contents.
    menu.body_2.skin->attributes = {100, 200, 300, 400};
    int changed = 0;
    menu.skin_changed.connect_free([&changed] { ++changed; });
    menu.skin_button_2.pressed.emit();
    // Exactly one signal per press: the listener was connected beforehand and counts this press
    // alone.
    EXPECT_EQ(changed, 1);
    EXPECT_NE(look_under("1"), before);
    EXPECT_EQ(menu.body_2.skin->to_array(), look_under("1"));
    EXPECT_EQ(menu.body_2.skin->attributes, (std::array<int, 4>{100, 200, 300, 400}));
    // Player 1's preview and stored look must still agree, which shows that the second button
    // wrote under its own player's key.
    EXPECT_EQ(menu.body.skin->to_array(), look_under("0"));
}

TEST_F(Game_creation, EachModeKeepsItsPanelValuesAndTheLatestModeComesBack) {
    Game_creation_menu& menu = open(Players::DUO);
    EXPECT_EQ(menu.mode(), "default");
    ASSERT_EQ(menu.modes(), (std::vector<std::string>{"default", "team"}));
    menu.mode_list.select(1);
    // select moves the list's choice and the signal is then emitted by hand, which together stand
    // in for a player's pick. select_entry, used further down, does the switch in one call.
    menu.mode_list.item_selected.emit(1);
    auto* team = dynamic_cast<Team_game_options*>(menu.panel);
    ASSERT_NE(team, nullptr);
    team->wanna_be->select(2);
    team->wanna_be->item_selected.emit(2);
    // The values are copied while this panel is still the current one. After the switch below, the
    // team pointer is not used again.
    const Dictionary chosen = team->save_values();
    EXPECT_EQ(file().get_value("Mode", "latest"), Variant("team"));
    menu.select_entry(0);
    EXPECT_EQ(file().get_value("Mode", "latest"), Variant("default"));
    // Leaving a mode is what is checked here: its options are stored under the mode's own name as
    // encoded bytes, and must decode to the same dictionary that save_values gave.
    const Variant stored = file().get_value("Mode", "team");
    ASSERT_TRUE(stored.is_byte_array());
    EXPECT_EQ(decode_binary(stored.as_byte_array()).value(), Variant(chosen));
    // Returns to the team mode before leaving, so that "latest" names it again; otherwise the
    // later visit would open on the default mode.
    menu.select_entry(1);
    menu.back_button.pressed.emit();
    step();

    // A later visit opens on the mode left last, with what was chosen in it.
    Game_creation_menu& again = open(Players::DUO);
    EXPECT_EQ(again.mode(), "team");
    EXPECT_EQ(again.mode_list.get_selected(), 1);
    ASSERT_NE(again.panel, nullptr);
    EXPECT_EQ(again.panel->save_values(), chosen);
    EXPECT_EQ(again.mode_icon.region_rect, Team_game_options::ICON_RECT);
}

TEST_F(Game_creation, UnreadableSavedOptionsOpenThePanelAsNew) {
    // Three ways to be unusable: bytes given raw without going through encode_binary, a proper
    // encoding that holds the number 7 instead of a dictionary, and text instead of bytes. The
    // panel must fall back to its starting values for all of them.
    const Variant stored[] = {Variant(Byte_array{0xff, 0x01, 0x02}), Variant(encode_binary(Variant(7))),
                              Variant("wanna_be=2")};
    for (const Variant& bad : stored) {
        SCOPED_TRACE(bad.to_text());
        file().set_value("Mode", "latest", Variant("team"));
        file().set_value("Mode", "team", bad);
        Game_creation_menu& menu = open(Players::DUO);
        ASSERT_NE(menu.panel, nullptr);
        EXPECT_EQ(menu.mode(), "team");
        EXPECT_EQ(menu.panel->values(), (Dictionary{{"wanna_be", 0}}));
        menu.queue_free();
        step();
    }
}

TEST_F(Game_creation, ALongDescriptionGoesOnBelowItsFourthLine) {
    Game_creation_menu& menu = open();
    struct Case {
        std::string text, first, rest;
    };
    // The cut comes after the fourth newline and past any tag that follows it, just before the
    // next visible character. In the second case "[i]" therefore stays at the end of the first
    // part and the rest starts at "e".
    const Case cases[] = {
        {"a\nb\nc\nd", "a\nb\nc\nd", ""},
        {"[b]a[/b]\nb\nc\nd\n[i]e[/i]\nf", "[b]a[/b]\nb\nc\nd\n[i]", "e[/i]\nf"},
        {"one\n[color=red]two[/color]\n3\n4\n5", "one\n[color=red]two[/color]\n3\n4\n", "5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        menu.show_description(c.text);
        EXPECT_EQ(menu.description.get_text(), c.first);
        EXPECT_EQ(menu.description_2.get_text(), c.rest);
    }
    // A translated description wraps by itself.
    const std::string words = "word word word word word word word word word word word word";
    menu.show_description(words + " " + words + " " + words + " " + words + " " + words);
    EXPECT_LE(menu.description.get_line_count(), Game_creation_menu::DESCRIPTION_LINES + 1);
    // This text has no newline, so a second part can come only from counting wrapped lines.
    // Joining both parts must give back the whole text, spaces included.
    EXPECT_FALSE(menu.description_2.get_text().empty());
    EXPECT_EQ(menu.description.get_text() + menu.description_2.get_text(),
              words + " " + words + " " + words + " " + words + " " + words);
}

TEST_F(Game_creation, VisibleCharactersSkipMarkup) {
    struct Case {
        std::string markup;
        size_t visible, offset;
    };
    // The result is a byte offset that also passes the tags after the last counted character: in
    // "[b]a[/b]bc" one visible character ends at byte 4, and skipping "[/b]" gives 8. Each é takes
    // two bytes, so two characters of "été" end at 3. "[lb]" counts as one visible character, and
    // asking for 5 characters of "ab" stops at its end, 2.
    const Case cases[] = {
        {"abc", 1, 1},   {"[b]abc[/b]", 0, 3}, {"[b]a[/b]bc", 1, 8}, {"\xC3\xA9t\xC3\xA9", 2, 3},
        {"[lb]x", 1, 4}, {"ab", 5, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Game_creation_menu::markup_offset(c.markup, c.visible), c.offset) << c.markup;
}

TEST_F(Game_creation, TheAddressLineLeavesOutTheLoopback) {
    struct Case {
        std::vector<std::string> addresses;
        std::string line;
    };
    // The remaining addresses keep their order and are joined with " / ". When none is left the
    // line is empty, without its "Your address" prefix; "1.2.3" has three parts instead of four
    // and is dropped.
    const Case cases[] = {
        {{"127.0.0.1"}, ""},
        {{"127.0.0.1", "192.168.1.20"}, "Your address: 192.168.1.20"},
        {{"10.0.0.2", "127.0.0.1", "192.168.1.20"}, "Your address: 10.0.0.2 / 192.168.1.20"},
        {{"1.2.3"}, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Game_creation_menu::ip_line(c.addresses), c.line);
}

TEST_F(Game_creation, LayoutsFollowThePlayers) {
    struct Case {
        Players players;
        std::string title, name_label;
        bool second_column, controls, lobby;
    };
    const Case cases[] = {
        {Players::SOLO, "Solo", "Your name", false, false, false},
        {Players::DUO, "Split screen", "Player 1", true, true, false},
        {Players::NETWORK, "Online", "Your name", false, false, true},
    };
    // One screen is given all three layouts in turn, so init must also undo what the previous call
    // showed: the second column visible for split screen has to be hidden again for online play.
    Game_creation_menu& menu = open();
    std::vector<double> skin_widths;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        menu.init(c.players);
        skin_widths.push_back(menu.skin_button.size.x);
        EXPECT_EQ(menu.title.text, c.title);
        EXPECT_EQ(menu.name_label.text, c.name_label);
        EXPECT_EQ(menu.column_2.visible, c.second_column);
        EXPECT_EQ(menu.controls_button.visible, c.controls);
        EXPECT_EQ(menu.lobby_place.visible, c.lobby);
    }
    // Index 0 is solo and index 1 split screen, following the order of the cases; reordering them
    // would break this comparison.
    EXPECT_DOUBLE_EQ(skin_widths[0], skin_widths[1] * Game_creation_menu::SOLO_ENLARGEMENT);
    EXPECT_EQ(menu.name_label_2.text, "Player 2");
}

TEST_F(Game_creation, SplitScreenOkOpensTheModeWithBothLocalPlayers) {
    // The network must be up before the screen opens and OK is pressed. With true, the test then
    // finds two local players, peers 1 and 2.
    network().init_dummy_server(true);
    Game_creation_menu& menu = open(Players::DUO);
    menu.select_entry(1);
    menu.name_field.set_text("Ada");
    menu.name_field_2.set_text("Bob");
    auto* team = dynamic_cast<Team_game_options*>(menu.panel);
    ASSERT_NE(team, nullptr);
    // Everything the peers will be compared with is copied before OK, since pressing it closes
    // this screen.
    const Dictionary values = team->values(), values_2 = team->values_player2();
    const Array skin = menu.body.skin->to_array(), skin_2 = menu.body_2.skin->to_array();
    menu.ok_button.pressed.emit();
    EXPECT_EQ(file().get_value("Players", "first_name"), Variant("Ada"));
    EXPECT_EQ(file().get_value("Players", "second_name"), Variant("Bob"));
    std::shared_ptr<Peer> first = network().find_peer(1), second = network().find_peer(2);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->pimlet_name, "Ada");
    EXPECT_EQ(second->pimlet_name, "Bob");
    EXPECT_EQ(first->skin.to_array(), skin);
    EXPECT_EQ(second->skin.to_array(), skin_2);
    EXPECT_EQ(first->game_options, values);
    EXPECT_EQ(second->game_options, values_2);
    Game* game = opened_game(app());
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->name(), "Team_game");
    // No step has run since the press, so the screen is marked but not yet deleted and can still
    // be asked.
    EXPECT_TRUE(menu.is_queued_for_deletion());
}

TEST_F(Game_creation, SoloOkOpensTheGameAtOnceWithoutWaiting) {
    network().init_dummy_server();
    Game_creation_menu& menu = open(Players::SOLO);
    menu.name_field.set_text("Ada");
    menu.ok_button.pressed.emit();
    EXPECT_EQ(open_dialog(menu), nullptr);
    EXPECT_EQ(menu.waiting_dialog, nullptr);
    // No second local player was requested, so the peer is looked up by this machine's own id
    // instead of a fixed number.
    EXPECT_EQ(network().find_peer(network().its_id())->pimlet_name, "Ada");
    EXPECT_NE(opened_game(app()), nullptr);
}

TEST_F(Game_creation, BackClosesTheConnectionAndKeepsTheNames) {
    network().init_dummy_server();
    Game_creation_menu& menu = open();
    menu.name_field.set_text("Ada");
    menu.back_button.pressed.emit();
    step();
    EXPECT_EQ(network().status(), Network::Status::NOT_CONNECTED);
    EXPECT_EQ(file().get_value("Players", "first_name"), Variant("Ada"));
    // The step has removed the creation screen, so menu is not touched from here on; the checks go
    // through the network, the file and the current screen.
    ASSERT_NE(current_screen(), nullptr);
    EXPECT_EQ(current_screen()->name(), "Play_game_menu");
}

// A host and a guest, each on its game creation screen.
class Online_creation : public testing::Test {
  protected:
    // The connection is made first, so both screens are opened with the host and guest roles
    // already settled. The final step lets them process before a test looks at them.
    void SetUp() override {
        ASSERT_TRUE(net.connect_all());
        for (size_t i = 0; i < net.size(); ++i)
            net.on(i, [&] { menus[i] = &open_menu(net.app(i), Players::NETWORK); });
        net.step();
    }
    Game_creation_menu& host() { return *menus[0]; }
    Game_creation_menu& guest() { return *menus[1]; }
    // Reads the host's own table, which changes only after the guest's message arrives; tests
    // therefore poll this through run_until after an action on the guest.
    Peer::Status status_on_host(int peer) {
        return net.on(0, [&] { return net.network(0).find_peer(peer)->status; });
    }
    void press(size_t machine, Button& button) {
        net.on(machine, [&] { button.pressed.emit(); });
    }
    // The guest, told of the lost host, is led by its OK to the play menu.
    void expect_guest_back_on_the_play_menu() {
        net.on(1, [&] {
            EXPECT_EQ(net.network(1).status(), Network::Status::NOT_CONNECTED);
            // Expects the dialog about the lost host to be open already, so callers wait for it
            // first. After the step the guest's creation screen may be gone, and only the shown
            // screen is examined.
            open_dialog(guest())->ok_button.pressed.emit();
        });
        net.step();
        Screen* shown = net.on(1, [&] { return shown_screen(net.app(1)); });
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->name(), "Play_game_menu");
    }

    // Machine indexes start at 0 and peer ids at 1: the host is machine 0, and the guest is
    // machine 1 but peer 2.
    Net_harness net{2};
    std::array<Game_creation_menu*, 2> menus{};
};

TEST_F(Online_creation, TheGuestFollowsTheHostsMode) {
    EXPECT_TRUE(host().mode_list.visible);
    EXPECT_FALSE(guest().mode_list.visible);
    EXPECT_TRUE(guest().mode_label.visible);
    // Keys and pads start from what the guest can change.
    net.on(0, [&] { EXPECT_TRUE(host().mode_list.has_focus()); });
    net.on(1, [&] { EXPECT_TRUE(guest().name_field.has_focus()); });
    net.on(0, [&] { host().select_entry(1); });
    ASSERT_TRUE(net.run_until([&] { return guest().mode() == "team"; }, 300));
    net.on(1, [&] {
        // Read inside net.on so that config() is the guest's: the mode chosen by the host is
        // remembered in the guest's own file too.
        EXPECT_EQ(config().file.get_value("Mode", "latest"), Variant("team"));
        EXPECT_EQ(guest().mode_label.text, tr("GAME_MODE") + " " + tr("TEAM"));
    });
}

TEST_F(Online_creation, CancelOfTheWaitTakesTheReadinessBack) {
    press(1, guest().ok_button);
    ASSERT_NE(guest().waiting_dialog, nullptr);
    ASSERT_TRUE(net.run_until([&] { return status_on_host(2) == Peer::Status::READY; }));
    net.on(1, [&] { guest().waiting_dialog->cancel_button.pressed.emit(); });
    // The dialog goes at once on the guest, without waiting for the network, while the host's
    // record follows a little later.
    EXPECT_EQ(guest().waiting_dialog, nullptr);
    ASSERT_TRUE(net.run_until([&] { return status_on_host(2) == Peer::Status::NOT_READY; }));
}

TEST_F(Online_creation, AGuestMadeNotReadyByTheHostStopsWaitingAndSendsItsOptionsAgain) {
    net.on(0, [&] { host().select_entry(1); });
    ASSERT_TRUE(net.run_until([&] { return guest().mode() == "team"; }, 300));
    press(1, guest().ok_button);
    // Waits until the guest's own table says READY, so that the host's change below is a real
    // change from ready to not ready on the guest as well.
    ASSERT_TRUE(net.run_until([&] {
        return net.on(1, [&] { return net.network(1).find_peer(2)->status == Peer::Status::READY; });
    }));
    ASSERT_NE(guest().waiting_dialog, nullptr);
    net.on(0, [&] { net.client(0).update_peer_status(2, Peer::Status::NOT_READY, {}); });
    ASSERT_TRUE(net.run_until([&] { return guest().waiting_dialog == nullptr; }));
    EXPECT_EQ(status_on_host(2), Peer::Status::NOT_READY);

    auto* team = dynamic_cast<Team_game_options*>(guest().panel);
    ASSERT_NE(team, nullptr);
    // Changes an option between the two presses: if the second OK did not send the options again,
    // the host would still hold the earlier ones and the last check would fail.
    net.on(1, [&] {
        team->wanna_be->select(1);
        team->wanna_be->item_selected.emit(1);
    });
    press(1, guest().ok_button);
    EXPECT_NE(guest().waiting_dialog, nullptr);
    ASSERT_TRUE(net.run_until([&] { return status_on_host(2) == Peer::Status::READY; }));
    net.on(0, [&] { EXPECT_EQ(net.network(0).find_peer(2)->game_options, team->values()); });
}

TEST_F(Online_creation, EveryoneReadyStartsTheGameOnEveryMachine) {
    press(1, guest().ok_button);
    press(0, host().ok_button);
    ASSERT_TRUE(
        net.run_until([&] { return host().waiting_dialog == nullptr && guest().waiting_dialog == nullptr; }));
    // The announcement first, then the mode's scene.
    for (size_t i = 0; i < net.size(); ++i) {
        // The wait dialog has been replaced by an announcement with both buttons hidden, so the
        // players cannot dismiss it or cancel the start.
        Dialog* shown = open_dialog(*menus[i]);
        ASSERT_NE(shown, nullptr);
        EXPECT_FALSE(shown->ok_button.visible);
        EXPECT_FALSE(shown->cancel_button.visible);
    }
    ASSERT_TRUE(net.run_until([&] { return opened_game(net.app(0)) && opened_game(net.app(1)); }, 300));
}

TEST_F(Online_creation, AHostLostDuringTheStartAnnouncementOpensNoGame) {
    press(1, guest().ok_button);
    press(0, host().ok_button);
    ASSERT_TRUE(
        net.run_until([&] { return host().waiting_dialog == nullptr && guest().waiting_dialog == nullptr; }));
    // The host leaves in the gap between the end of the wait and the opening of the game, when the
    // guest already expects to start.
    net.on(0, [&] { net.network(0).close_connection(); });
    // The screen is gone once the game opens: looked at only while it is not.
    const auto told = [&] {
        // A visible OK button tells the notice about the lost host from the start announcement,
        // whose buttons are hidden.
        Dialog* shown = open_dialog(guest());
        return shown && shown->ok_button.visible;
    };
    // Stops on either outcome, with opened_game asked first so that told() does not touch a screen
    // that has gone. The next assertion then decides which of the two happened.
    ASSERT_TRUE(
        net.run_until([&] { return net.on(1, [&] { return opened_game(net.app(1)) || told(); }); }, 300));
    ASSERT_EQ(net.on(1, [&] { return opened_game(net.app(1)); }), nullptr);
    expect_guest_back_on_the_play_menu();
}

TEST_F(Online_creation, ALostHostLeadsBackToThePlayMenuAndTheNameIsKept) {
    // OK is not pressed after this, so the name can reach the file only through the handling of
    // the lost host.
    net.on(1, [&] { guest().name_field.set_text("Ada"); });
    net.on(0, [&] { net.network(0).close_connection(); });
    ASSERT_TRUE(net.run_until([&] { return open_dialog(guest()) != nullptr; }));
    net.on(1, [&] { EXPECT_EQ(config().file.get_value("Players", "first_name"), Variant("Ada")); });
    expect_guest_back_on_the_play_menu();
}

}  // namespace
