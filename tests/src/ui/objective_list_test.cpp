/*
 * Checks what an Objective_list shows and says in its two set-ups, in play and on a scoreboard.
 * SetUp gives every test a fresh list and three objectives, held in one shared Objectives object
 * that the test changes and the list reads. The list has a fourth row, OBJ_FUN, that isn't among
 * the objectives set.
 */
#include "ui/objective_list.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/scene/scene_tree.h"
#include "engine/scene/sprite2d.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "pimlet/objectives.h"
#include "ui/ui_fixture.h"

namespace {

using Type = Objectives::Type;

class Objective_list_test : public Ui_test {
  protected:
    void SetUp() override {
        start();
        objectives = std::make_shared<Objectives>();
        objectives->set_objectives({{Type::STEAL, "Yoyo"}, {Type::NO_SPRINT, ""}, {Type::WOBBLO2, ""}});
        list = &add_screen().emplace_child<Objective_list>();
    }
    std::vector<bool> ticks() const {
        return {list->ticked(0), list->ticked(1), list->ticked(2), list->ticked(3)};
    }
    std::shared_ptr<Objectives> objectives;
    Objective_list* list = nullptr;
};

// The list is set up once and never told of the later changes, so each tick has to follow the
// shared objectives by itself.
TEST_F(Objective_list_test, InPlayTheListTicksAsObjectivesAreMet) {
    list->init_in_game(objectives);
    EXPECT_EQ(list->row(0).label->text, objectives->obj_string(0));
    EXPECT_EQ(list->row(3).label->text, tr("OBJ_FUN"));
    EXPECT_EQ(list->row(3).check, nullptr);
    EXPECT_EQ(list->ok_button(), nullptr);
    for (size_t i = 0; i < Objective_list::NB_ROWS; ++i)
        EXPECT_EQ(list->row(i).bonus, nullptr);
    EXPECT_EQ(ticks(), (std::vector<bool>{false, false, false, false}));
    EXPECT_LT(list->size.y, 400);  // down to its rows

    objectives->mark_as_done(Type::WOBBLO2);
    EXPECT_EQ(ticks(), (std::vector<bool>{false, false, true, false}));
    // A failure after success must take the tick back, so ticks aren't final while playing.
    objectives->mark_as_failed(Type::WOBBLO2);
    EXPECT_EQ(ticks(), (std::vector<bool>{false, false, false, false}));
}

TEST_F(Objective_list_test, OnAScoreboardDoneRowsShowTheirBonus) {
    struct Case {
        std::vector<Type> done;
        std::vector<bool> ticks;
    };
    // The fourth tick is expected only in the case where all three objectives are done; STEAL
    // alone gives {true, false, false, false}.
    for (const Case& c : {Case{{Type::STEAL}, {true, false, false, false}},
                          Case{{Type::STEAL, Type::NO_SPRINT, Type::WOBBLO2}, {true, true, true, true}},
                          Case{{}, {false, false, false, false}}}) {
        // Setting the same objectives again drops the marks of the case before. Without it the
        // last case, with nothing done, would still find the four ticks of the second.
        objectives->set_objectives(objectives->objectives);
        for (Type type : c.done)
            objectives->mark_as_done(type, type == Type::STEAL ? "Yoyo" : "");
        list->init_scoreboard(objectives);
        EXPECT_EQ(ticks(), c.ticks);
        for (size_t i = 0; i < Objective_list::NB_ROWS; ++i)
            EXPECT_EQ(list->row(i).bonus->visible, c.ticks[i]) << i;
    }
    EXPECT_EQ(list->row(3).bonus->text, "+500");
}

TEST_F(Objective_list_test, OkAndEscapeSayDone) {
    list->init_scoreboard(objectives);
    int done = 0;
    list->done.connect(*list, [&done] { ++done; });
    ASSERT_NE(list->ok_button(), nullptr);
    click(*list->ok_button());
    EXPECT_EQ(done, 1);
    press_key(SDLK_ESCAPE);
    // The count going from 1 to 2 shows that each input says done exactly once, and that the list
    // still answers after OK.
    EXPECT_EQ(done, 2);
}

}  // namespace
