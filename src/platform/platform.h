#pragma once

#include <string>

#include "engine/core/signal.h"
#include "engine/scene/node.h"

// The platform that carries the game's identity and connections. This is the default one,
// for games by IP address; hosting and joining arrive with the network layer.
class Platform : public Node {
  public:
    Platform() : Node("Platform") {}

    virtual std::string id() const { return "default"; }

    Signal<> focus_requested;
    Signal<> focus_released;
};
