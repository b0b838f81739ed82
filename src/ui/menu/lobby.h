#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/control.h"

class Label;
class Peer;
class Photograph;

// Who else is in the online game and who is ready: a count line and a photograph for each other
// player, top to bottom in the table's order. The game creation screen calls refresh on every change
// of the peers' table.
class Lobby : public Control {
  public:
    static constexpr double PHOTOGRAPHS_X = 150;
    static constexpr double FIRST_Y = 210;
    static constexpr double SECOND_Y = 455;
    static constexpr double LAST_Y = 700;
    static constexpr double MAX_TILT_DEGREES = 4;
    // From this many photographs the column reaches down to the Back button, which makes room.
    static constexpr size_t CROWDED = 3;
    static constexpr int COUNT_FONT_SIZE = 34;

    // The centres of that many photographs.
    static std::vector<Vector2> places(size_t count);
    // A player keeps its tilt from one refresh to the next, and on every machine.
    static double tilt_degrees(int peer_id);
    // The count line for that many other players.
    static std::string count_text(size_t others);
    // The Back button's text.
    static std::string back_text(bool crowded);

    explicit Lobby(std::string name = "Lobby");

    Label& count_line;
    Control& photographs;

    // `self` is this machine's peer id: every other peer gets a photograph.
    void refresh(const std::vector<std::shared_ptr<Peer>>& peers, int self);
    bool crowded() const { return shown_ >= CROWDED; }
    // Null when that peer has none.
    Photograph* photograph_of(int peer_id) const;

  private:
    size_t shown_ = 0;
};
