#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/animation_player.h"
#include "utils/character_body.h"

class Sprite2D;
class Teacher_body;

// The teacher body's animation player: the method keys of "Idle", "Run" and "Scold" lift and lower the
// feet and swap which arm is drawn in front.
class Teacher_animations : public AnimationPlayer {
  public:
    static constexpr double FOOT_DOWN_Y = 800;
    static constexpr double FOOT_LIFTED_Y = 900;

    explicit Teacher_animations(std::string name = "Animations") : AnimationPlayer(std::move(name)) {}

    Teacher_body* body = nullptr;

    void all_down();
    // The "up" operations do nothing while "Idle" plays: a standing teacher keeps both feet down.
    void walk_animation_leg_R_up();
    void walk_animation_leg_R_down();
    void walk_animation_leg_L_up();
    void walk_animation_leg_L_down();
    void walk_animation_arm_R_face_down();
    void walk_animation_arm_L_face_down();

    bool call_method(std::string_view name, const Array& args) override;

  private:
    void foot(const char* path, bool in_front, double row_y, bool set_order = true);
};

// The teacher's drawn body: five views of one sheet, the arms that swing while walking and the two arms
// of the scold pose.
class Teacher_body : public Character_body {
  public:
    static constexpr double ARMS_IDLE_Y = 600;
    static constexpr double ARMS_RUN_Y = 700;

    explicit Teacher_body(std::string name = "Body") : Character_body(std::move(name)) {}

    Sprite2D* arm_hold = nullptr;
    Sprite2D* arm_scold = nullptr;
    std::vector<Sprite2D*> arms;  // every "Arm_R" and "Arm_L"

    // Finds the arms, hides the views and the scold arms.
    void setup();
    void play_animation(const std::string& name);
    Teacher_animations& animations() const;
};

// The body with its views, arms, feet and animations, named as the teacher addresses them.
void build_teacher_body(Teacher_body& body);
