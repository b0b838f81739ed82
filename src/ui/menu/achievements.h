#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/control.h"

class AnimationPlayer;
class HBoxContainer;
class Label;
class Panel;

// The card of the achievements earned on an end screen, in a corner of the screen. It grants those of
// the card collection and of the modes played when it enters the tree; its screen pushes the others.
class Achievements : public Control {
  public:
    static constexpr double ITEM_WIDTH = 200;
    static constexpr double HEIGHT = 230;
    static constexpr double MARGIN = 40;  // from the top and right edges of the screen
    static constexpr const char* SHOW = "Show";

    Achievements();

    // Newly earned names, in the order earned.
    std::vector<std::string> new_ach;

    Panel& background;
    Label& heading;
    HBoxContainer& items;
    AnimationPlayer& animation;

    // Earns the title or achievement of that name; one already held is left out.
    void push(std::string_view name);
    // Shows what was earned, unless the store platform shows its own notifications.
    void display();

    void ready() override;
};
