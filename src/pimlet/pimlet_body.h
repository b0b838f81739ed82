#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pimlet/pimlet_config.h"
#include "pimlet/pimlet_sprites.h"
#include "utils/character_body.h"

class Particle_emitter;
class Pimlet_animations;
class Pimlet_skin;
class Sound_player_2d;
class Sprite2D;
class Timer;

// What a pimlet looks like: a rig of sprites in five views and five whole-body poses, painted with a
// skin, with an expression per mood, blinking, the slap and cry effects, and the easing that hides
// rewind corrections. Equipment may lend it a rig of its own to draw on (a surrogate).
class Pimlet_body : public Character_body {
  public:
    enum class Arm_state { IDLE, MOVE, SLAP };
    enum class Leg_state { IDLE, MOVE };
    using Mood = Pimlet_config::Mood;

    static constexpr const char* VIEWS[] = {"Skin_D", "Skin_DS", "Skin_S", "Skin_US", "Skin_U"};
    static constexpr const char* POSES[] = {"Cry", "Sleep", "Celebrate", "Waiting", "Caught"};
    // The eyes whose column follows the mood, with their offsets within a column group.
    static constexpr const char* EYE_PATHS[] = {"Skin_D/Hip/Torso/Head/Eyes", "Skin_DS/Hip/Torso/Head/Eyes",
                                                "Skin_S/Hip/Torso/Head/Eyes"};
    static constexpr int SLAP_EYES_X = 1200;
    static constexpr int CLOSED_EYES_X = 0;
    static constexpr int CELEBRATE_EYES_X = 600;
    static constexpr int ARMS_REST_Y = 900;
    static constexpr int ARMS_MOVE_Y = 1000;
    static constexpr int LEGS_REST_Y = 1300;
    static constexpr int LEGS_MOVE_Y = 1400;
    static constexpr int SHOES_REST_Y = 1500;
    static constexpr double BLINK_MIN_WAIT = 0.5;
    static constexpr double BLINK_MAX_WAIT = 5;
    static constexpr double BLINK_CLOSED_TIME = 0.08;
    static constexpr double BOOM_GROWTH = 0.15;  // share of the boom's life spent growing
    static constexpr double SMOOTHING = 0.25;    // share of the offset taken back per physics step

    // Eye and mouth columns of a mood on the sheet.
    static int eyes_column(Mood mood);
    static int mouth_column(Mood mood);

    // Builds the rig, the poses, the animation players and the effects.
    explicit Pimlet_body(std::string name = "Body");
    ~Pimlet_body() override;

    std::shared_ptr<Pimlet_skin> skin;  // menus edit the previews' records in place
    std::shared_ptr<Pimlet_sprites> sprites;
    std::shared_ptr<Pimlet_sprites> internal_sprites;
    bool is_blinking = false;
    Mood current_mood = Pimlet_config::HAPPY;
    std::shared_ptr<Pimlet_sprites> surrogate;
    std::string surrogate_position;  // "D", "DS", "S" (one view) or "all"
    std::optional<Vector2> saved_position;

    void ready() override;
    void physics_process(double delta) override;

    void set_skin(std::shared_ptr<Pimlet_skin> new_skin);
    static void update_skin(const std::vector<Sprite2D*>& list, Pimlet_picture picture, int row);
    static void update_skin(const std::vector<Sprite2D*>& list, const Pimlet_style& style);
    static void update_color(const std::vector<Sprite2D*>& list, Color color = {1, 1, 1, 1});

    virtual void play_animation(const std::string& name);
    void update_mood(Mood mood);
    void set_arms(Arm_state state);
    // Without a shoes row, the skin's.
    void set_legs(Leg_state state, int shoes_row = -1);
    void set_wind(bool visible);
    void play_boom();
    void cancel_cry();
    void pause_animation();
    void resume_animation();

    void init_from_surrogate(std::shared_ptr<Pimlet_sprites> rig, std::string position);
    void init_from_internal_sprites();
    Node2D* get_skin_node(const std::string& name) const override;

    double get_body_height() const;

    void push_position();
    void pop_position();
    void clear_position();

    // The nodes the body drives, found once.
    Pimlet_animations& animations() const { return *animations_; }
    Timer& eye_blink_timer() const { return *eye_blink_timer_; }
    Sprite2D& boom() const { return *boom_; }
    Timer& boom_timer() const { return *boom_timer_; }
    Sound_player_2d& cry_sound() const { return *cry_sound_; }
    Sound_player_2d& slap_sound() const { return *slap_sound_; }
    Node2D& pose(const std::string& name) const;

  private:
    void on_blink_timeout();
    void restart_blink_timer();
    // Every eye the mood reaches, at `column` plus its view's offset.
    void set_eyes_column(int column);
    void hide_views_and_poses();
    void stop_pose(const char* name);
    void start_pose(const char* name);
    void hide_current_view();
    void lift_shoes();
    void set_tears(bool on);
    void play_cry_sound();
    std::string owner_name() const;

    bool paused_while_playing_ = false;
    Pimlet_animations* animations_ = nullptr;
    Timer* eye_blink_timer_ = nullptr;
    Sprite2D* boom_ = nullptr;
    Timer* boom_timer_ = nullptr;
    Sound_player_2d* cry_sound_ = nullptr;
    Sound_player_2d* slap_sound_ = nullptr;
    Particle_emitter* tears_l_ = nullptr;
    Particle_emitter* tears_r_ = nullptr;
    Particle_emitter* zzzz_ = nullptr;
    Particle_emitter* stars_ = nullptr;
    Particle_emitter* rain_ = nullptr;
    Sprite2D* cloud_ = nullptr;
};
