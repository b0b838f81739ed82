#pragma once

#include "pimlet/control/pimlet_control.h"

// Steers a pimlet that belongs to no timeline, such as a preview: the walking direction is set at once.
class Pimlet_control_puppet : public Pimlet_control {
  public:
    // No event, the facing untouched, and the signal every time so that the preview always follows.
    void set_directions(Vector2 direction) override;
};
