#pragma once

#include <string>

#include "engine/ui/button.h"

// A button that names itself when pressed, so that one handler can serve a whole grid of them.
class Button_with_pressed_id : public Button {
  public:
    explicit Button_with_pressed_id(std::string name = {}, std::string text = {});

    Signal<Button_with_pressed_id&> pressed_info;
};
