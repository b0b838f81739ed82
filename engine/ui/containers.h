#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/ui/control.h"

// Its visible child controls in a row or a column, each at least its minimum; the room left goes to
// those that expand along the box, by their stretch ratios.
class BoxContainer : public Control {
  public:
    BoxContainer(std::string name, bool vertical);

    double separation = 4;

  protected:
    Vector2 content_minimum_size() const override;
    void arrange_children() override;

  private:
    bool vertical_;
};

class VBoxContainer : public BoxContainer {
  public:
    explicit VBoxContainer(std::string name = {}) : BoxContainer(std::move(name), true) {}
};

class HBoxContainer : public BoxContainer {
  public:
    explicit HBoxContainer(std::string name = {}) : BoxContainer(std::move(name), false) {}
};

// Its visible child controls in rows of `columns`: each column as wide as its widest child, each row
// as tall as its tallest; the room left goes to the columns and rows where a child expands.
class GridContainer : public Control {
  public:
    explicit GridContainer(std::string name = {}, int columns = 1);

    int columns;
    double h_separation = 4;
    double v_separation = 4;

  protected:
    Vector2 content_minimum_size() const override;
    void arrange_children() override;

  private:
    struct Tracks {
        std::vector<double> widths, heights;
        std::vector<bool> wide, tall;  // a child expands there
    };
    Tracks measure() const;
};

// Its children over each other, inside margins.
class MarginContainer : public Control {
  public:
    explicit MarginContainer(std::string name = {}, double margin = 0);

    double margin_left, margin_top, margin_right, margin_bottom;

  protected:
    Vector2 content_minimum_size() const override;
    void arrange_children() override;
};

// Shows part of one larger child, moved by the scroll offsets. Only the visible part takes the mouse.
class ScrollContainer : public Control {
  public:
    explicit ScrollContainer(std::string name = {});

    bool horizontal_enabled = true;
    bool vertical_enabled = true;
    double scroll_horizontal = 0;
    double scroll_vertical = 0;
    bool follow_focus = false;  // scrolls to whatever inside it takes the focus

    // Scrolls as little as needed for a control inside to show whole.
    void ensure_control_visible(const Control& control);
    Vector2 max_scroll() const;
    std::optional<Vector2> children_clip_size() const override { return size; }

  protected:
    Vector2 content_minimum_size() const override;
    void arrange_children() override;

  private:
    Control* content() const;
};

// Pages (its child controls) of which one shows under a row of tabs. It takes the focus itself:
// "ui_left" and "ui_right" turn the pages while it has it.
class TabContainer : public Control {
  public:
    explicit TabContainer(std::string name = {});

    Signal<int> tab_changed;

    std::string_view theme_type() const override { return "TabContainer"; }
    int get_current_tab() const { return current_; }
    void set_current_tab(int tab);
    int get_tab_count() const;
    Control* get_tab_control(int tab) const;
    // The page's name unless set.
    void set_tab_title(int tab, std::string title);
    std::string get_tab_title(int tab) const;
    double tab_height() const;

    bool gui_input(const Ui_event& event) override;
    void draw(Canvas& canvas) const override;

  protected:
    Vector2 content_minimum_size() const override;
    void arrange_children() override;

  private:
    std::vector<Control*> pages() const;
    Rect2 tab_rect(int tab) const;

    int current_ = 0;
    std::vector<std::string> titles_;
};
