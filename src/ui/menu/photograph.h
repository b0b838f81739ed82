#pragma once

#include <string>

#include "engine/ui/control.h"

class Label;
class Node2D;
class Panel;
class Peer;
class Pimlet_body;

// A player's picture in the lobby: the pimlet in its skin, standing still on the colour of its pants,
// its name below and "OK" once the player is ready. The photograph stands on its centre, about which it
// turns.
class Photograph : public Control {
  public:
    static constexpr Vector2 SIZE{220, 230};
    static constexpr double NAME_WIDTH = 185;
    static constexpr int NAME_FONT_SIZE = 30;

    explicit Photograph(std::string name = "Photograph");

    Panel& frame;
    Node2D& stand;
    Pimlet_body& body;
    Label& name_label;
    Label& ok_mark;

    void show_peer(const Peer& peer);
    void ready() override;

  private:
    void fit_name();
};
