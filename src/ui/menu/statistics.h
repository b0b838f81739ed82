#pragma once

#include <string_view>

#include "ui/menu.h"

class Button;
class GridContainer;
class Label;
class RichTextLabel;
class Scene_registry;

// The player's career: the counters of the progress record, the cards collected and the grid of the 25
// titles and achievements, the ones not earned yet kept secret.
class Statistics : public Menu {
  public:
    static constexpr int CELL_FONT_SIZE = 18;
    static constexpr double CELL_LABEL_WIDTH = 180;
    static constexpr int GRID_COLUMNS = 5;

    Statistics();

    Label& title;
    RichTextLabel& career;
    Button& ok;
    Label& ach_title;
    GridContainer& achievements;

    void ready() override;
    void _on_ok_pressed();

  private:
    void fill_achievements();
};

void register_statistics_scene(Scene_registry& scenes);
