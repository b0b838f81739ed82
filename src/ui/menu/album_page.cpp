/*
 * Works out how many pages the album needs and which cards, in what state and at what tilt, lie on
 * one of them.
 */
#include "ui/menu/album_page.h"

#include <cstdint>

#include "engine/core/random.h"
#include "wobbloid/wobbloid.h"

namespace album_page {

int nb_pages(int nb_cards) {
    // Rounds up: 17 cards give 24 / 8 = 3 pages, none give 0.
    return (nb_cards + CARDS_PER_PAGE - 1) / CARDS_PER_PAGE;
}

std::vector<Slot> slots(int page, const Wobbloid& cards, bool show_all) {
    std::vector<Slot> shown;
    if (page < 0) return shown;
    const int first = CARDS_PER_PAGE * page;
    Random_generator tilts(static_cast<uint64_t>(first));
    const int count = static_cast<int>(cards.list.size());
    for (int i = first; i < first + CARDS_PER_PAGE && i < count; ++i) {
        Slot slot;
        slot.card_index = i;
        const auto found = cards.owned.find(cards.list[static_cast<size_t>(i)].number);
        slot.owned = found != cards.owned.end();
        slot.special = slot.owned && found->second;
        slot.revealed = slot.owned || show_all;
        // Drawn for unowned cards too, so collecting one doesn't shift its neighbours' tilts.
        slot.tilt_degrees = tilts.randf_range(-MAX_TILT_DEGREES, MAX_TILT_DEGREES);
        shown.push_back(slot);
    }
    return shown;
}

}  // namespace album_page
