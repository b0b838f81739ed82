#include <gtest/gtest.h>

#include <memory>

#include "engine/ui/list_controls.h"
#include "games/default/default_game_options.h"
#include "games/team/team_game.h"
#include "games/team/team_game_options.h"
#include "test_app.h"
#include "utils/config.h"
#include "utils/load.h"

namespace {

template <typename Panel>
std::unique_ptr<Panel> make_panel(const std::string& mode) {
    std::unique_ptr<Node> built = load().instance(Config::mode_options_path(mode));
    auto* panel = dynamic_cast<Panel*>(built.get());
    if (!panel) return nullptr;
    built.release();
    return std::unique_ptr<Panel>(panel);
}

Dictionary saved(const Variant& first, const Variant& second) {
    Dictionary out;
    out.set(Variant("wanna_be"), first);
    out.set(Variant("wanna_be_2"), second);
    return out;
}

}  // namespace

TEST(Mode_options, RecessPanelAnswersEmpty) {
    Test_app test;
    test.start();
    auto panel = make_panel<Default_game_options>("default");
    ASSERT_NE(panel, nullptr);
    panel->init(nullptr, saved(Variant(2), Variant(1)));
    EXPECT_EQ(panel->icon_rect(), Default_game_options::ICON_RECT);
    EXPECT_TRUE(panel->save_values().empty());
    EXPECT_TRUE(panel->values().empty());
    EXPECT_TRUE(panel->values_player2().empty());
    for (const char* row : Default_game_options::ROWS)
        EXPECT_NE(panel->get_node(row), nullptr) << row;
}

TEST(Mode_options, TeamPanelRestoresWhatItSaved) {
    Test_app test;
    test.start();
    struct Case {
        Dictionary given;
        int first, second;
    };
    const Case cases[] = {
        {saved(Variant(1), Variant(2)), 1, 2},
        {{}, 0, 0},
        // Whatever config.cfg holds: anything else is random.
        {saved(Variant(3), Variant(-1)), 0, 0},
        {saved(Variant("2"), Variant(1.0)), 0, 0},
    };
    for (const Case& c : cases) {
        auto panel = make_panel<Team_game_options>("team");
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->icon_rect(), Team_game_options::ICON_RECT);
        panel->init(nullptr, c.given);
        panel->enter_tree();
        ASSERT_NE(panel->wanna_be, nullptr);
        EXPECT_EQ(panel->wanna_be->get_selected(), c.first);
        // Solo: no second selector, player 2 keeps the saved choice.
        EXPECT_EQ(panel->wanna_be_2, nullptr);
        EXPECT_EQ(panel->values().get(Variant("wanna_be")), Variant(c.first));
        EXPECT_EQ(panel->values_player2().get(Variant("wanna_be")), Variant(c.second));

        auto again = make_panel<Team_game_options>("team");
        again->init(nullptr, panel->save_values());
        again->enter_tree();
        EXPECT_EQ(again->save_values(), panel->save_values());
    }
    auto panel = make_panel<Team_game_options>("team");
    panel->init(nullptr, {});
    panel->enter_tree();
    panel->wanna_be->select(Team_game::WISH_BLUE);
    EXPECT_EQ(panel->save_values(), saved(Variant(2), Variant(0)));
}
