#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/scene/animation_player.h"

class Pimlet_body;
class Pimlet_skin;

// The body's main animation player. Its animations' method tracks call the limb operations, which
// swap which leg, foot or arm is drawn in front and lift or lower the feet as the legs swing.
class Pimlet_animations : public AnimationPlayer {
  public:
    explicit Pimlet_animations(std::string name = "Animations") : AnimationPlayer(std::move(name)) {}

    Pimlet_body* body = nullptr;  // the body whose views are moved

    // The skin whose shoes row the feet show (the pimlet's, also under a toy body).
    void init(std::shared_ptr<const Pimlet_skin> skin);

    // The "up" operations do nothing during "Idle" and "Walk": a tired pimlet's feet stay down.
    void walk_animation_leg_R_up();
    void walk_animation_leg_R_down();
    void walk_animation_leg_L_up();
    void walk_animation_leg_L_down();
    void walk_animation_leg_R_face_up();
    void walk_animation_leg_R_face_down();
    void walk_animation_leg_L_face_up();
    void walk_animation_leg_L_face_down();
    void walk_animation_arm_R_face_down();
    void walk_animation_arm_L_face_down();
    // Every "down" operation: all limbs back to rest.
    void all_down();

    // The limb operations above by name, with no arguments; then AnimationPlayer's methods.
    bool call_method(std::string_view name, const Array& args) override;

  private:
    int shoes_row() const;
    bool feet_stay_down() const;
    void run_operation(std::string_view name);

    std::shared_ptr<const Pimlet_skin> skin_;
};
