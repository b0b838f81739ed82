#pragma once

#include <string>

#include "engine/core/signal.h"
#include "engine/ui/gui.h"

// The root of one screen's interface: it takes the events of the App's input devices and follows the
// window's letterbox. A screen that is being left (queued for freeing) takes no more input, so that a
// burst of presses in the frame of a switch acts on one screen only.
class Screen : public Gui {
  public:
    explicit Screen(std::string name);

  private:
    void attach_to_devices();

    Connection events_;
    Connection resizes_;
};
