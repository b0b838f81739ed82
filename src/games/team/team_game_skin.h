#pragma once

#include "pimlet/pimlet_skin.h"

// A pimlet dressed in its team's look: the shirt tells the side, the rest of the clothes are the same
// for everybody, hair, face and skin stay the pimlet's own. `team` is not part of the skin array.
class Team_game_skin : public Pimlet_skin {
  public:
    static constexpr Style RED_SKIN{Pimlet_picture::PIMLET_VARIANT5, 4};
    static constexpr Style BLUE_SKIN{Pimlet_picture::PIMLET_VARIANT5, 5};
    static constexpr Style RND_SKIN{Pimlet_picture::PIMLET_VARIANT5, 6};  // no team chosen yet

    Team_game_skin() = default;
    Team_game_skin(const Array& skin_array, int team);

    int team = -1;

    Style get_tshirt_skin() const override;
    Style get_pants_skin() const override;
    Color get_tshirt_color() const override;
    Color get_pants_color() const override;
    Color get_shoes_color() const override;
};
