#pragma once

#include <memory>
#include <string>

#include "engine/core/variant.h"
#include "engine/physics/collision_object2d.h"
#include "wobbloid/wobbloid.h"

class Pimlet;
class Scene_registry;
class Sprite2D;

// What a floor card asks when a player's pimlet on this machine touches it: the mode that holds the
// cards, which arbitrates between players and gives the card.
class Card_game {
  public:
    virtual ~Card_game() = default;
    virtual void request_card(Pimlet& pimlet, int idx) = 0;
};

// A collectible card lying in the playground, drawn when it is made so that every peer that makes its
// cards in the same order draws the same ones. It goes from hidden to shown to picked, never back.
class Wobbloid_card_on_floor : public Area2d {
  public:
    static constexpr const char* SCENE = "wobbloid/wobbloid_card_on_floor";
    static constexpr double PICK_UP_RADIUS = 60;
    static constexpr double SPARKLE_PERIOD = 1.2;  // s, one pulse of the sparkles

    enum Status { HIDDEN, SHOWN, PICKED };

    explicit Wobbloid_card_on_floor(std::string name = "Wobbloid_card_on_floor");

    Card_game* game = nullptr;
    Card_entry wobbloid;
    int idx = -1;  // in the mode's list of cards
    Status status = HIDDEN;

    // Who took it and the count of cards that pimlet reached with it: the rule that replays a pick
    // in a re-simulation needs to tell that very pick from another.
    int picker_id = -1;
    int picker_count = 0;

    void activate();
    void activate_at(Vector2 global);
    void pick();
    // Moves the card forward to `target` only: a shown card is never hidden again, a picked one never
    // shown again.
    void restore(Status target);

    // [global position, status, picker id, picker count], as the mode's snapshot holds each card.
    Array snapshot() const;
    // From a peer: what is not a position and a status leaves the card as it is. A picked card that
    // names its picker gives that pick here if no event has yet.
    void restore_snapshot(const Variant& entry);

    void _on_area_entered(Area2d& area);

    void ready() override;
    void process(double delta) override;

  private:
    void set_touchable(bool on);

    Sprite2D* sparkles_ = nullptr;
    double sparkle_time_ = 0;
    bool requested_ = false;  // asked once: the mode's arbitration answers for every machine
};

// "Sprite" (the card on the ground) and "Sparkles" over it; the pick-up shape is the area's own.
std::unique_ptr<Wobbloid_card_on_floor> make_wobbloid_card_on_floor_scene();
void register_wobbloid_card_on_floor_scene(Scene_registry& scenes);
