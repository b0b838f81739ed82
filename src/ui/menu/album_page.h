#pragma once

#include <vector>

class Wobbloid;

// Which cards a page of the album shows, and how: the pages hold the table in order, eight apiece.
namespace album_page {

inline constexpr int CARDS_PER_PAGE = 8;
inline constexpr double MAX_TILT_DEGREES = 4;

int nb_pages(int nb_cards);

struct Slot {
    int card_index = 0;  // in the card table
    bool owned = false;
    bool special = false;  // the collection's flag, for an owned card only
    bool revealed = false;
    double tilt_degrees = 0;
};
// The page's cards, at most eight. Their tilts come from a generator seeded by the page, so a page always
// looks the same; `show_all` reveals every card.
std::vector<Slot> slots(int page, const Wobbloid& cards, bool show_all);

}  // namespace album_page
