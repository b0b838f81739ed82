#pragma once

#include <string>
#include <vector>

#include "engine/ui/button.h"

class Popup;

// A button showing the selected item of a list; pressing it opens the list in a popup, where choosing
// an item selects it and emits item_selected. The focus comes back to the button.
class OptionButton : public Button {
  public:
    explicit OptionButton(std::string name = {});

    Signal<int> item_selected;

    std::string_view theme_type() const override { return "OptionButton"; }
    void add_item(std::string label);
    void clear();
    int get_item_count() const { return static_cast<int>(items_.size()); }
    std::string get_item_text(int index) const;
    int get_selected() const { return selected_; }
    // Without the signal, as code does it.
    void select(int index);

    void show_list();
    // The open list, or null.
    Popup* list_popup() const;

  private:
    void choose(int index);

    std::vector<std::string> items_;
    int selected_ = -1;
    Popup* popup_ = nullptr;  // a child of this button
};

// Lines of text, one of which may be selected: by a click, or by "ui_up" and "ui_down" while it has the
// focus; "ui_accept" or a second click on the same line activates it. With auto_height it is as tall
// as its items.
class ItemList : public Control {
  public:
    explicit ItemList(std::string name = {});

    bool auto_height = false;

    Signal<int> item_selected;
    Signal<int> item_activated;

    std::string_view theme_type() const override { return "ItemList"; }
    void add_item(std::string text);
    void clear();
    int get_item_count() const { return static_cast<int>(items_.size()); }
    const std::string& get_item_text(int index) const { return items_.at(static_cast<size_t>(index)); }
    // Empty when nothing is selected.
    std::vector<int> get_selected_items() const;
    bool is_selected(int index) const { return index == selected_ && index >= 0; }
    void select(int index);
    void deselect_all() { selected_ = -1; }
    double item_height() const;

    bool gui_input(const Ui_event& event) override;
    void draw(Canvas& canvas) const override;

  protected:
    Vector2 content_minimum_size() const override;

  private:
    void pick(int index);

    std::vector<std::string> items_;
    int selected_ = -1;
};
