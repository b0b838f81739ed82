#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/node2d.h"
#include "pimlet/pimlet_body.h"

class AnimatedSprite2D;
class AnimationPlayer;
class Bubble_wand;
class Line2D;
class Timer;

// One point of a rope's curve: where it is, and its two Bezier handles relative to it.
struct Rope_point {
    Vector2 position;  // global
    Vector2 in;
    Vector2 out;
};

// A cubic Bezier curve drawn as a thin black polyline.
class Rope : public Node2D {
  public:
    static constexpr int SEGMENT_STEPS = 8;
    static constexpr double WIDTH = 3;

    explicit Rope(std::string name = "Rope");

    // The curve's points, in the drawer's own space.
    const std::vector<Rope_point>& points() const { return points_; }
    // The tessellated polyline.
    const std::vector<Vector2>& polyline() const;

    void update(const std::vector<Rope_point>& global_points);

  private:
    std::vector<Rope_point> points_;
    Line2D* line_ = nullptr;
};

// The rig with a toy in each view: at rest or in use. Built once, kept by the toy between holders.
class Toy_body : public Pimlet_body {
  public:
    using Pimlet_body::Pimlet_body;

    Color color{1, 1, 1, 1};
    int variant = 0;
    bool active = false;

    void ready() override;
    void play_animation(const std::string& name) override;
    virtual void set_active(bool on);
    bool is_active() const { return active; }

  protected:
    // Each extra node once, by name, after the rig's own set-up.
    virtual void take_node(Node& node) { (void)node; }
    // Adds the toy's nodes to every view; called by the derived constructor.
    // `index` counts the views from "Skin_D" (0) to "Skin_U" (4), as the sheet's columns do.
    void add_to_views(const std::function<void(Node2D& view, int index)>& build);
    static constexpr int BACK_VIEW = 4;
    void add_skin(Sprite2D& sprite);
    void tint(Sprite2D& sprite);
    // The rig's arms or those holding the toy in use.
    void swap_arms(bool on);
    // Shown in place of the rig's arms while in use, which stay hidden through animation changes.
    std::vector<Sprite2D*> arms_in_use;
};

class Bubble_wand_body : public Toy_body {
  public:
    static constexpr double EMISSION_SECONDS = 0.6;
    // The wand's ring above the hand that grips it.
    static constexpr double WAND_RING_Y = -34;

    Bubble_wand_body();

    Bubble_wand* wand = nullptr;
    std::vector<Sprite2D*> arms_wand_sprites;
    std::vector<Sprite2D*> wand_sprites;

    Timer& emission_timer() const { return *emission_timer_; }
    void set_active(bool on) override;

  protected:
    void take_node(Node& node) override;

  private:
    Timer* emission_timer_ = nullptr;
};

class Cuddly_toy_body : public Toy_body {
  public:
    Cuddly_toy_body();

    std::vector<Sprite2D*> arms_cuddly_toy_sprites;
    std::vector<Sprite2D*> toy_sprites;

    void set_active(bool on) override;

  protected:
    void take_node(Node& node) override;
};

class Game_console_body : public Toy_body {
  public:
    // The thumbs press the buttons, a frame every so often, from set-up on.
    static constexpr double PRESS_SECONDS = 0.25;

    Game_console_body();

    std::vector<Sprite2D*> arms_console_sprites;
    std::vector<Sprite2D*> console_sprites;
    int arms_frame = 0;

    void set_active(bool on) override;
    void process(double delta) override;

  protected:
    void take_node(Node& node) override;

  private:
    double frame_time_ = 0;
};

class Skipping_rope_body : public Toy_body {
  public:
    static constexpr double TURN_SECONDS = 0.6;
    // The loop's bottom passes just in front of the feet.
    static constexpr double ROPE_END_BELOW_FEET = 8;

    Skipping_rope_body();

    bool rope_behind = false;
    std::vector<Sprite2D*> arms_rope_sprites;
    std::vector<Sprite2D*> handles_sprites;

    Rope& rope_front() const { return *rope_front_; }
    Rope& rope_back() const { return *rope_back_; }
    AnimationPlayer& rope_animation() const { return *rope_animation_; }

    void set_active(bool on) override;
    void set_rope_behind() { rope_behind = true; }
    void set_rope_above() { rope_behind = false; }
    // Rebuilds both curves from the current view's handles.
    void update_rope();
    void process(double delta) override;
    bool call_method(std::string_view name, const Array& args) override;

  protected:
    void take_node(Node& node) override;

  private:
    Rope* rope_front_ = nullptr;
    Rope* rope_back_ = nullptr;
    AnimationPlayer* rope_animation_ = nullptr;
};

class Yoyo_body : public Toy_body {
  public:
    static constexpr double SPIN_SECONDS = 0.8;

    Yoyo_body();

    std::vector<Sprite2D*> arms_r_sprites;
    std::vector<Sprite2D*> arms_yoyo_sprites;
    std::vector<AnimatedSprite2D*> yoyo_sprites;

    AnimationPlayer& yoyo_animations() const { return *yoyo_animations_; }
    void set_active(bool on) override;
    void play_animation(const std::string& name) override;
    void start_rotation();
    void stop_rotation();
    bool call_method(std::string_view name, const Array& args) override;

  protected:
    void take_node(Node& node) override;

  private:
    AnimationPlayer* yoyo_animations_ = nullptr;
};

// A soap bubble: floats with a wind that changes now and then, and bursts at the end of its life or on
// touching the ground. Its position is its point on the ground; the sprite is raised by its height.
class Bubble : public Node2D {
  public:
    static constexpr double WIND_TIMER_MIN = 0.5, WIND_TIMER_MAX = 2.0;
    static constexpr double LIFE_TIMER_MIN = 3, LIFE_TIMER_MAX = 15.0;
    static constexpr double WIND_STRENGTH_MIN = 0.5, WIND_STRENGTH_MAX = 1.5;
    static constexpr double SPEED_SCALE = 100.0;
    static constexpr double INFLATE_SECONDS = 0.3;
    static constexpr double START_SCALE = 0.1;

    Bubble();

    struct Vec3 {
        double x = 0, y = 0, h = 0;
    };
    Vec3 wind_direction;
    Vec3 speed;
    double target_scale = 1;

    Sprite2D& sprite() const { return *sprite_; }
    Timer& life_timer() const { return *life_timer_; }
    double height() const;

    void init(Vec3 start, Vec3 initial_speed);
    void physics_process(double delta) override;

  private:
    void draw_wind();
    void burst();

    Sprite2D* sprite_ = nullptr;
    Timer* inflate_timer_ = nullptr;
    Timer* wind_timer_ = nullptr;
    Timer* life_timer_ = nullptr;
    bool burst_ = false;
};
