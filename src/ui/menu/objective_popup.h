#pragma once

#include <memory>
#include <string>

#include "engine/core/signal.h"
#include "engine/ui/basic_controls.h"

class Button;
class ColorRect;
class Label;
class Objectives;
class Popup;
class VBoxContainer;

// A pimlet's three objectives with their checks and an OK button, as the end screens show them. Esc or
// OK emits `done`; whoever shows the list decides whether that closes it.
class Scoreboard_objective_list : public Panel {
  public:
    explicit Scoreboard_objective_list(std::string name = "Objective_list");

    std::shared_ptr<Objectives> objectives;
    Signal<> done;

    void init_scoreboard(std::shared_ptr<Objectives> shown);
    Button* ok_button() const { return ok_button_; }

    void process(double delta) override;

  private:
    VBoxContainer* rows_ = nullptr;
    Button* ok_button_ = nullptr;
};

// The overlay "Dialog" that darkens the screen behind its "Popup", which holds the objective list.
class Objective_popup : public Control {
  public:
    Objective_popup();

    ColorRect& overlay;
    Popup& popup;
    Scoreboard_objective_list& list;

    // Fills the list, lets the popup shrink to it and shows it in the middle, exclusive, its OK focused.
    void open(std::shared_ptr<Objectives> shown);
    void close();
    bool is_open() const;
};
