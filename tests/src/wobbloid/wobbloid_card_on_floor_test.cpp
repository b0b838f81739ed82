/*
 * Drives floor cards through their statuses, from a touch to the effects of a pick, on one machine
 * and then on two joined by a lossy link. A touch ends in request_card, which only pushes an
 * event; the timeline later hands that event to pick_card, and card_pick::apply changes the card
 * and its picker. Snapshots carry the cards' positions and statuses by a second path, so a pick
 * may arrive either way, or by both. The tests therefore count outcomes and effects, to show that
 * a repeated event or snapshot gives nothing twice.
 */
#include "wobbloid/wobbloid_card_on_floor.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <array>
#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "app.h"
#include "network/network.h"
#include "network/resync.h"
#include "network/synced_object.h"
#include "network/timeline.h"
#include "network/timeline_object.h"
#include "pimlet/objectives.h"
#include "utils/load.h"
#include "wobbloid/card_pick.h"
#include "yard/yard_fixture.h"
#include "yard/yard_net.h"

namespace {

using Card_status = Wobbloid_card_on_floor::Status;
using Outcome = card_pick::Outcome;

// The part of a mode that holds floor cards: it gives a touched card at once, applies the picks and
// keeps the cards in its snapshot, moving them forward only.
class Card_table : public Node, public Synced_object, public Timeline_object, public Card_game {
  public:
    Card_table() : Node("Card_table") {}

    // Card numbers start at 1 and the list at 0, so number 49 takes list[48]; number 0 keeps the
    // entry the scene came with. The pointers in cards refer to children of this node and do not
    // own them.
    Wobbloid_card_on_floor& add_card(Vector2 at, int number = 0) {
        Result<Loaded_scene> scene = load().scene(Wobbloid_card_on_floor::SCENE);
        auto& card = static_cast<Wobbloid_card_on_floor&>(add_child(scene.value().instantiate()));
        if (number > 0) card.wobbloid = wobbloid().list[static_cast<size_t>(number - 1)];
        card.game = this;
        // Read before push_back, so idx is the card's place in cards: the third card gets 2.
        // Events name a card by this index alone, so cards must not be reordered or removed from
        // the vector.
        card.idx = static_cast<int>(cards.size());
        card.position = at;
        cards.push_back(&card);
        return card;
    }

    std::string full_id() const override { return "Card_table[" + std::to_string(id) + "]"; }
    // Leaves the card as it is: the status changes when the timeline applies the event. The list
    // of requests lets a test see who asked, apart from what came of it.
    void request_card(Pimlet& pimlet, int idx) override {
        requests.push_back({pimlet.id, idx});
        timeline().push_event(id, card_pick::EVENT, card_pick::argument(pimlet.id, idx), true);
    }
    // Static because the caller gets a reference, which must outlive the call. It ties the pick
    // event to pick_card.
    const Event_table& event_methods() const override {
        static const Event_table table = {event_method(card_pick::EVENT, &Card_table::pick_card)};
        return table;
    }
    // The map makes a missing entry 0, so an outcome that never came up can be read and compared
    // like the others.
    void pick_card(const Variant& argument) { ++outcomes[card_pick::apply(cards, argument)]; }
    // Entries carry no index: the place in the array says which card is meant. Machines that
    // exchange snapshots must therefore add their cards in the same order.
    Array save_snapshot() override {
        Array out;
        for (const Wobbloid_card_on_floor* card : cards)
            out.push_back(card->snapshot());
        return out;
    }
    // Stops at the shorter of the two lists. With three cards and two entries the third card keeps
    // its state, and surplus entries are dropped.
    void restore_snapshot(const Array& snapshot) override {
        for (size_t i = 0; i < cards.size() && i < snapshot.size(); ++i)
            cards[i]->restore_snapshot(snapshot[i]);
    }

    std::vector<Wobbloid_card_on_floor*> cards;
    std::vector<card_pick::Pick> requests;
    std::map<Outcome, int> outcomes;
};

bool touchable(const Wobbloid_card_on_floor& card) {
    return !card.is_shape_disabled(0);
}

// Pimlet 0 is the player at this machine and pimlet 1 a bot, 1200 apart. The tests lean on these
// two indices for who may ask for a card and who collects it.
class Floor_card_test : public Yard_fixture {
  protected:
    void SetUp() override {
        Yard_setup setup;
        setup.starts = {{400, 600}, {1600, 600}};
        setup.control_kind = [](size_t i) { return i == 0 ? Control_kind::PLAYER : Control_kind::BOT; };
        start(setup);
        table = &yard.objects->emplace_child<Card_table>();
        network().register_object(*table);
    }
    int attribute(size_t pimlet, Pimlet_skin::Attribute which) const {
        return yard[pimlet].skin->attributes[which];
    }
    // The index goes in unchecked, so tests can also build picks for cards that do not exist, such
    // as -1.
    Variant pick_of(size_t pimlet, int idx) const { return card_pick::argument(yard[pimlet].id, idx); }

    Card_table* table = nullptr;
};

// A machine's table with one card shown at (1100, 600), registered with that machine's network.
Card_table& lay_card_table(Yard_net& net, size_t machine) {
    Card_table& table = net.yards[machine].objects->emplace_child<Card_table>();
    // network() takes no machine, so this must run while the given machine is the current one, as
    // it is in the start callback of the tests below.
    network().register_object(table);
    // Card 49 is a rare one, worth 1000 to its attribute. It is the table's first card, so events
    // name it with index 0.
    table.add_card({1100, 600}, 49).activate();
    return table;
}

}  // namespace

TEST_F(Floor_card_test, ACardIsHiddenUntilShownAndOnlyEverMovesForward) {
    struct Case {
        Card_status from;
        Card_status target;
        Card_status expected;
    };
    // A status takes effect only when it lies further along HIDDEN, SHOWN, PICKED than the present
    // one. HIDDEN may jump straight to PICKED, as when a snapshot tells of a card whose showing
    // was never seen.
    const Case cases[] = {
        {Card_status::HIDDEN, Card_status::HIDDEN, Card_status::HIDDEN},
        {Card_status::HIDDEN, Card_status::SHOWN, Card_status::SHOWN},
        {Card_status::HIDDEN, Card_status::PICKED, Card_status::PICKED},
        {Card_status::SHOWN, Card_status::HIDDEN, Card_status::SHOWN},
        {Card_status::SHOWN, Card_status::PICKED, Card_status::PICKED},
        {Card_status::PICKED, Card_status::HIDDEN, Card_status::PICKED},
        {Card_status::PICKED, Card_status::SHOWN, Card_status::PICKED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.target));
        Wobbloid_card_on_floor& card = table->add_card({1000, 300});
        EXPECT_FALSE(card.visible);
        EXPECT_FALSE(touchable(card));
        card.restore(c.from);
        step();
        card.restore_snapshot(Array{Vector2{900, 250}, static_cast<int>(c.target)});
        step();
        EXPECT_EQ(card.status, c.expected);
        EXPECT_EQ(card.visible, c.expected == Card_status::SHOWN);
        EXPECT_EQ(touchable(card), c.expected == Card_status::SHOWN);
        // The position is taken even where the status is refused: in the row from PICKED to HIDDEN
        // the card stays picked, yet still moves from (1000, 300) to (900, 250).
        EXPECT_EQ(card.global_position(), (Vector2{900, 250}));
    }
    // What a peer sends that is not a position and a status changes nothing.
    Wobbloid_card_on_floor& card = table->add_card({1000, 300});
    // In turn: no value, a missing status, statuses just past either end of the range, a number in
    // place of the position, and a coordinate that is not a number.
    for (const Variant& bad : {Variant(), Variant(Array{Vector2{1, 1}}), Variant(Array{Vector2{1, 1}, 3}),
                               Variant(Array{Vector2{1, 1}, -1}), Variant(Array{1, Card_status::SHOWN}),
                               Variant(Array{Vector2{NAN, 1}, Card_status::SHOWN})})
        card.restore_snapshot(bad);
    EXPECT_EQ(card.status, Card_status::HIDDEN);
    // An entry is refused as a whole: the well-formed position (1, 1) beside status 3 is not taken
    // either.
    EXPECT_EQ(card.global_position(), (Vector2{1000, 300}));
}

TEST_F(Floor_card_test, OnlyTheFeetOfAPlayerHereAskForAShownCard) {
    Wobbloid_card_on_floor& under_bot = table->add_card(yard[1].position);
    Wobbloid_card_on_floor& hidden = table->add_card(yard[0].position + Vector2{10, 0});
    // Still hidden during the first three steps although the player stands right on it, so the
    // empty request list also shows that a hidden card does not ask.
    Wobbloid_card_on_floor& under_player = table->add_card(yard[0].position);
    under_bot.activate();
    step(3);
    EXPECT_TRUE(table->requests.empty());
    under_player.activate();
    step(3);
    // Three steps on the card give one request, not one per step.
    ASSERT_EQ(table->requests.size(), 1u);
    EXPECT_EQ(table->requests[0].pimlet_id, yard[0].id);
    EXPECT_EQ(table->requests[0].idx, under_player.idx);
    EXPECT_EQ(hidden.status, Card_status::HIDDEN);
    // The request has only pushed an event, so the card turns PICKED once the timeline reaches the
    // frame that applies it.
    step_to_active_frame();
    EXPECT_EQ(under_player.status, Card_status::PICKED);
    EXPECT_EQ(under_bot.status, Card_status::SHOWN);
}

TEST_F(Floor_card_test, APickGivesTheCardOnceWithTheBonusOfItsClass) {
    struct Case {
        int number;
        int bonus;
    };
    // Dominant, very common, common and rare; the raise ignores the usual ceiling of 1000.
    const Case cases[] = {{1, 0}, {9, 250}, {37, 500}, {49, 1000}};
    // High enough for the larger bonuses to pass the ceiling: 900 + 250 is already 1150.
    yard[0].skin->attributes.fill(900);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        const Card_entry entry = wobbloid().list[static_cast<size_t>(c.number - 1)];
        Wobbloid_card_on_floor& card = table->add_card({1000, 300}, c.number);
        card.activate();
        // Read anew for each card, because two of them may raise the same attribute and the
        // earlier bonus must not count again.
        const int before = attribute(0, entry.attribute);
        timeline().apply_events({{table->id, card_pick::EVENT, pick_of(0, card.idx)}});
        EXPECT_EQ(card.status, Card_status::PICKED);
        EXPECT_EQ(attribute(0, entry.attribute), before + c.bonus);
    }
    EXPECT_EQ(yard[0].status->cards_picked, 4);
    EXPECT_EQ(table->outcomes[Outcome::PICKED], 4);

    // Taken already, malformed, or naming nothing: no change.
    const Variant ignored[] = {
        pick_of(1, 0),     pick_of(0, 4),          pick_of(0, -1),     card_pick::argument(table->id, 1),
        Array{yard[0].id}, Array{yard[0].id, "0"}, Variant(yard[0].id)};
    const std::array<int, 4> attributes = yard[1].skin->attributes;
    // Calls apply directly, to check the returned outcome of each argument without going through
    // the table's own counts. Four cards were laid, so index 4 is the first one past the end.
    for (const Variant& argument : ignored)
        EXPECT_EQ(card_pick::apply(table->cards, argument), Outcome::IGNORED) << argument.to_text();
    EXPECT_EQ(yard[1].status->cards_picked, 0);
    EXPECT_EQ(yard[1].skin->attributes, attributes);
    EXPECT_EQ(yard[0].status->cards_picked, 4);
}

TEST_F(Floor_card_test, ThePlayerHereCollectsTheCardAndASpecialCopyStaysSpecial) {
    std::vector<int> revealed;
    wobbloid().card_won.connect(*table, [&](Pimlet& pimlet, const Card_entry& card) {
        EXPECT_EQ(&pimlet, &yard[0]);
        revealed.push_back(card.number);
    });
    struct Case {
        size_t picker;
        int number;
        bool special;
        std::map<int, bool> owned;
    };
    // The rows run in order on one collection, so each expects what the earlier ones left. The map
    // goes from card number to whether the copy is special: 20 turns true with the special copy,
    // and the plain one after it does not set it back.
    const Case cases[] = {
        {1, 20, true, {}},  // a bot collects nothing
        {0, 20, false, {{20, false}}},
        {0, 20, true, {{20, true}}},
        {0, 20, false, {{20, true}}},
        {0, 50, false, {{20, true}, {50, false}}},
    };
    for (const Case& c : cases) {
        Wobbloid_card_on_floor& card = table->add_card({1000, 300}, c.number);
        card.wobbloid.special = c.special;
        card.activate();
        timeline().apply_events({{table->id, card_pick::EVENT, pick_of(c.picker, card.idx)}});
        EXPECT_EQ(wobbloid().owned, c.owned) << c.number << (c.special ? " special" : "");
    }
    // The signal comes for copies already owned too, hence 20 three times. Five picks give four
    // entries, since the bot's gives none.
    EXPECT_EQ(revealed, (std::vector<int>{20, 20, 20, 50}));
}

TEST_F(Floor_card_test, AGuestMayOnlyPickAShownCardForItsOwnPimlet) {
    // Makes pimlet 1 belong to peer 2, the sender named in the checks below. Pimlet 0 does not
    // belong to that peer.
    yard[1].peer_id = 2;
    Wobbloid_card_on_floor& shown = table->add_card({1000, 300});
    shown.activate();
    table->add_card({1000, 400});
    Wobbloid_card_on_floor& picked = table->add_card({1000, 500});
    picked.pick();
    struct Case {
        const char* what;
        int object_id;
        Variant argument;
        bool allowed;
    };
    // The cards are 0 shown, 1 hidden and 2 picked. Each refused row differs from the first in one
    // respect, so a row that passes by mistake points at the rule that let it through.
    const Case cases[] = {
        {"its pimlet, a shown card", table->id, pick_of(1, 0), true},
        {"another object", yard[1].id, pick_of(1, 0), false},
        {"a hidden card", table->id, pick_of(1, 1), false},
        {"a picked card", table->id, pick_of(1, 2), false},
        {"past the last card", table->id, pick_of(1, 3), false},
        {"before the first card", table->id, pick_of(1, -1), false},
        {"another machine's pimlet", table->id, pick_of(0, 0), false},
        {"an object that is no pimlet", table->id, card_pick::argument(table->id, 0), false},
        {"an id registered by nobody", table->id, card_pick::argument(999, 0), false},
        {"a bare number", table->id, Variant(0), false},
        {"three values", table->id, Array{yard[1].id, 0, 0}, false},
        {"a text index", table->id, Array{yard[1].id, "0"}, false},
    };
    for (const Case& c : cases) {
        const Event event{c.object_id, card_pick::EVENT, c.argument};
        // Asks for permission without applying the event, so card 0 is still on offer for the
        // later rows that name it.
        EXPECT_EQ(card_pick::guest_may_pick(table->cards, table->id, 2, event), c.allowed) << c.what;
    }
}

TEST_F(Floor_card_test, APickReplayedInARewindGivesItsCountBackOnce) {
    Wobbloid_card_on_floor& common = table->add_card({1000, 300}, 37);
    Wobbloid_card_on_floor& very_common = table->add_card({1000, 500}, 9);
    common.activate();
    very_common.activate();
    // Two picks complete the first objective and not the second. A replay that counted the picks
    // again would complete the second as well.
    yard[0].objectives->set_objectives({{Objectives::Type::WOBBLO2, {}}, {Objectives::Type::WOBBLO3, {}}});
    const std::array<int, 4> attributes = yard[0].skin->attributes;
    timeline().push_event(table->id, card_pick::EVENT, pick_of(0, 0), true);
    timeline().push_event(table->id, card_pick::EVENT, pick_of(0, 1), true);
    step_to_active_frame();
    ASSERT_EQ(yard[0].status->cards_picked, 2);
    // The newest timestamp is the frame that applied both picks. Holding the shared pointer keeps
    // its snapshot and events alive while the timeline runs on.
    const std::shared_ptr<Timestamp> picked_at = timeline().timestamps().back();
    step(12);

    // As a merge does: back to the frame of the picks, its events applied again, twice over as a guest's
    // replay may meet its own event in the host's list too.
    Timeline& line = timeline();
    line.begin_rewind();
    line.set_current_time(picked_at->time);
    // The snapshot was taken before the frame's events, so the count falls back to 0. The cards do
    // not go back, as they only move forward: they are still PICKED when the events come again,
    // and apply has to tell a replay from a second pick.
    line.restore_snapshot(*picked_at);
    EXPECT_EQ(yard[0].status->cards_picked, 0);
    line.apply_events(picked_at->events);
    // The first pass gives back both counts as REPLAYED. The second finds them in place, so its
    // two events are IGNORED.
    line.apply_events(picked_at->events);
    line.end_rewind();

    EXPECT_EQ(yard[0].status->cards_picked, 2);
    EXPECT_EQ(table->outcomes[Outcome::REPLAYED], 2);
    EXPECT_TRUE(yard[0].objectives->done(0));
    EXPECT_FALSE(yard[0].objectives->done(1));
    // The bonus came with the first application only.
    std::array<int, 4> raised = attributes;
    // Added in two steps so that the sum is right even if both cards raise the same attribute.
    raised[common.wobbloid.attribute] += 500;
    raised[very_common.wobbloid.attribute] += 250;
    EXPECT_EQ(yard[0].skin->attributes, raised);
    // Outside a rewind the same event is only a late duplicate.
    line.apply_events(picked_at->events);
    EXPECT_EQ(yard[0].status->cards_picked, 2);
    // Two from the second pass inside the rewind and two from the pass after it.
    EXPECT_EQ(table->outcomes[Outcome::IGNORED], 4);
}

// A guest's player walks onto a card and keeps walking. The guest replays its recent frames against
// every answer of the host, its pick among them until the host has taken it: the count must hold
// through each replay, and the host must take the pick once.
class Floor_card_network_test : public testing::TestWithParam<uint64_t> {};

TEST_P(Floor_card_network_test, AGuestsPickHoldsThroughEveryReplayOnBothMachines) {
    Yard_net net(2, slow_lossy_link(GetParam(), 0.1));
    Yard_setup layout;
    // Pimlet 1 is the guest's and starts 100 to the left of the card at (1100, 600), so walking
    // right takes it over the card.
    layout.starts = {{400, 600}, {1000, 600}};
    std::vector<Card_table*> tables(2);
    ASSERT_TRUE(net.start(layout, [&](size_t machine) {
        Card_table& table = lay_card_table(net, machine);
        tables[machine] = &table;
        // Only the host, machine 0, judges events sent by guests. The lambda outlives this
        // callback, but the reference it holds is to the table node itself and not to a local.
        if (machine == 0) {
            timeline().resync().allow_guest_event(card_pick::EVENT, [&table](int sender, const Event& event) {
                return card_pick::guest_may_pick(table.cards, table.id, sender, event);
            });
        }
    }));
    // Each entry gives a tick, a machine and an input. The guest's keys are held from tick 10 to
    // 70 and from 80 to 150, so it is still moving while the pick travels to the host and back.
    const std::vector<Scripted_input> inputs = {{10, 1, Input_event::key(SDLK_d)},
                                                {70, 1, Input_event::key(SDLK_d, false)},
                                                {80, 1, Input_event::key(SDLK_s)},
                                                {150, 1, Input_event::key(SDLK_s, false)}};
    const auto count_on = [&](size_t machine) {
        return net.net.on(machine, [&] { return net.yards[machine][1].status->cards_picked; });
    };
    // Counts the ticks on which a machine shows fewer picks than it has shown before. A count
    // going 1, 0, 1 ends up right but leaves a 1 here, which a check at the end alone would miss.
    std::array<int, 2> highest{}, dropped{};
    // Runs past the last input at tick 150, then two more seconds for delayed or resent data to
    // settle.
    const int ticks = 200 + 2 * App::PHYSICS_TICKS_PER_SECOND;
    for (int tick = 0; tick <= ticks; ++tick) {
        net.press_due(inputs, tick);
        net.net.step();
        for (size_t machine = 0; machine < 2; ++machine) {
            const int count = count_on(machine);
            if (count < highest[machine]) ++dropped[machine];
            highest[machine] = std::max(highest[machine], count);
        }
    }
    EXPECT_EQ(dropped, (std::array<int, 2>{0, 0}));
    for (size_t machine = 0; machine < 2; ++machine) {
        SCOPED_TRACE(machine);
        net.net.on(machine, [&] {
            const Card_entry& rare = wobbloid().list[48];
            const Yard_pimlet& picker = net.yards[machine][1];
            EXPECT_EQ(tables[machine]->cards[0]->status, Card_status::PICKED);
            EXPECT_EQ(picker.status->cards_picked, 1);
            // The exact sum matters: a bonus given again in a replay would leave 2000 on top of
            // the default.
            EXPECT_EQ(picker.skin->attributes[rare.attribute], Pimlet_skin::DEFAULT_ATTRIBUTE + 1000);
            // Only the machine whose own player picked the card adds it to the collection, here
            // the guest's.
            EXPECT_EQ(wobbloid().is_owned(rare.number), machine == 1);
        });
    }
    EXPECT_EQ(tables[0]->outcomes[Outcome::PICKED], 1);
    // Makes sure that the guest did replay its pick, without which the steady count would prove
    // little.
    EXPECT_GT(tables[1]->outcomes[Outcome::REPLAYED], 0);
}

// The end of the range is left out, so the seeds are 1, 2 and 3.
INSTANTIATE_TEST_SUITE_P(Seeds, Floor_card_network_test, testing::Range<uint64_t>(1, 4));

// The host's pick that a guest learns from the host's snapshots before its event, or without it: the
// guest names the host's picker and gives the bonus once, however many times the event comes after.
TEST(Floor_card_network, APickSeenFirstInTheHostsSnapshotGivesItsEffectsOnceOnTheGuest) {
    Yard_net net(2, slow_lossy_link(3, 0.1));
    Yard_setup layout;
    layout.starts = {{400, 600}, {1000, 600}};
    std::vector<Card_table*> tables(2);
    ASSERT_TRUE(net.start(layout, [&](size_t machine) {
        Card_table& table = lay_card_table(net, machine);
        tables[machine] = &table;
    }));
    const Card_entry rare = net.net.on(0, [] { return wobbloid().list[48]; });
    const Variant pick = net.net.on(0, [&] { return card_pick::argument(net.yards[0][0].id, 0); });
    // Applied on the host alone: the guest has nothing but the host's snapshots to go by.
    net.net.on(0, [&] { EXPECT_EQ(card_pick::apply(tables[0]->cards, pick), Outcome::PICKED); });
    net.net.step(2 * App::PHYSICS_TICKS_PER_SECOND);

    // Gathers the card's state and the pick's effects as copied values, so both machines can be
    // compared at once and again later.
    const auto seen_on = [&](size_t machine) {
        return net.net.on(machine, [&] {
            const Wobbloid_card_on_floor& card = *tables[machine]->cards[0];
            const Yard_pimlet& picker = net.yards[machine][0];
            return std::tuple{card.status, card.picker_id, picker.status->cards_picked,
                              picker.skin->attributes[rare.attribute]};
        });
    };
    const auto host = seen_on(0);
    // Pins the host to known values first; otherwise two machines that were wrong in the same way
    // would still compare equal.
    EXPECT_EQ(host,
              std::tuple(Card_status::PICKED, net.yards[0][0].id, 1, Pimlet_skin::DEFAULT_ATTRIBUTE + 1000));
    EXPECT_EQ(seen_on(1), host);
    // The event met late, in a replay and outside one, changes nothing more.
    net.net.on(1, [&] {
        Timeline& line = timeline();
        // No snapshot is restored in this rewind, so the count still includes the pick and there
        // is nothing to give back: the outcome is IGNORED here, not REPLAYED.
        line.begin_rewind();
        line.apply_events({{tables[1]->id, card_pick::EVENT, pick}});
        line.end_rewind();
        line.apply_events({{tables[1]->id, card_pick::EVENT, pick}});
        EXPECT_EQ(tables[1]->outcomes[Outcome::IGNORED], 2);
        // The guest shows the effects on the host's pimlet but does not collect the card, since
        // the picker is not its own player.
        EXPECT_FALSE(wobbloid().is_owned(rare.number));
    });
    EXPECT_EQ(seen_on(1), host);
    EXPECT_TRUE(net.net.on(0, [&] { return wobbloid().is_owned(rare.number); }));
}
