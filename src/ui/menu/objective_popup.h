#pragma once

#include <memory>

#include "engine/ui/control.h"

class ColorRect;
class Objective_list;
class Objectives;
class Popup;

// The overlay "Dialog" that darkens the screen behind its "Popup", which holds a pimlet's objective list
// as the end screens show it. The list's `done` (its OK, Esc) is for the screen to act on.
class Objective_popup : public Control {
  public:
    Objective_popup();

    ColorRect& overlay;
    Popup& popup;
    Objective_list& list;

    // Fills the list, lets the popup shrink to it and shows it in the middle, exclusive, its OK focused.
    void open(std::shared_ptr<Objectives> shown);
    void close();
    bool is_open() const;
};
