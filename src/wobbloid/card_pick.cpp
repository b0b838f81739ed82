/*
 * Checks and applies the picking of a floor card. The event's argument is read into a pimlet id
 * and a card index, and applying it marks the card, raises the picker's count and hands over the
 * one-time gains. The card's picker_id ties the paths together: once it is set, credit does
 * nothing more and apply accepts only a replay. A snapshot reaches the same credit through
 * credit_restored, so event and snapshot may come in either order.
 */
#include "wobbloid/card_pick.h"

#include "app.h"
#include "network/network.h"
#include "network/timeline.h"
#include "network/timestamp.h"
#include "pimlet/objectives.h"
#include "pimlet/pimlet.h"
#include "pimlet/pimlet_skin.h"
#include "pimlet/pimlet_status.h"
#include "wobbloid/wobbloid.h"
#include "wobbloid/wobbloid_card_on_floor.h"

namespace card_pick {

namespace {

Wobbloid_card_on_floor* card_at(std::span<Wobbloid_card_on_floor* const> cards, int idx) {
    if (idx < 0 || static_cast<size_t>(idx) >= cards.size()) return nullptr;
    return cards[static_cast<size_t>(idx)];
}

Pimlet* pimlet_of(int id) {
    return dynamic_cast<Pimlet*>(network().object(id));
}

// Compares for equality after the increment, so an objective is marked by the very pick that
// reaches it, and marked again when a rewound count climbs back through 2 or 3.
void count(Pimlet& picker) {
    Pimlet_status& status = *picker.status;
    ++status.cards_picked;
    if (!picker.objectives) return;
    if (status.cards_picked == 2) picker.objectives->mark_as_done(Objectives::Type::WOBBLO2);
    if (status.cards_picked == 3) picker.objectives->mark_as_done(Objectives::Type::WOBBLO3);
}

}  // namespace

Variant argument(int pimlet_id, int idx) {
    return Array{pimlet_id, idx};
}

std::optional<Pick> read(const Variant& argument) {
    if (!argument.is_array()) return std::nullopt;
    const Array& values = argument.as_array();
    if (values.size() != 2 || !values[0].is_int() || !values[1].is_int()) return std::nullopt;
    const int64_t pimlet_id = values[0].as_int();
    const int64_t idx = values[1].as_int();
    // The range is tested on the 64-bit values, before the casts: 4294967296 is refused here
    // instead of being narrowed to another number.
    if (pimlet_id < 0 || pimlet_id > INT32_MAX || idx < 0 || idx > INT32_MAX) return std::nullopt;
    return Pick{static_cast<int>(pimlet_id), static_cast<int>(idx)};
}

int attribute_bonus(PRNG::Proba proba) {
    switch (proba) {
        case PRNG::VERY_COMMON: return 250;
        case PRNG::COMMON: return 500;
        case PRNG::RARE: return 1000;
        default: return 0;
    }
}

bool guest_may_pick(std::span<Wobbloid_card_on_floor* const> cards, int game_id, int sender,
                    const Event& event) {
    if (event.object_id != game_id) return false;
    const std::optional<Pick> pick = read(event.argument);
    if (!pick) return false;
    const Wobbloid_card_on_floor* card = card_at(cards, pick->idx);
    if (!card || card->status != Wobbloid_card_on_floor::SHOWN) return false;
    const Pimlet* pimlet = pimlet_of(pick->pimlet_id);
    return pimlet && pimlet->peer_id == sender;
}

Outcome apply(std::span<Wobbloid_card_on_floor* const> cards, const Variant& argument) {
    const std::optional<Pick> pick = read(argument);
    if (!pick) return Outcome::IGNORED;
    Wobbloid_card_on_floor* card = card_at(cards, pick->idx);
    Pimlet* picker = pimlet_of(pick->pimlet_id);
    if (!card || !picker || !picker->status) return Outcome::IGNORED;

    if (card->status == Wobbloid_card_on_floor::PICKED && card->picker_id >= 0) {
        // The card's own state is never rewound, but its picker's status may just have been: then this
        // is that same pick met again, and its count must come back with it.
        const bool replayed = timeline().is_rewinding() && card->picker_id == picker->id &&
                              picker->status->cards_picked < card->picker_count;
        // For a card that was its picker's second, picker_count is 2: a status rewound to 1 is
        // counted up again, while one already at 2 makes this a repeat.
        if (!replayed) return Outcome::IGNORED;
        count(*picker);
        return Outcome::REPLAYED;
    }

    // The card may be PICKED already with no picker named, when a snapshot brought the status but
    // its picker could not be credited. Then this call changes nothing, and the event still gives
    // the count and the gains.
    card->pick();
    count(*picker);
    // Read after count(), so it includes this card; the replay test above relies on that.
    card->picker_count = picker->status->cards_picked;
    credit(*card, *picker);
    return Outcome::PICKED;
}

void credit(Wobbloid_card_on_floor& card, Pimlet& picker) {
    if (card.picker_id >= 0) return;
    // Named before anything is given, so that a later call for this card stops at the check above.
    card.picker_id = picker.id;
    // Raised as it is, past the usual share and bound: the card's bonus lasts for this game.
    if (picker.skin) picker.skin->attributes[card.wobbloid.attribute] += attribute_bonus(card.wobbloid.proba);
    if (picker.is_player()) {
        Wobbloid& collection = wobbloid();
        collection.record(card.wobbloid);
        collection.card_won.emit(picker, card.wobbloid);
    }
}

void credit_restored(Wobbloid_card_on_floor& card, int picker_id, int picker_count) {
    // A pick counts itself, so the smallest count it can leave on a card is 1.
    if (card.status != Wobbloid_card_on_floor::PICKED || card.picker_id >= 0 || picker_count < 1) return;
    Pimlet* picker = pimlet_of(picker_id);
    if (!picker || !picker->status) return;
    card.picker_count = picker_count;
    credit(card, *picker);
}

}  // namespace card_pick
