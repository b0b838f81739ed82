#pragma once

#include <array>
#include <memory>
#include <string>

#include "engine/core/signal.h"
#include "engine/ui/basic_controls.h"

class Button;
class Label;
class Objectives;
class Sprite2D;

// A pimlet's three objectives as a check list with a fourth row for all three. In play it shows the
// list alone and ticks it as the objectives are met; on a scoreboard it also shows the fun each row
// brought, and an OK button closes it.
class Objective_list : public Panel {
  public:
    static constexpr size_t NB_ROWS = 4;  // the three objectives, then all of them
    static constexpr double WIDTH = 760;
    static constexpr double ROW_HEIGHT = 60;

    explicit Objective_list(std::string name = "Objective_list");

    std::shared_ptr<Objectives> objectives;
    Signal<> done;

    void init_in_game(std::shared_ptr<Objectives> shown);
    void init_scoreboard(std::shared_ptr<Objectives> shown);
    // Ticks the three rows by the objectives' state.
    void update();

    struct Row {
        Control* row = nullptr;
        Sprite2D* check = nullptr;  // null once taken out
        Label* label = nullptr;
        Label* bonus = nullptr;  // null once taken out
    };
    const Row& row(size_t index) const { return rows_.at(index); }
    bool ticked(size_t index) const;
    // Names the objectives key: a key or pad name, or a face-button icon.
    Label& button() const { return *button_; }
    Sprite2D& button_icon() const { return *button_icon_; }
    Button* ok_button() const { return ok_button_; }

    void process(double delta) override;

  private:
    void set_texts();
    void set_ticked(size_t index, bool on);
    void remove(Node*& node);

    std::array<Row, NB_ROWS> rows_{};
    Label* button_ = nullptr;
    Sprite2D* button_icon_ = nullptr;
    Control* separator1_ = nullptr;
    Control* separator2_ = nullptr;
    Button* ok_button_ = nullptr;
};
