/*
 * Checks how a character body turns an angle into one visible view, a mirror flag and a direction.
 * The fixture starts the app, gives the body five child nodes named after the views, and then
 * calls init, which leaves one of them showing. The tests turn the body through
 * update_position_from_angle or update_position and read the outcome both from the body and from
 * the nodes themselves. The current view name comes from the body's updown and leftright state, so
 * it can be asked for even when no such node exists.
 */
#include <gtest/gtest.h>

#include <numbers>
#include <string>
#include <vector>

#include "engine/core/variant.h"
#include "engine/scene/node2d.h"
#include "test_app.h"
#include "utils/character_body.h"
#include "utils/utils.h"

namespace {

using std::numbers::pi;

// Five drawings cover eight directions: left, down-left and up-left reuse the S, DS and US views
// mirrored, so there are no names of their own for the left side.
const std::vector<std::string> VIEWS = {"Skin_D", "Skin_U", "Skin_S", "Skin_DS", "Skin_US"};

class Character_body_test : public testing::Test {
  protected:
    Character_body_test() : test_app(development()) {}
    static App_setup development() {
        App_setup setup;
        setup.release = false;
        return setup;
    }
    void SetUp() override {
        test_app.start();
        // The children must exist before init runs, because init picks the one to show among them
        // and hides the rest.
        for (const std::string& view : VIEWS)
            body.emplace_child<Node2D>(view);  // all visible, as a scene leaves them
        body.init();
    }
    // Dereferences the lookup directly, so the name must be one of the children added in SetUp.
    Node2D& view(const std::string& name) { return *body.get_node_as<Node2D>(name); }
    std::vector<std::string> visible_views() {
        std::vector<std::string> out;
        // Walks VIEWS in its fixed order, so a result with one name proves both that this view
        // shows and that the other four are hidden.
        for (const std::string& name : VIEWS)
            if (view(name).visible) out.push_back(name);
        return out;
    }

    // Declared before the body, so the app is built first and destroyed last, and outlives the
    // nodes under test.
    Test_app test_app;
    Character_body body{"Body"};
};

TEST_F(Character_body_test, InitShowsTheDownRightViewAlone) {
    EXPECT_EQ(body.updown, "D");
    EXPECT_EQ(body.leftright, "R");
    EXPECT_EQ(body.current_skin(), "Skin_DS");
    EXPECT_EQ(visible_views(), std::vector<std::string>{"Skin_DS"});
    EXPECT_FALSE(Utils::is_mirrored(view("Skin_DS")));

    // Turning left mirrors Skin_S, so the second init has to undo a changed view, a changed side
    // and a mirror rather than confirm a fresh state.
    body.update_position_from_angle(pi);
    body.init();
    EXPECT_EQ(visible_views(), std::vector<std::string>{"Skin_DS"});
    EXPECT_FALSE(Utils::is_mirrored(view("Skin_DS")));
}

// Angles grow from right through down, left and up, as in a space where y points down. Sectors are
// pi/4 wide but share their edges unevenly: right and left own both edges, straight down and up
// own neither, and the diagonals take the edge towards the vertical. So pi/8 is still right, 3pi/8
// is still down-right, and 5pi/8 is already down-left.
TEST_F(Character_body_test, AnglesPickOneOfEightSectorsWithTheSideWinningOnBoundaries) {
    struct Row {
        const char* what;
        double angle;
        std::string skin;
        bool mirrored;
        Array direction;
    };
    // Far larger than the rounding error of a double at these angles, yet tiny beside a sector, so
    // a nudged angle lands surely on the intended side of its boundary.
    const double e = 1e-9;
    const std::vector<Row> rows = {
        {"right", 0, "Skin_S", false, {"", "R"}},
        {"pi/8 is right", pi / 8, "Skin_S", false, {"", "R"}},
        {"past pi/8", pi / 8 + e, "Skin_DS", false, {"D", "R"}},
        {"down-right", pi / 4, "Skin_DS", false, {"D", "R"}},
        {"3pi/8 is down-right", 3 * pi / 8, "Skin_DS", false, {"D", "R"}},
        {"past 3pi/8", 3 * pi / 8 + e, "Skin_D", false, {"D", ""}},
        {"down", pi / 2, "Skin_D", false, {"D", ""}},
        {"before 5pi/8", 5 * pi / 8 - e, "Skin_D", false, {"D", ""}},
        {"5pi/8 is down-left", 5 * pi / 8, "Skin_DS", true, {"D", "L"}},
        {"down-left", 3 * pi / 4, "Skin_DS", true, {"D", "L"}},
        {"before 7pi/8", 7 * pi / 8 - e, "Skin_DS", true, {"D", "L"}},
        {"7pi/8 is left", 7 * pi / 8, "Skin_S", true, {"", "L"}},
        {"left", pi, "Skin_S", true, {"", "L"}},
        {"9pi/8 is left", 9 * pi / 8, "Skin_S", true, {"", "L"}},
        {"past 9pi/8", 9 * pi / 8 + e, "Skin_US", true, {"U", "L"}},
        {"up-left", 5 * pi / 4, "Skin_US", true, {"U", "L"}},
        {"11pi/8 is up-left", 11 * pi / 8, "Skin_US", true, {"U", "L"}},
        {"past 11pi/8", 11 * pi / 8 + e, "Skin_U", false, {"U", ""}},
        {"up", 3 * pi / 2, "Skin_U", false, {"U", ""}},
        {"before 13pi/8", 13 * pi / 8 - e, "Skin_U", false, {"U", ""}},
        {"13pi/8 is up-right", 13 * pi / 8, "Skin_US", false, {"U", "R"}},
        {"up-right", 7 * pi / 4, "Skin_US", false, {"U", "R"}},
        {"before 15pi/8", 15 * pi / 8 - e, "Skin_US", false, {"U", "R"}},
        {"15pi/8 is right", 15 * pi / 8, "Skin_S", false, {"", "R"}},
        {"a full turn", 2 * pi, "Skin_S", false, {"", "R"}},
        {"negative: up", -pi / 2, "Skin_U", false, {"U", ""}},
        {"beyond a turn: down", 5 * pi / 2, "Skin_D", false, {"D", ""}},
        {"far negative: down-left", 3 * pi / 4 - 4 * pi, "Skin_DS", true, {"D", "L"}},
    };
    // One body runs through all the rows, so each row also tests the change from the row before:
    // the old view must be hidden and an earlier mirror must not linger. The last rows leave the
    // range 0 to 2pi; 3pi/4 - 4pi must act like 3pi/4.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        body.update_position_from_angle(row.angle);
        EXPECT_EQ(body.current_skin(), row.skin);
        EXPECT_EQ(visible_views(), std::vector<std::string>{row.skin});
        EXPECT_EQ(Utils::is_mirrored(view(row.skin)), row.mirrored);
        EXPECT_EQ(body.current_direction(), row.direction);
    }
    // The direction was asked for once per row, and none of those lookups may have halted.
    EXPECT_TRUE(test_app.halts().empty());
}

TEST_F(Character_body_test, TurningRightToLeftInTheSideViewOnlyMirrors) {
    body.update_position_from_angle(0);
    // A mark that a hide and a show would wipe out.
    view("Skin_S").visible = false;
    // Pi picks Skin_S again, with only the side changed. The node was hidden by hand above, so it
    // stays hidden unless the body needlessly re-shows it.
    body.update_position_from_angle(pi);
    EXPECT_FALSE(view("Skin_S").visible) << "the view was hidden and shown again";
    EXPECT_TRUE(Utils::is_mirrored(view("Skin_S")));
    EXPECT_EQ(body.leftright, "L");
    body.update_position_from_angle(0);
    EXPECT_FALSE(Utils::is_mirrored(view("Skin_S")));
    // Forcing shows it again.
    body.update_position("", "R", true);
    EXPECT_TRUE(view("Skin_S").visible);
}

TEST_F(Character_body_test, AnUnknownViewNameGivesNoDirection) {
    // Writing the field directly skips the view update. With leftright still R from init, the name
    // becomes Skin_XS, which matches no known direction, and the lookup reports one halt carrying
    // that name.
    body.updown = "X";
    EXPECT_EQ(body.current_direction(), (Array{"", ""}));
    ASSERT_EQ(test_app.halts().size(), 1u);
    EXPECT_NE(test_app.halts()[0].find("Skin_XS"), std::string::npos);
}

TEST_F(Character_body_test, MissingViewsAreSkipped) {
    // This body gets no children, so init and the turn find no node to show, hide or mirror. The
    // name and the direction still follow the angle.
    Character_body bare("Bare");
    bare.init();
    bare.update_position_from_angle(pi);
    EXPECT_EQ(bare.current_skin(), "Skin_S");
    EXPECT_EQ(bare.current_direction(), (Array{"", "L"}));
}

}  // namespace
