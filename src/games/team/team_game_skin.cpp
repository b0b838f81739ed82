/*
 * Loads skin values from the given array and overrides only the clothing getters, so whatever the
 * array holds for the clothes stays stored beneath the team look.
 */
#include "games/team/team_game_skin.h"

Team_game_skin::Team_game_skin(const Array& skin_array, int team_) : team(team_) {
    from_array(skin_array);
}

Pimlet_skin::Style Team_game_skin::get_tshirt_skin() const {
    switch (team) {
        case -1: return RND_SKIN;
        case 0: return RED_SKIN;
        case 1: return BLUE_SKIN;
        // Any other team number gives a default-constructed Style instead of one of the three
        // shirts.
        default: return {};
    }
}

Pimlet_skin::Style Team_game_skin::get_pants_skin() const {
    return Pimlet_config::POSSIBLE_PANTS_SKINS[0];
}

Color Team_game_skin::get_tshirt_color() const {
    return {1, 1, 1, 1};
}

Color Team_game_skin::get_pants_color() const {
    constexpr double dim_grey = 0x69 / 255.0;
    return {dim_grey, dim_grey, dim_grey, 1};
}

Color Team_game_skin::get_shoes_color() const {
    constexpr double white_smoke = 0xF5 / 255.0;
    return {white_smoke, white_smoke, white_smoke, 1};
}
