#pragma once

#include <array>

#include "engine/scene/sprite2d.h"
#include "wobbloid/wobbloid.h"

class Label;

// One card as it is shown: its back with its number and rarity, or its face, standard or special.
// The sprite itself is the frame; the children are the parts the face and the back show.
class Wobbloid_card : public Sprite2D {
  public:
    static constexpr int NAME_FONT_SIZE = 30;
    static constexpr double NAME_WIDTH = 270;

    explicit Wobbloid_card(std::string name = "Wobbloid_card");

    Card_entry wobbloid;

    // Keeps the card; with stars, the back shows the card's number and rarity marks.
    void init(const Card_entry& entry, bool with_stars = false);
    // The bare back.
    void reset();
    // The face, standard or special.
    void reveal();

    // The back's stars of a weight class, "HStar1" to "HStar3": symmetric, so they read from afar.
    static std::array<bool, 3> back_stars(PRNG::Proba proba);

  private:
    Sprite2D& inside_;
    Sprite2D& picture_;
    Sprite2D& logo_;
    Sprite2D& attribute_;
    Label& name_;
    Label& number_;
    std::array<Sprite2D*, 3> stars_{};
    Label& back_number_;
    std::array<Sprite2D*, 3> back_stars_{};
};
