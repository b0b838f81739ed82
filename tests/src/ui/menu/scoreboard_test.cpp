/*
 * Opens the results screen with made-up rankings and checks what it shows, what it adds to the
 * player's record and where it leads. The fixture tests start an offline app, set up rows, record
 * and platform, and then call open; that order matters because achievements are awarded while the
 * board opens. Time is then stepped by hand, since the achievements popup and the closing of the
 * objective list wait for a delay. The last test connects two apps instead and lets the host
 * leave.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>

#include "engine/scene/drawables2d.h"
#include "engine/ui/button.h"
#include "engine/ui/containers.h"
#include "engine/ui/label.h"
#include "engine/ui/popup.h"
#include "network/net_harness.h"
#include "platform/platform.h"
#include "ui/dialog.h"
#include "ui/menu/achievements.h"
#include "ui/menu/main_menu.h"
#include "ui/menu/objective_popup.h"
#include "ui/menu/results_table.h"
#include "ui/menu/scoreboard_fixture.h"
#include "ui/objective_list.h"
#include "utils/config.h"
#include "wobbloid/wobbloid.h"

namespace {

// Gives one string per Label, Button or other Control child, in child order. A control without a
// label yields an empty string instead of being left out, which keeps later cells at their index:
// Bob's missing title is the "" in his row.
std::vector<std::string> texts_of(const Control& parent) {
    std::vector<std::string> out;
    for (const auto& child : parent.children()) {
        if (const auto* label = dynamic_cast<const Label*>(child.get())) {
            out.push_back(label->text);
        } else if (const auto* button = dynamic_cast<const Button*>(child.get())) {
            out.push_back(button->text);
        } else if (const auto* line = dynamic_cast<const Control*>(child.get())) {
            // A name's line holds its label; a title cell its icon and label.
            std::string joined;
            for (const auto& inner : line->children()) {
                if (const auto* label = dynamic_cast<const Label*>(inner.get())) joined += label->text;
            }
            out.push_back(joined);
        }
    }
    return out;
}

// The grid's cells of one row (0 the first pimlet), left to right.
std::vector<std::string> row_of(const GridContainer& grid, size_t row) {
    // The first entries are the headings, hence the +1: with 11 columns, row 1 spans indexes 22 to
    // 32. The caller must ask for a row that exists.
    const std::vector<std::string> all = texts_of(grid);
    const size_t width = static_cast<size_t>(grid.columns);
    return {all.begin() + static_cast<std::ptrdiff_t>((row + 1) * width),
            all.begin() + static_cast<std::ptrdiff_t>((row + 2) * width)};
}

// Returns an empty string for a place without a figure and for a figure without a name, so a
// failed comparison prints text instead of reading through null. The label sits directly under
// Container or one level deeper, under Highlight.
std::string podium_name(const Scoreboard& board, size_t place) {
    const Pimlet* figure = board.podium_pimlet(place);
    if (!figure) return {};
    const auto* label = figure->get_node_as<Label>("Container/Name");
    if (!label) label = figure->get_node_as<Label>("Container/Highlight/Name");
    return label ? label->text : std::string();
}

// What a store platform does differently: it reports, and shows its own notifications.
class Store_stand_in : public Platform {
  public:
    int reports = 0;
    std::string id() const override { return "store"; }
    Task<> store_stats() override {
        ++reports;
        co_return;
    }
};

}  // namespace

TEST_F(Scoreboard_test, PodiumAndTableKeepTheHostsOrderThroughTies) {
    start_offline();
    // Ann and Bob tie at 120.4, Cid and Dot at 80, so only the order of this list can decide their
    // places.
    std::vector<Ranked> rows = {
        {"Ann", 120.4, 1, Titles::NICE, 2},
        {"Bob", 120.4, -1, Titles::NONE, 0, -1,
         [](Pimlet_status& s) {
             // These counters fill Bob's row below: two distinct ids become 2/3, one object 1/6,
             // and 90.5 rounds to 91. time_spent_using_object is divided by 1000 and rounded, so
             // 1400 shows as 1 and Cid's 1500 as 2.
             s.slaps_given = 4;
             s.slaps_received = 1;
             s.pimlets_slapped.insert(Variant(101));
             s.pimlets_slapped.insert(Variant(102));
             s.scold_received = 2;
             s.objects_used.insert(Variant("swing"));
             s.time_spent_sprinting = 90.5;
             s.time_spent_using_object = 1400;
             s.time_spent_close_to_teacher = 3.2;
         }},
        {"Cid", 80, -1, Titles::BULLY, 3, -1, [](Pimlet_status& s) { s.time_spent_using_object = 1500; }},
        {"Dot", 80},
    };
    Scoreboard& board = open(rows);
    EXPECT_EQ(podium_name(board, 0), "Ann (120)");
    EXPECT_EQ(podium_name(board, 1), "Bob (120)");
    EXPECT_EQ(podium_name(board, 2), "Cid (80)");
    EXPECT_TRUE(board.podium_pimlet(0)->visible);
    // The figure's own name label stays empty, because the name is already shown in Container.
    EXPECT_EQ(board.podium_pimlet(0)->name_label().text, "");
    // A title goes under its place's name; none under Bob's.
    EXPECT_EQ(texts_of(*board.podium_pimlet(2)->get_node_as<Control>("Container")).back(), "Bully");
    EXPECT_EQ(board.podium_pimlet(1)->get_node_as<Control>("Container")->child_count(), 1u);

    std::vector<std::string> names = texts_of(*board.names());
    names.erase(names.begin());
    EXPECT_EQ(names, (std::vector<std::string>{"1. Ann", "2. Bob", "3. Cid", "4. Dot"}));
    const GridContainer& grid = *board.grid();
    ASSERT_EQ(grid.columns, 11);
    // One heading row and four pimlets make 5 rows of 11. Asserted, because row_of would run past
    // the end of a smaller grid.
    ASSERT_EQ(grid.child_count(), 11u * 5);
    EXPECT_EQ(texts_of(grid).front(), " Fun ");
    EXPECT_EQ(row_of(grid, 0)[1], "Nice kid");
    EXPECT_EQ(row_of(grid, 0)[2], "2/3");
    EXPECT_EQ(row_of(grid, 1),
              (std::vector<std::string>{"120", "", "0/3", "4", "1", "2/3", "2", "1/6", "91", "1", "3"}));
    EXPECT_EQ(row_of(grid, 2)[9], "2");
    // Players' names are marked.
    const auto* first_line = dynamic_cast<const Panel*>(board.names()->child(1));
    const auto* second_line = dynamic_cast<const Panel*>(board.names()->child(2));
    ASSERT_TRUE(first_line && second_line);
    EXPECT_TRUE(first_line->get_theme_stylebox("panel")->draw_center);
    EXPECT_FALSE(second_line->get_theme_stylebox("panel")->draw_center);
}

// One finished game and what it should add to the record. place counts from 0, so 2 is the last
// podium place, and 3 objectives done earn CHECK. new_ach is compared as a vector, so its order
// counts too.
struct Record_case {
    // Becomes part of the test's name, so it must be unique here and made of letters, digits and
    // underscores.
    std::string what;
    size_t place;
    Titles::Type title;
    size_t done;
    bool local_test;
    int cards_owned;
    bool every_other_mode;  // all but "default" played before
    std::vector<std::string> earned_before;
    std::vector<std::string> new_ach;
};

class Scoreboard_record : public Scoreboard_test, public testing::WithParamInterface<Record_case> {};

TEST_P(Scoreboard_record, AfterOneGame) {
    const Record_case& c = GetParam();
    start_offline();
    debug().local_test = c.local_test;
    // Cards entered with the value false still count as owned: numbers 1 to 52 earn WOBBLOLORD.
    for (int number = 1; number <= c.cards_owned; ++number)
        wobbloid().owned[number] = false;
    if (c.every_other_mode) {
        for (const std::string_view mode : Config::GAME_MODES)
            titles().save.add_mode_played(mode);
    }
    titles().save.add_mode_played("default");
    // Must come before the board opens: a name already held, such as BULLY in title_earned_before,
    // is not listed as new.
    for (const std::string& name : c.earned_before)
        titles().save.earn(name);
    std::vector<Ranked> rows = bots(8);
    // Ann takes over the fun of the bot at this place, which keeps the ranking in order. The old
    // value is read while the new row is built, before the assignment replaces it.
    rows[c.place] = {"Ann", rows[c.place].fun, 1, c.title, c.done, -1, [](Pimlet_status& s) {
                         s.slaps_given = 3;
                         s.slaps_received = 2;
                         s.scold_received = 1;
                     }};
    Scoreboard& board = open(rows);
    EXPECT_EQ(board.achievements.new_ach, c.new_ach);
    const Progress_record& record = titles().save;
    // A local test leaves the counters and the total at zero, yet the names in new_ach are still
    // expected in the record, so CHECK is held there too.
    const bool kept = !c.local_test;
    EXPECT_EQ(record.games_completed, kept ? 1 : 0);
    EXPECT_EQ(record.slaps_given, kept ? 3 : 0);
    EXPECT_EQ(record.slaps_received, kept ? 2 : 0);
    EXPECT_EQ(record.scolds_received, kept ? 1 : 0);
    EXPECT_DOUBLE_EQ(record.total_fun, kept ? rows[c.place].fun : 0);
    for (const std::string& name : c.new_ach)
        EXPECT_TRUE(record.achievements.has(Variant(name))) << name;
    // The player's objectives open at once, for its own row.
    EXPECT_TRUE(board.objective_popup.is_open());
    EXPECT_EQ(board.objective_popup.list.objectives, board.objectives[c.place]);
    // Written to the save file on disk.
    ASSERT_TRUE(config().savegame.has_section_key("Progress", "value"));
    EXPECT_TRUE(std::filesystem::exists(test->data_dir() / Config::SAVE_FILE_NAME));
}

// The places keep the causes apart: index 0 earns FIRST and PODIUM, 2 earns PODIUM, and 4 to 6 lie
// off the podium, so what those cases list comes from cards or modes.
INSTANTIATE_TEST_SUITE_P(
    Scoreboard_test, Scoreboard_record,
    testing::Values(
        Record_case{"first", 0, Titles::NICE, 3, false, 0, false, {}, {"FIRST", "PODIUM", "NICE", "CHECK"}},
        Record_case{"third", 2, Titles::NONE, 1, false, 0, false, {}, {"PODIUM"}},
        Record_case{"title_earned_before", 5, Titles::BULLY, 0, false, 0, false, {"BULLY"}, {}},
        Record_case{"cards_and_every_mode",
                    6,
                    Titles::NONE,
                    0,
                    false,
                    20,
                    true,
                    {"WOBBLONOOB"},
                    {"WOBBLOFAN", "JACK_OF_ALL_TRADES"}},
        Record_case{
            "all_cards", 4, Titles::NONE, 0, false, 52, false, {}, {"WOBBLONOOB", "WOBBLOFAN", "WOBBLOLORD"}},
        Record_case{"local_test_keeps_check_only", 0, Titles::NICE, 3, true, 0, false, {}, {"CHECK"}}),
    [](const testing::TestParamInfo<Record_case>& info) { return info.param.what; });

TEST_F(Scoreboard_test, PopupShowsTheNewNamesOnTheDefaultPlatformOnly) {
    start_offline();
    std::vector<Ranked> rows = bots(5);
    rows[0] = {"Ann", 100, 1, Titles::SNIPER, 0};
    Scoreboard& board = open(rows);
    const Achievements& popup = board.achievements;
    ASSERT_EQ(popup.new_ach, (std::vector<std::string>{"FIRST", "PODIUM", "SNIPER"}));
    // Brackets the delay: the popup is still hidden at 1.2 seconds and visible at 1.4.
    step_seconds(1.2);
    EXPECT_FALSE(popup.background.visible);
    step_seconds(0.2);
    EXPECT_TRUE(popup.background.visible);
    EXPECT_EQ(popup.items.child_count(), 3u);
    EXPECT_EQ(popup.heading.text, "New achievements!");
    // The card grows to the left, its right edge where it was.
    EXPECT_DOUBLE_EQ(popup.background.size.x, 3 * Achievements::ITEM_WIDTH);
    // With three items the left edge therefore lies at minus two item widths.
    EXPECT_DOUBLE_EQ(popup.background.position.x + popup.background.size.x, Achievements::ITEM_WIDTH);
}

TEST_F(Scoreboard_test, StorePlatformIsToldButNoPopupShows) {
    start_offline();
    auto& store = config().emplace_child<Store_stand_in>();
    Platform* plain = config().platform;
    config().platform = &store;
    std::vector<Ranked> rows = bots(5);
    rows[1] = {"Ann", 96, 1, Titles::NONE, 0};
    Scoreboard& board = open(rows);
    // Longer than the popup takes on the default platform, so its absence is not a matter of
    // waiting.
    step_seconds(2);
    EXPECT_EQ(board.achievements.new_ach, (std::vector<std::string>{"PODIUM"}));
    EXPECT_TRUE(titles().save.achievements.has(Variant("PODIUM")));
    EXPECT_FALSE(board.achievements.background.visible);
    EXPECT_EQ(store.reports, 1);
    // The checks above are EXPECTs, so a failed one does not leave the test before the default
    // platform is put back.
    config().platform = plain;
}

TEST_F(Scoreboard_test, ObjectiveListClosesOnlyOnceThePopupHasShown) {
    start_offline();
    std::vector<Ranked> rows = bots(4);
    rows[3] = {"Ann", 10, 1, Titles::NONE, 1};
    Scoreboard& board = open(rows);
    ASSERT_TRUE(board.objective_popup.is_open());
    // Escape is ignored at 1 second, while the set-up still runs, and closes the list at 1.5, when
    // it is done.
    step_seconds(1);
    press_key(SDLK_ESCAPE);
    EXPECT_TRUE(board.objective_popup.is_open());
    step_seconds(0.5);
    ASSERT_TRUE(board.set_up_done());
    press_key(SDLK_ESCAPE);
    EXPECT_FALSE(board.objective_popup.is_open());
    EXPECT_TRUE(board.ok.has_focus());
    // A row's button shows that row's objectives and takes the focus back.
    auto* second = dynamic_cast<Button*>(board.grid()->child(11 * 2 + 2));
    ASSERT_NE(second, nullptr);
    second->pressed.emit();
    EXPECT_TRUE(board.objective_popup.is_open());
    EXPECT_EQ(board.objective_popup.list.objectives, board.objectives[1]);
    board.objective_popup.list.ok_button()->pressed.emit();
    EXPECT_FALSE(board.objective_popup.is_open());
    EXPECT_TRUE(second->has_focus());
}

TEST_F(Scoreboard_test, OkAfterAnOfflineGameLeadsToTheMainMenu) {
    start_offline();
    Scoreboard& board = open(bots(3));
    step_seconds(1.5);
    board.ok.pressed.emit();
    step();
    EXPECT_NE(current<Main_menu>(), nullptr);
    EXPECT_EQ(network().transport(), nullptr);
}

// A guest whose host leaves while the results show is told so, then led back to the main menu.
TEST(Scoreboard_guest, LearnsThatTheHostIsGone) {
    // App 0 is the host and app 1 the guest. Code passed to on runs for the app of that number, so
    // network() and load() inside it mean that app's own.
    Net_harness net(2);
    ASSERT_TRUE(net.connect_all());
    Scoreboard* board = net.on(1, [&] {
        debug().local_test = false;
        Screen& from = net.app(1).tree().root().emplace_child<Screen>("Game");
        auto* opened = dynamic_cast<Scoreboard*>(load().switch_scene(from, Scoreboard::SCENE));
        if (opened) opened->init(Scoreboard_test::make_ranking(Scoreboard_test::bots(3)), {}, 6);
        return opened;
    });
    ASSERT_NE(board, nullptr);
    net.step(App::PHYSICS_TICKS_PER_SECOND);
    net.on(0, [&] { network().close_connection(); });
    Dialog* told = nullptr;
    // The guest may notice the loss some steps later, so the board's children are searched until a
    // Dialog turns up.
    ASSERT_TRUE(net.run_until([&] {
        for (const auto& child : board->children()) {
            if (auto* dialog = dynamic_cast<Dialog*>(child.get())) told = dialog;
        }
        return told != nullptr;
    }));
    const auto* message = told->content.get_node_as<Label>("Message");
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->text, net.on(1, [] { return tr("CONNECTION_LOST"); }));
    EXPECT_EQ(net.network(1).status(), Network::Status::NOT_CONNECTED);
    net.on(1, [&] { told->ok_button.pressed.emit(); });
    net.step(2);
    const bool on_menu = net.on(1, [&] {
        for (const auto& child : net.app(1).tree().root().children()) {
            // A menu already queued for deletion is on its way out and does not count as reached.
            if (dynamic_cast<Main_menu*>(child.get()) && !child->is_queued_for_deletion()) return true;
        }
        return false;
    });
    EXPECT_TRUE(on_menu);
}
