/*
 * Checks how objectives are drawn, paired, marked, worded and scored. The first tests work on lone
 * Objectives values; the fixture then puts four pimlets in a yard, loads their objectives and
 * counters, and lets Objectives::finalize turn them into statuses and a score. That score reaches
 * a pimlet's fun as a timeline event, so the last tests follow such events through a snapshot
 * restore and across a host and a guest on a slow link.
 */
#include "pimlet/objectives.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "network/resync.h"
#include "network/timeline.h"
#include "pimlet/pimlet_status.h"
#include "test_app.h"
#include "yard/yard_fixture.h"
#include "yard/yard_net.h"

namespace {

using Type = Objectives::Type;
using S = Objectives::Status;
using Objective = Objectives::Objective;

const std::vector<std::string> EQUIPMENT{"Swing", "See_saw"};
const std::vector<std::string> TOYS{"Ball", "Yoyo", "Cuddly_toy"};

// Forty draws from the shared generator of a fresh App seeded so.
std::vector<std::vector<Objective>> draws(uint64_t seed) {
    Test_app app;
    app.start();
    // Objectives::init is handed no generator and draws from the app's shared one, so the seed
    // must be set before the first draw.
    app.app().shared_random().seed(seed);
    std::vector<std::vector<Objective>> out;
    // The seed is set once, so the forty draws are successive stretches of one sequence and give
    // the rule checks many combinations to look at.
    for (int i = 0; i < 40; ++i) {
        Objectives one;
        one.init(EQUIPMENT, TOYS);
        out.push_back(one.objectives);
    }
    return out;
}

bool has(const std::vector<std::string>& kinds, const std::string& kind) {
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

TEST(Objectives_test, TheDrawIsAlikeOnTwoAppsWithOneSeedAndKeepsItsRules) {
    const auto first = draws(77);
    EXPECT_EQ(first, draws(77));
    // Another seed has to give another result, or the equality above would also hold for a
    // constant draw.
    EXPECT_NE(first, draws(78));
    for (const std::vector<Objective>& drawn : first) {
        ASSERT_EQ(drawn.size(), Objectives::NB_OBJECTIVES);
        for (size_t i = 0; i < drawn.size(); ++i) {
            const Objective& one = drawn[i];
            if (Objectives::takes_toy(one.type)) {
                EXPECT_TRUE(has(TOYS, one.object)) << one.object;
            } else if (Objectives::takes_equipment(one.type)) {
                EXPECT_TRUE(has(EQUIPMENT, one.object)) << one.object;
            } else {
                EXPECT_TRUE(one.object.empty());
            }
            // Starting at i + 1 visits each pair once: for three objectives, 0-1, 0-2 and 1-2. One
            // order is enough as long as compatible() is symmetric, which the next test checks on
            // its cases.
            for (size_t j = i + 1; j < drawn.size(); ++j)
                EXPECT_TRUE(Objectives::compatible(one, drawn[j]));
        }
    }
}

TEST(Objectives_test, IncompatibleObjectivesAreNeverHeldTogether) {
    struct Case {
        Objective a, b;
        bool compatible;
    };
    // Two objectives of one type clash even with different objects, as KEEP Ball and KEEP Yoyo do.
    // KEEP and NO_KEEP, or PLAY and NO_PLAY, clash over the same object only: KEEP Ball is refused
    // beside NO_KEEP Ball but allowed beside NO_KEEP Yoyo. NO_STEAL carries no object and so
    // clashes with STEAL Ball.
    const Case cases[] = {
        {{Type::NO_SCOLD, ""}, {Type::NO_SCOLD, ""}, false},
        {{Type::KEEP, "Ball"}, {Type::KEEP, "Yoyo"}, false},
        {{Type::SPRINT, ""}, {Type::NO_SPRINT, ""}, false},
        {{Type::NO_STEAL, ""}, {Type::STEAL, "Ball"}, false},
        {{Type::FIRST, ""}, {Type::LAST, ""}, false},
        {{Type::WOBBLO3, ""}, {Type::WOBBLO2, ""}, false},
        {{Type::KEEP, "Ball"}, {Type::NO_KEEP, "Ball"}, false},
        {{Type::NO_KEEP, "Yoyo"}, {Type::END_WITH, "Yoyo"}, false},
        {{Type::STEAL, "Ball"}, {Type::NO_KEEP, "Ball"}, false},
        {{Type::PLAY, "Swing"}, {Type::NO_PLAY, "Swing"}, false},
        {{Type::KEEP, "Ball"}, {Type::NO_KEEP, "Yoyo"}, true},
        {{Type::PLAY, "Swing"}, {Type::NO_PLAY, "See_saw"}, true},
        {{Type::KEEP, "Ball"}, {Type::STEAL, "Ball"}, true},
        {{Type::SPRINT, ""}, {Type::NO_SCOLD, ""}, true},
        {{Type::FIRST, ""}, {Type::WOBBLO2, ""}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(Objectives::type_name(c.a.type)) + " " +
                     std::string(Objectives::type_name(c.b.type)));
        EXPECT_EQ(Objectives::compatible(c.a, c.b), c.compatible);
        // The answer may not depend on which objective is given first.
        EXPECT_EQ(Objectives::compatible(c.b, c.a), c.compatible);
    }
}

TEST(Objectives_test, AMarkGoesToTheFirstObjectiveOfItsTypeAndObject) {
    struct Case {
        const char* what;
        std::vector<Objective> held;
        Type type;
        std::string object;
        bool done;
        std::vector<S> expected;
    };
    // An objective with an object takes only marks for that object, so a Yoyo mark leaves STEAL
    // Ball to do. An objective without one takes a mark whatever object it names: NO_STEAL fails
    // on Yoyo.
    const Case cases[] = {
        {"object matches",
         {{Type::STEAL, "Ball"}, {Type::NO_SCOLD, ""}},
         Type::STEAL,
         "Ball",
         true,
         {S::DONE, S::TODO}},
        {"other object", {{Type::STEAL, "Ball"}}, Type::STEAL, "Yoyo", true, {S::TODO}},
        {"no object on the objective", {{Type::NO_STEAL, ""}}, Type::NO_STEAL, "Yoyo", false, {S::FAILED}},
        {"type held nowhere", {{Type::FIRST, ""}}, Type::LAST, "", true, {S::TODO}},
        {"END_WITH", {{Type::END_WITH, "Yoyo"}}, Type::END_WITH, "Yoyo", true, {S::DONE}},
        {"WOBBLO2", {{Type::LAST, ""}, {Type::WOBBLO2, ""}}, Type::WOBBLO2, "", true, {S::TODO, S::DONE}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Objectives objectives;
        objectives.set_objectives(c.held);
        int signals = 0;
        // Connected after set_objectives, so that only the mark itself is counted.
        objectives.updated.connect_free([&] { ++signals; });
        if (c.done) {
            objectives.mark_as_done(c.type, c.object);
        } else {
            objectives.mark_as_failed(c.type, c.object);
        }
        EXPECT_EQ(objectives.status, c.expected);
        // One signal comes even from a mark that matched nothing, as in "type held nowhere", so a
        // listener can't take it as proof of a change.
        EXPECT_EQ(signals, 1);
    }
    // A later mark overwrites an earlier one.
    Objectives objectives;
    objectives.set_objectives({{Type::FIRST, ""}});
    objectives.mark_as_failed(Type::FIRST);
    objectives.mark_as_done(Type::FIRST);
    EXPECT_EQ(objectives.status, std::vector{S::DONE});
}

TEST(Objectives_test, TextsNameTheObjectWithItsArticle) {
    Test_app app;
    app.start();
    Objectives objectives;
    objectives.set_objectives({{Type::PLAY, "Swing"}, {Type::NO_SCOLD, ""}, {Type::WOBBLO3, ""}});
    EXPECT_EQ(objectives.obj_string(0), "Play the longest on a swing");
    EXPECT_EQ(objectives.obj_string(1), "Never get scolded");
    // Index 3 lies past the three held objectives and gives an empty text instead of an error.
    EXPECT_EQ(objectives.obj_string(3), "");
    objectives.status = {S::DONE, S::FAILED, S::DONE};
    EXPECT_EQ(objectives.nb_to_string(), "2/3");
    // Two done objectives count 100 each; the failed one takes nothing away.
    EXPECT_EQ(objectives.score(), 200);
    objectives.status[1] = S::DONE;
    // The third brings 500 rather than 300, so completing the set pays 200 extra.
    EXPECT_EQ(objectives.score(), 500);
    for (const char* locale : {"en", "fr"}) {
        const Translation_catalogue texts = catalogue_of(locale);
        // Walks the type values from 0 to NB_TYPES - 1, so a type added without a text in either
        // catalogue fails here.
        for (int type = 0; type < Objectives::NB_TYPES; ++type)
            EXPECT_TRUE(texts.has_key("OBJ_" + std::string(Objectives::type_name(static_cast<Type>(type)))))
                << locale << " " << type;
    }
}

// Four pimlets on the host; each case gives them objectives, counters and marks, then judges.
class Objectives_judgement_test : public Yard_fixture {
  protected:
    void SetUp() override {
        Yard_setup setup;
        setup.starts = {{300, 300}, {600, 300}, {900, 300}, {1200, 300}};
        start(setup);
    }
    std::vector<Pimlet*> all() const { return {yard.pimlets.begin(), yard.pimlets.end()}; }
};

TEST_F(Objectives_judgement_test, TheEndJudgementScoresIntoFunOnce) {
    // What one pimlet holds and has done before the judgement, then the statuses and fun expected
    // after it.
    struct Pimlet_case {
        std::vector<Objective> held;
        double sprint = 0;
        Dictionary times;  // kind -> ms
        // Marked as failed before finalize, which must leave them failed while it completes the
        // other NO_ objectives.
        std::vector<Type> failed_before;
        std::vector<S> expected;
        double fun;
    };
    struct Case {
        const char* what;
        std::vector<Pimlet_case> pimlets;
    };
    // Statuses are judged against the whole group. The best sprinter wins, 2.5 against 1.0, but
    // when nobody sprinted each SPRINT holder is done. On the swing 4000 ties with 4000 and both
    // are done, while 3999 fails. FIRST and WOBBLO2 are left to do by this judgement.
    const Case cases[] = {
        {"nobody sprinted: every SPRINT done",
         {{{{Type::SPRINT, ""}, {Type::NO_SCOLD, ""}, {Type::FIRST, ""}},
           0,
           {},
           {},
           {S::DONE, S::DONE, S::TODO},
           200},
          {{{Type::SPRINT, ""}}, 0, {}, {}, {S::DONE}, 100}}},
        {"only the best sprinter",
         {{{{Type::SPRINT, ""}}, 2.5, {}, {}, {S::DONE}, 100},
          {{{Type::SPRINT, ""}}, 1.0, {}, {}, {S::FAILED}, 0}}},
        {"a tie on the swing: both done",
         {{{{Type::PLAY, "Swing"}}, 0, {{"Swing", 4000.0}}, {}, {S::DONE}, 100},
          {{{Type::PLAY, "Swing"}}, 0, {{"Swing", 4000.0}}, {}, {S::DONE}, 100},
          {{{Type::PLAY, "Swing"}}, 0, {{"Swing", 3999.0}}, {}, {S::FAILED}, 0}}},
        {"the ball unused stays to do, used by another fails",
         {{{{Type::KEEP, "Ball"}}, 0, {}, {}, {S::TODO}, 0},
          {{{Type::KEEP, "Yoyo"}}, 0, {}, {}, {S::FAILED}, 0},
          {{}, 0, {{"Yoyo", 10.0}}, {}, {}, 0}}},
        {"the NO_ objectives not failed are done; three done score 500",
         {{{{Type::NO_SCOLD, ""}, {Type::NO_STOLEN, ""}, {Type::NO_PLAY, "Swing"}},
           0,
           {},
           {},
           {S::DONE, S::DONE, S::DONE},
           500},
          {{{Type::NO_SCOLD, ""}, {Type::NO_STEAL, ""}, {Type::WOBBLO2, ""}},
           0,
           {},
           {Type::NO_SCOLD},
           {S::FAILED, S::DONE, S::TODO},
           100}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Goes over all pimlets of the yard, not just those in the case: the others get the empty
        // case, so that nothing left from the previous one sways this judgement.
        for (size_t i = 0; i < yard.pimlets.size(); ++i) {
            Pimlet& pimlet = yard[i];
            const Pimlet_case none{{}, 0, {}, {}, {}, 0};
            const Pimlet_case& own = i < c.pimlets.size() ? c.pimlets[i] : none;
            pimlet.objectives->set_objectives(own.held);
            *pimlet.status = Pimlet_status{};
            // Must follow the assignment above, which would wipe whatever init sets.
            pimlet.status->init(pimlet);
            pimlet.status->time_spent_sprinting = own.sprint;
            for (const auto& [kind, time] : own.times) {
                pimlet.status->add_time_spent(kind.as_text(), time.as_real());
                pimlet.status->objects_used.insert(kind);
            }
            // Marks come after set_objectives, since a mark looks for a held objective of its
            // type.
            for (Type type : own.failed_before)
                pimlet.objectives->mark_as_failed(type);
            // Emptied so that a label found after the judgement can only come from it.
            yard[i].labels.clear();
        }
        // One call takes the whole group, because best, tied and used by another can only be told
        // by comparing pimlets.
        Objectives::finalize(all());
        // The score arrives as an event of the next active frame, without a label.
        for (size_t i = 0; i < c.pimlets.size(); ++i)
            EXPECT_EQ(yard[i].status->fun, 0) << i;
        step_to_active_frame();
        for (size_t i = 0; i < c.pimlets.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(yard[i].objectives->status, c.pimlets[i].expected);
            EXPECT_EQ(yard[i].status->fun, c.pimlets[i].fun);
            EXPECT_TRUE(yard[i].labels.empty());
        }
    }
    EXPECT_TRUE(no_failed_check());
}

TEST_F(Objectives_judgement_test, FunPushedByTheHostComesBackAfterARewind) {
    step_to_active_frame();
    yard[0].push_fun(200);
    yard[1].update_fun_silent(-40);
    // Both changes wait as pending events, while the label of push_fun is already shown.
    ASSERT_EQ(pending().size(), 2u);
    EXPECT_EQ(yard[0].labels, std::vector{200.0});
    step_to_active_frame();
    EXPECT_EQ(yard[0].status->fun, 200);
    EXPECT_EQ(yard[1].status->fun, -40);
    // A re-simulation restores the snapshot taken before the frame's events, then applies them again.
    const Timestamp& frame = *timeline().timestamps().back();
    timeline().restore_snapshot(frame);
    EXPECT_EQ(yard[0].status->fun, 0);
    timeline().apply_events(frame.events);
    // The fun is back at 200 and not at 400, because the restore undid the first application
    // before the second.
    EXPECT_EQ(yard[0].status->fun, 200);
    EXPECT_EQ(yard[1].status->fun, -40);
    // Only the host adds fun: a guest's forged event for its own pimlet never reaches the timeline.
    EXPECT_TRUE(timeline().resync().guest_events(2, yard[0].id, {{yard[0].id, "add_fun", 500}}).empty());
    // Garbage in the event changes nothing.
    apply(0, "add_fun", "lots");
    apply(0, "add_fun", std::numeric_limits<double>::infinity());
    EXPECT_EQ(yard[0].status->fun, 200);
}

TEST(Objectives_network_test, TheHostsClosingFunSurvivesAGuestsRewind) {
    Yard_net yard(2, slow_lossy_link(5, 0));
    ASSERT_TRUE(yard.start());
    // The guest's player keeps turning, so that the host merges inputs from before the bonus after it.
    for (int tick = 0; tick < 60; ++tick) {
        // The keys repeat every four ticks: w down, w up, s down, s up. A key is thus always
        // released before the other one is pressed.
        yard.press(1, Input_event::key(tick % 4 < 2 ? SDLK_w : SDLK_s, tick % 2 == 0));
        // The first index picks the app and the second the pimlet, so this is the guest's pimlet
        // as the host holds it. Tick 30 lies midway, with inputs on both sides of the bonus.
        if (tick == 30) yard.net.on(0, [&] { yard.yards[0][1].push_fun(200); });
        yard.net.step();
    }
    // Three more seconds let late inputs arrive and both sides settle before they are compared.
    yard.net.step(3 * App::PHYSICS_TICKS_PER_SECOND);
    EXPECT_EQ(yard.net.on(0, [&] { return yard.yards[0][1].status->fun; }), 200);
    EXPECT_EQ(yard.net.on(1, [&] { return yard.yards[1][1].status->fun; }), 200);
    // Exactly one label: however often the guest replays the frame, no second one may appear.
    EXPECT_EQ(yard.net.on(1, [&] { return yard.yards[1][1].labels; }), std::vector{200.0});
}

}  // namespace
