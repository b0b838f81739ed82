#pragma once

#include <cstdint>
#include <string>

#include "engine/core/variant.h"
#include "pimlet/pimlet_skin.h"

// One connected player, as every machine knows it.
class Peer {
  public:
    enum class Status { NOT_READY = 0, READY = 1, GAME_READY = 2, PLAYING = 3 };
    static constexpr int NO_PIMLET = -1;  // object 0 is a real object

    static bool is_status(int64_t value) {
        return value >= 0 && value <= static_cast<int64_t>(Status::PLAYING);
    }

    // The skin is filled from the array only when it is not empty.
    explicit Peer(int id = 0, std::string name = {}, const Array& skin = {},
                  Status status = Status::NOT_READY);

    int id = 0;
    int pimlet_id = NO_PIMLET;
    std::string pimlet_name;
    Pimlet_skin skin;
    Status status = Status::NOT_READY;
    Dictionary titles;  // on the host only
    Dictionary game_options;
    int game_mode = 0;  // index in Config::GAME_MODES
};
