#pragma once

#include <memory>
#include <string>

#include "engine/scene/node2d.h"

class Camera2D;
class Node;
class Pimlet_owner;
class SubViewport;
class Timer;

// A local player's view: a holder that rides the followed pimlet's body and runs ahead of its movement,
// with the engine camera as its child "Camera" and the shake's one-shot "Timer". Not synchronised: each
// machine runs its own on the display frames.
class Camera : public Node2D {
  public:
    static constexpr int X_SHIFT = 525, Y_SHIFT = 300, Y_FIX = 100;
    static constexpr int SPLIT_X_SHIFT = 300, SPLIT_Y_SHIFT = 340, SPLIT_Y_FIX = 114;
    static constexpr double FOLLOW_WEIGHT = 0.05;  // of the way to the wanted offset, per frame
    static constexpr double SHAKE_DISTANCE = 700;  // px at strength 1
    static constexpr double SHAKE_DEGREES = 20;    // at strength 1
    static constexpr Vector2 FREE_CAMERA_START{2016, -3050};
    // The scene's limits; a split screen's view is narrower, so they move in.
    static constexpr int LIMIT_LEFT = -1200, LIMIT_TOP = -3700, LIMIT_RIGHT = 5200, LIMIT_BOTTOM = 2600;
    static constexpr int SPLIT_LIMIT_X_SHIFT = 370, SPLIT_LIMIT_Y_SHIFT = -27;

    explicit Camera(std::string name = "Camera_holder");

    // None: the holder keeps its place.
    Pimlet_owner* pimlet = nullptr;
    double shake_strength = 0;
    int x_shift = X_SHIFT;
    int y_shift = Y_SHIFT;
    int y_fix = Y_FIX;
    Vector2 previous_pos;
    double free_camera_speed = 6;

    void init(Pimlet_owner* followed);
    // A split screen's view; with a viewport the camera draws into it.
    void set_viewport(const SubViewport* viewport = nullptr);
    // Where the view may go, before a split screen moves the limits in.
    void set_limits(const Rect2& area);
    void set_zoom(double zoom);
    double zoom() const;
    // A second shake replaces the first.
    void shake(double strength, double seconds);

    // Where the holder heads, relative to the followed body, from its velocity and speed mode.
    Vector2 wanted_offset() const;
    // 1 when a shake starts, 0 when it is over.
    double shake_ratio() const;

    Camera2D& camera() const { return *camera_; }
    Timer& timer() const { return *timer_; }

    void process(double delta) override;

  private:
    void move_free_camera();
    void end_shake();

    Camera2D* camera_ = nullptr;
    Timer* timer_ = nullptr;
};

// The scene "ui/camera".
std::unique_ptr<Node> make_camera_scene();
