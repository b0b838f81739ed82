#pragma once

#include <optional>
#include <span>

#include "engine/core/variant.h"
#include "utils/prng.h"

class Pimlet;
class Wobbloid_card_on_floor;
struct Event;

// The rules of the timeline event "pick_card" that a mode holding floor cards applies on every machine.
namespace card_pick {

inline constexpr const char* EVENT = "pick_card";

// The argument of the event: [pimlet id, card index].
struct Pick {
    int pimlet_id = -1;
    int idx = -1;
};
Variant argument(int pimlet_id, int idx);
// Two whole numbers in an array, or nothing.
std::optional<Pick> read(const Variant& argument);

// What a card adds to the attribute it names, by its weight class; the most common cards add nothing.
int attribute_bonus(PRNG::Proba proba);

// Host: whether a guest's forced pick may reach the timeline: sent to the mode's object, its
// argument naming a card in range that is shown and not picked, and a registered pimlet of that guest.
bool guest_may_pick(std::span<Wobbloid_card_on_floor* const> cards, int game_id, int sender,
                    const Event& event);

enum class Outcome {
    IGNORED,  // malformed, or the card was taken already
    PICKED,
    REPLAYED,  // the same pick applied again in a re-simulation of its picker: only its count is given back
};

// The event applied. The picker's count of cards and its WOBBLO objectives follow its status, which a
// re-simulation rewinds, so a pick replayed there gives them again; the attribute bonus, the collection
// and the reveal come from the first application alone.
Outcome apply(std::span<Wobbloid_card_on_floor* const> cards, const Variant& argument);

// What a pick gives once per machine, whichever comes first there, the event or a snapshot of the
// picked card: the picker named on the card, the attribute bonus, and for a player of this machine
// the collection and the reveal. Nothing when the card names its picker already.
void credit(Wobbloid_card_on_floor& card, Pimlet& picker);
// A peer's snapshot showed the card picked by that pimlet, with the count the pick gave it. The count
// itself comes with the picker's status; the event, if it is met later, only replays it.
void credit_restored(Wobbloid_card_on_floor& card, int picker_id, int picker_count);

}  // namespace card_pick
