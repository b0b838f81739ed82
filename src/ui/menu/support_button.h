#pragma once

#include "engine/ui/button.h"
#include "utils/utils.h"

class Scene_registry;

// The main menu's picture button that opens the support page of the translation "MORVANE_URL".
class Support_button : public BaseButton {
  public:
    static constexpr const char* SCENE = "ui/support_button";

    Support_button();

    // The system's browser unless a test stands in for it.
    Utils::Link_opener opener;

    void _on_pressed();
    void draw(Canvas& canvas) const override;
};

void register_support_button(Scene_registry& scenes);
