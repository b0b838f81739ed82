#pragma once

#include <string>

#include "engine/core/signal.h"
#include "engine/ui/control.h"

// The count-down over the playground at the start of a chase, and the word shown at its end. For now it
// only keeps what it was asked to show and says at once that it is over.
class Start_counter : public Control {
  public:
    explicit Start_counter(std::string name = "Start_counter") : Control(std::move(name)) { visible = false; }

    std::string message;
    bool started = false;

    Signal<> over;

    void start() {
        visible = true;
        started = true;
        over.emit();
    }
    void display(const std::string& text) {
        visible = true;
        message = text;
    }
};
