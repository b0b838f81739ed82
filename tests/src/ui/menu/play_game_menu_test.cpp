// The play menu: what each choice opens, and the checks and answers around hosting and joining.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/config_file.h"
#include "engine/i18n/translation.h"
#include "engine/net/enet_transport.h"
#include "engine/ui/button.h"
#include "engine/ui/containers.h"
#include "engine/ui/label.h"
#include "engine/ui/line_edit.h"
#include "network/net_harness.h"
#include "tests/engine/net/udp_support.h"
#include "ui/dialog.h"
#include "ui/menu/game_creation_menu.h"
#include "ui/menu/play_game_menu.h"
#include "ui/ui_fixture.h"

namespace {

using Players = Config::Players;

// Finds a screen of type T directly under the root. A screen that was replaced can still be among
// the children until it is deleted, so queued ones are passed over, and of several live ones the
// last wins. Null means that no such screen is open.
template <class T>
T* shown(App& app) {
    T* found = nullptr;
    for (const auto& child : app.tree().root().children()) {
        auto* node = dynamic_cast<T*>(child.get());
        if (node && !node->is_queued_for_deletion()) found = node;
    }
    return found;
}

Play_game_menu& open_play_menu(App& app) {
    // Makes the given App the current one until the function returns, so that load() opens the
    // scene there. This matters when a harness runs several Apps side by side.
    App::Scope scope(app);
    load().open_main_scene(Play_game_menu::SCENE);
    Play_game_menu* menu = shown<Play_game_menu>(app);
    EXPECT_NE(menu, nullptr);
    return *menu;
}

// Looks only at the menu's direct children and returns the first dialog that is not on its way
// out, so a dialog closed a moment ago already counts as gone.
Dialog* open_dialog(Play_game_menu& menu) {
    for (const auto& child : menu.children()) {
        auto* dialog = dynamic_cast<Dialog*>(child.get());
        if (dialog && !dialog->is_queued_for_deletion()) return dialog;
    }
    return nullptr;
}

std::string message_of(Dialog* dialog) {
    // Accepts null so that a test can compare or print the message without checking first; a
    // missing dialog then fails with a readable text instead of a crash.
    if (!dialog) return "(no dialog)";
    auto* label = dialog->content.get_node_as<Label>("Message");
    return label ? label->text : std::string();
}

// Builds the expected sentence with the App's own translations, so the tests do not depend on the
// wording. An empty reason leaves just the text around it.
std::string with_reason(App& app, const char* key, const std::string& reason) {
    return app.translations().tr(key, Dictionary{{"reason", reason}});
}

// Reads the settings held in memory. The tests take a null value to mean that the menu has stored
// nothing under that key.
Variant server_setting(App& app, const char* key) {
    return app.config().file.get_value(Play_game_menu::SERVER_SECTION, key);
}

// What the file on disk says, not what the App holds.
Variant written_setting(const Test_app& test, const char* key) {
    // A separate ConfigFile loaded from disk shows that the menu saved its change, which the App's
    // own copy could not prove.
    ConfigFile read;
    read.load(test.data_dir() / Config::CONFIG_FILE_NAME, 0);
    return read.get_value(Play_game_menu::SERVER_SECTION, key);
}

class Play_game_menu_test : public Ui_test {
  protected:
    Play_game_menu& open() {
        // Drops the App of an earlier call first, so a test that loops over rows gets a fresh App,
        // network and menu each time. References to the previous menu are dead after this.
        test.reset();
        start();
        Play_game_menu& menu = open_play_menu(app());
        step();  // laid out, to be clicked
        return menu;
    }
    Game_creation_menu* creation() { return shown<Game_creation_menu>(app()); }
};

// ---- Solo and split screen ----

TEST_F(Play_game_menu_test, SoloAndSplitScreenOpenTheCreationMenuOffline) {
    struct Row {
        // A function that picks the button, because the rows are written before any menu exists
        // and each row opens its own.
        Button& (*button)(Play_game_menu&);
        Players players;
        size_t peers;
    };
    const std::vector<Row> rows = {
        {[](Play_game_menu& menu) -> Button& { return menu.solo; }, Players::SOLO, 1},
        {[](Play_game_menu& menu) -> Button& { return menu.splitscreen; }, Players::DUO, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(Config::players_name(row.players));
        Play_game_menu& menu = open();
        // The first button has the focus as soon as the menu opens, so the keyboard works without
        // a click.
        EXPECT_TRUE(menu.solo.has_focus());
        click(row.button(menu));
        ASSERT_NE(creation(), nullptr);
        EXPECT_EQ(creation()->players, row.players);
        EXPECT_TRUE(network().is_offline());
        EXPECT_EQ(network().peers().size(), row.peers);
    }
}

TEST_F(Play_game_menu_test, FieldsStartFromTheLastGamesOrTheDefaults) {
    Play_game_menu& fresh = open();
    EXPECT_EQ(fresh.host_port.get_text(), "27000");
    EXPECT_EQ(fresh.join_port.get_text(), "27000");
    EXPECT_EQ(fresh.join_address.get_text(), "127.0.0.1");
    EXPECT_FALSE(fresh.host_store.visible) << "the store's buttons are for the store platform only";

    test.reset();
    Test_app again;
    // The file has to be in place before start(), since the App takes its settings from it. All
    // three values differ from the defaults checked above, so a field that ignored the file would
    // be caught.
    again.write_data_file(Config::CONFIG_FILE_NAME,
                          "[Server]\nlatest_hosted_port=4000\nlatest_joined_port=4001\n"
                          "latest_joined_address=\"10.0.0.7\"\n");
    App& app = again.start();
    Play_game_menu& menu = open_play_menu(app);
    EXPECT_EQ(menu.host_port.get_text(), "4000");
    EXPECT_EQ(menu.join_port.get_text(), "4001");
    EXPECT_EQ(menu.join_address.get_text(), "10.0.0.7");
}

TEST_F(Play_game_menu_test, PhonesHaveNoSplitScreenAndAWayToClearTheAddress) {
    test.reset();
    start();
    // Set between start() and opening the menu, because the menu decides what to show when it is
    // opened. That is why open(), which does both in one go, is not used here.
    config().mobile = true;
    Play_game_menu& menu = open_play_menu(app());
    step();
    EXPECT_FALSE(menu.splitscreen_tile.visible);
    ASSERT_TRUE(menu.clear_address.visible);
    click(menu.clear_address);
    EXPECT_EQ(menu.join_address.get_text(), "");
}

// A store that answers at once and makes no lobby, as when its player cancels.
class Cancelled_store : public Platform {
  public:
    std::string id() const override { return "steam"; }
    Task<bool> host(Node&) override { co_return false; }
    Task<Dictionary> join_dialog(Node&) override { co_return Dictionary{{"ok", false}}; }
};

TEST_F(Play_game_menu_test, TheStoresButtonsShowForItAndItsCancelsStaySilent) {
    test.reset();
    start();
    Cancelled_store store;
    // The store lives on this test's stack while the App outlives the test body, so the App's own
    // platform is kept and put back at the end. Only EXPECT checks stand in between: an ASSERT
    // that failed would return early and leave the App with a dangling pointer.
    Platform* own = std::exchange(config().platform, &store);
    Play_game_menu& menu = open_play_menu(app());
    step();
    EXPECT_TRUE(menu.host_store.visible);
    EXPECT_TRUE(menu.join_store.visible);
    for (Button* button : {&menu.host_store, &menu.join_store}) {
        SCOPED_TRACE(button->name());
        // Turned on again for each button; otherwise the second one would pass on the work of the
        // first.
        config().use_default_network = true;  // the store's buttons turn it off
        click(*button);
        EXPECT_EQ(open_dialog(menu), nullptr) << message_of(open_dialog(menu));
        EXPECT_EQ(network().status(), Network::Status::NOT_CONNECTED);
        EXPECT_FALSE(config().use_default_network);
        EXPECT_EQ(shown<Play_game_menu>(app()), &menu);
    }
    config().platform = own;
}

// ---- What a player types ----

TEST_F(Play_game_menu_test, ABadAddressOrPortIsToldAndConnectsNothing) {
    struct Row {
        bool join;
        const char* address;
        const char* port;
    };
    const std::vector<Row> rows = {
        // Ports, for both buttons.
        {false, "", "0"},
        {false, "", "65536"},
        {false, "", "-1"},
        {false, "", "+80"},
        {false, "", " 80"},
        {false, "", "80 "},
        {false, "", ""},
        {false, "", "99999999999999999999"},
        {false, "", "8o8"},
        {false, "", "80.5"},
        {true, "127.0.0.1", "0"},
        {true, "127.0.0.1", "70000"},
        // Addresses.
        {true, "256.1.1.1", "27000"},
        {true, "1.2.3", "27000"},
        {true, "1.2.3.4.5", "27000"},
        {true, "1.2.3.4 ", "27000"},
        {true, " 1.2.3.4", "27000"},
        {true, "a.b.c.d", "27000"},
        {true, "0.0.0.0", "27000"},
        {true, "255.255.255.255", "27000"},
        {true, "1..2.3", "27000"},
        {true, "", "27000"},
        {true, "1.2.3.", "27000"},
        {true, ".1.2.3", "27000"},
        {true, "+1.2.3.4", "27000"},
        {true, "1.2.3.4x", "27000"},
        {true, "01.2.3.4", "27000"},
        {true, "1.2.3.1000", "27000"},
        {true, "localhost", "27000"},
    };
    Play_game_menu& menu = open();
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.join ? "join " : "host ") + "\"" + row.address + "\" port \"" +
                     row.port + "\"");
        // Both port fields get the text, so the row needs no case for which of them the pressed
        // button reads.
        menu.host_port.set_text(row.port);
        menu.join_port.set_text(row.port);
        menu.join_address.set_text(row.address);
        click(row.join ? menu.join_ip : menu.host_ip);
        Dialog* told = open_dialog(menu);
        EXPECT_EQ(message_of(told), with_reason(app(), row.join ? "CANT_JOIN" : "CANT_HOST",
                                                error_text(Error::ERR_INVALID_PARAMETER)));
        EXPECT_EQ(network().status(), Network::Status::NOT_CONNECTED);
        // No transport at all may exist, which shows that the entry was refused before any attempt
        // to connect.
        EXPECT_EQ(network().transport(), nullptr);
        EXPECT_FALSE(config().use_default_network);
        EXPECT_EQ(shown<Play_game_menu>(app()), &menu);
        // The dialog has to be closed before the next row, or that row would find this one's
        // message and pass without its own.
        if (told) click(told->ok_button);
        EXPECT_EQ(open_dialog(menu), nullptr);
    }
    // The whole section must be missing: after all these refused entries not one value was
    // remembered.
    EXPECT_FALSE(config().file.has_section(Play_game_menu::SERVER_SECTION));
}

// Past what the fields hold: the checks stand on their own.
TEST(Play_game_menu_entries, OverflowsAreRefusedAndWellFormedEntriesPass) {
    // Each of these could slip through a careless conversion. 4294967297 is 2^32 + 1 and would
    // wrap to port 1 in 32 bits, 2147483648 is one more than a 32-bit int holds, and leading zeros
    // must not hide that 0065536 is too large.
    for (const char* port : {"4294967297", "2147483648", "99999999999999999999", "0065536"})
        EXPECT_EQ(Play_game_menu::parse_port(port), std::nullopt) << port;
    // The first part of 4294967297.0.0.1 would wrap to 1 in 32 bits and make a valid address. The
    // others have a part that is too long, a trailing dot or too many parts.
    for (const char* address : {"4294967297.0.0.1", "1.2.3.0004", "1.2.3.4.", "1.2.3.4.5.6.7.8.9"})
        EXPECT_FALSE(Play_game_menu::is_valid_address(address)) << address;
    for (const char* address : {"127.0.0.1", "192.168.1.20", "10.0.0.255", "0.0.0.1", "255.255.255.254"})
        EXPECT_TRUE(Play_game_menu::is_valid_address(address)) << address;
    struct Port {
        const char* text;
        int value;
    };
    // Ports may have leading zeros, unlike the parts of an address, and "080" is read as decimal
    // 80.
    for (const Port& port : std::vector<Port>{{"1", 1}, {"27000", 27000}, {"65535", 65535}, {"080", 80}})
        EXPECT_EQ(Play_game_menu::parse_port(port.text), port.value) << port.text;
}

// ---- Hosting over real UDP ----

TEST_F(Play_game_menu_test, HostingOnAFreePortOpensTheCreationMenuOnlineAndKeepsThePort) {
    Play_game_menu& menu = open();
    const int port = free_udp_port();
    // Zero means that no free port was found. The menu refuses port 0, so going on would fail for
    // the wrong reason.
    ASSERT_NE(port, 0);
    menu.host_port.set_text(std::to_string(port));
    click(menu.host_ip);
    ASSERT_NE(creation(), nullptr);
    EXPECT_EQ(creation()->players, Players::NETWORK);
    EXPECT_TRUE(network().is_server());
    EXPECT_FALSE(network().is_offline());
    EXPECT_TRUE(config().use_default_network);
    // The port is checked in memory and then on disk, as only the second shows that it will be
    // there at the next start.
    EXPECT_EQ(server_setting(app(), "latest_hosted_port"), Variant(port));
    EXPECT_EQ(written_setting(*test, "latest_hosted_port"), Variant(port));
}

TEST_F(Play_game_menu_test, HostingOnAPortInUseIsToldAndStays) {
    Play_game_menu& menu = open();
    const int port = free_udp_port();
    ASSERT_NE(port, 0);
    // Holds the port until the test ends. If this transport were dropped before the click, the
    // port would be free again and hosting would succeed.
    auto first = Enet_transport::host(port);
    ASSERT_TRUE(first.ok()) << first.message();
    menu.host_port.set_text(std::to_string(port));
    click(menu.host_ip);
    EXPECT_EQ(message_of(open_dialog(menu)),
              with_reason(app(), "CANT_HOST", error_text(Error::ERR_ALREADY_IN_USE)));
    EXPECT_EQ(network().status(), Network::Status::NOT_CONNECTED);
    EXPECT_EQ(shown<Play_game_menu>(app()), &menu);
    // A port that could not be opened must not be offered the next time.
    EXPECT_TRUE(server_setting(app(), "latest_hosted_port").is_null());
}

// ---- Joining over the in-memory link ----

class Play_game_menu_join : public testing::Test {
  protected:
    // Index of the joining machine in the harness; the host is machine 0.
    static constexpr size_t GUEST = 1;

    // Opens the guest's play menu and presses Join with those fields.
    Play_game_menu& join(Net_harness& net, const std::string& address, const std::string& port) {
        Play_game_menu& menu = open_play_menu(net.app(GUEST));
        net.on(GUEST, [&] {
            menu.join_address.set_text(address);
            menu.join_port.set_text(port);
            // Emits the button's signal instead of clicking, so no layout or mouse position is
            // needed on the guest. Opening the menu has its own scope, while the fields and the
            // button are used through net.on.
            menu.join_ip.pressed.emit();
        });
        return menu;
    }
    // Returns the open dialog only when it is the one the menu holds as its waiting dialog. An
    // open dialog for which this gives null is therefore another one, such as a failure message.
    static Dialog* connecting(Play_game_menu& menu) {
        Dialog* dialog = open_dialog(menu);
        return dialog && dialog == menu.connecting ? dialog : nullptr;
    }
};

TEST_F(Play_game_menu_join, AGrantedJoinKeepsTheAddressAndPortAndOpensTheCreationMenu) {
    Net_harness net(2);
    ASSERT_EQ(net.host(), Error::OK);
    // The link is in memory, so the address does not have to exist. Address and port both differ
    // from the defaults, so the saved values checked below can only come from the fields.
    Play_game_menu& menu = join(net, "192.168.1.20", "27015");
    Dialog* waiting = connecting(menu);
    ASSERT_NE(waiting, nullptr);
    EXPECT_EQ(message_of(waiting), net.app(GUEST).translations().tr("CONNECTING"));
    // While the guest waits there is nothing to confirm, so Cancel is the only way out.
    EXPECT_FALSE(waiting->ok_button.visible);
    EXPECT_TRUE(waiting->cancel_button.visible);

    ASSERT_TRUE(net.run_until([&] { return shown<Game_creation_menu>(net.app(GUEST)) != nullptr; }));
    App& guest = net.app(GUEST);
    EXPECT_EQ(shown<Game_creation_menu>(guest)->players, Players::NETWORK);
    EXPECT_EQ(net.network(GUEST).status(), Network::Status::CONNECTED);
    EXPECT_EQ(server_setting(guest, "latest_joined_address"), Variant("192.168.1.20"));
    EXPECT_EQ(server_setting(guest, "latest_joined_port"), Variant(27015));
    ConfigFile read;
    read.load(guest.config().data_dir() / Config::CONFIG_FILE_NAME, 0);
    EXPECT_EQ(read.get_value(Play_game_menu::SERVER_SECTION, "latest_joined_address"),
              Variant("192.168.1.20"));
}

TEST_F(Play_game_menu_join, ARefusedJoinTellsTheHostsReasonAndStays) {
    Net_setup setup;
    setup.versions = {"4.0", "5.0"};
    Net_harness net(2, setup);
    ASSERT_EQ(net.host(), Error::OK);
    Play_game_menu& menu = join(net, "127.0.0.1", "27000");
    // Waiting for just any dialog would stop at the waiting one, which is open from the start.
    ASSERT_TRUE(net.run_until([&] { return open_dialog(menu) && !connecting(menu); }));
    const std::string told = message_of(open_dialog(menu));
    // rfind with position 0 matches only at the beginning, so this checks that the message starts
    // with the translated text, filled with an empty reason. It needs the reason to come last in
    // that text.
    EXPECT_EQ(told.rfind(with_reason(net.app(GUEST), "CONNECTION_FAIL", ""), 0), 0u) << told;
    EXPECT_NE(told.find("The host plays version 4 and you play version 5."), std::string::npos) << told;
    EXPECT_EQ(net.network(GUEST).status(), Network::Status::NOT_CONNECTED);
    EXPECT_EQ(shown<Play_game_menu>(net.app(GUEST)), &menu);
    EXPECT_TRUE(server_setting(net.app(GUEST), "latest_joined_address").is_null());
}

TEST_F(Play_game_menu_join, CancellingOnesOwnJoinIsNoFailure) {
    for (const bool by_esc : {false, true}) {
        SCOPED_TRACE(by_esc ? "esc" : "Cancel");
        // Nobody hosts: the join waits until the player gives up.
        Net_harness net(2);
        Play_game_menu& menu = join(net, "127.0.0.1", "27000");
        // Lets the join get under way first, so that a running attempt is cancelled and not one
        // that has yet to begin.
        net.step(5);
        Dialog* waiting = connecting(menu);
        ASSERT_NE(waiting, nullptr);
        net.on(GUEST, [&] {
            if (by_esc)
                net.app(GUEST).input().push_event(Input_event::key(SDLK_ESCAPE));
            else
                waiting->_on_cancel_pressed();
        });
        net.step(2);
        EXPECT_EQ(open_dialog(menu), nullptr) << message_of(open_dialog(menu));
        EXPECT_EQ(net.network(GUEST).status(), Network::Status::NOT_CONNECTED);
        EXPECT_EQ(net.network(GUEST).transport(), nullptr);
        // Long past the time an unanswered join gives up: still nothing to tell.
        net.step(20 * App::PHYSICS_TICKS_PER_SECOND);
        EXPECT_EQ(open_dialog(menu), nullptr) << message_of(open_dialog(menu));
        EXPECT_EQ(shown<Play_game_menu>(net.app(GUEST)), &menu);
    }
}

}  // namespace
