#pragma once

#include <memory>
#include <string>

#include "engine/scene/node2d.h"

class Sprite2D;
class Timer;

// The trail a character leaves when it jumps: a puff ("Boom") where it stood and a streak ("Path") towards
// where it went, both fading away. It hangs under the moved node (its parent) and takes itself out at the
// end of its "Timer".
class Teleport : public Node2D {
  public:
    static constexpr const char* SCENE = "ui/teleport";
    static constexpr double DURATION = 0.8;
    // The streak's length at scale 1.
    static constexpr double PATH_LENGTH = 400;

    explicit Teleport(std::string name = "Teleport");

    Sprite2D& boom() const { return *boom_; }
    Sprite2D& path() const { return *path_; }
    Timer& timer() const { return *timer_; }

    void physics_process(double delta) override;

  private:
    Sprite2D* boom_ = nullptr;
    Sprite2D* path_ = nullptr;
    Timer* timer_ = nullptr;
};

std::unique_ptr<Node> make_teleport_scene();
