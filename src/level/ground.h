#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/node2d.h"
#include "engine/scene/tile_layer.h"

class Game;
class Ground_object;
class Node;
class Physics_body2d;
class Sprite2D;

// The floor of the playground and the places everyone addresses by name: "Object_markers" (where the
// equipment and plants stand), "Markers" (where bots, the teacher and the ball head) and "End_markers"
// (the line-up at the school door, and "End" inside it). It also decorates the floor, places the equipment
// with its supports and plants, and calls the pimlets in at the end of a recess through "End_area".
// Every choice it makes at set-up is a shared draw, so that every peer builds the same playground.
class Ground : public Node2D {
  public:
    static constexpr const char* END_MARKER = "Marker8";
    static constexpr const char* PLANT_SCENE = "level/plant";
    static constexpr const char* NOT_ENOUGH_POSITIONS = "Not enough possible positions for all objects.";
    static constexpr double DECORATION_CHANCE = 0.3;
    static constexpr int DECORATION_STEP = 3;  // in cells: a decoration spans three tiles of the sheet
    // The small supports keep clear of the big one: the first by this much, the second by more.
    static constexpr double FIRST_SUPPORT_DISTANCE = 1300;
    static constexpr double SECOND_SUPPORT_DISTANCE = 2000;
    // The sixteen decorations of "Layer2" in the sheet: y outer, x inner.
    static const std::array<Tile_coords, 16> POSSIBLE_TEXTURES;

    explicit Ground(std::string name = "Ground") : Node2D(std::move(name)) {}

    Game* game = nullptr;                 // set by the mode frame
    std::vector<Node2D*> target_markers;  // the "Marker..." children of "Markers", in scene order
    int end_marker_idx = 0;               // line-up places handed out; the recess rewinds it
    Vector2 school_position;              // where the floor file puts the school's picture
    Rect2 view_bounds;                    // the floor and the school over it: where cameras may look
    // Set by the mode: calls a pimlet in through the school door by its object id.
    std::function<void(int)> recall_pimlet;

    // Hides the marker sets, gathers `target_markers`, decorates the floor and turns the end area off.
    void ready() override;

    // The marker of that name in one of the three sets; null when none.
    Node2D* marker(const std::string& set, const std::string& name) const;
    // Removes and frees the object markers "Marker<n>": modes do it before placement.
    void remove_markers(const std::vector<int>& numbers);
    // A target marker drawn with this machine's own generator; null when there is none.
    Node2D* random_marker() const;
    // "Marker8" of the line-up, where bots head first at the bell.
    Node2D* end_marker() const;
    // The next place of the line-up: "Marker1" on the first call of a game, then "Marker2" and on.
    Node2D* next_end_marker();

    // Again, after markers were added in code.
    void gather_markers();

    // Puts the equipment (in spawn order) on distinct object markers, the largest group of one kind
    // round the big support, shows the small supports and plants the markers left free under `plants`.
    // Pieces that find no marker stay where they are, hidden and inert.
    void assign_random_positions(const std::vector<Ground_object*>& equipment, Node& plants);
    // Shows and places "Big_support". The group's three markers and the opposite spot, in that order;
    // null where a marker was removed.
    std::vector<Node2D*> enable_big_support();

    // The end area calls pimlets in from now on.
    void endgame();
    void _on_end_area_body_entered(Physics_body2d& body);

  private:
    void decorate_floor();
    void set_end_area_enabled(bool enabled);
    // "Object_markers/Marker<n>".
    Node2D* object_marker(int n) const;
    void show_small_supports(const std::vector<Ground_object*>& candidates);
    void add_plants(const std::vector<Node2D*>& markers, Node& plants);
    // Tinted from the light ramp, on the target, mirrored when a shared integer is even.
    void show_support(Sprite2D& support, const Node2D& at);
    void put_on(Node2D& node, const Node2D& at) const;
};
