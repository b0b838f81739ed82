/*
 * Two ways to choose from a list of strings, both using -1 for no selection. OptionButton builds a
 * popup of buttons each time it opens; pressing one runs choose(), which closes the list, updates
 * the button's text and reports a change. ItemList has no child per item: it draws its rows itself
 * and finds the clicked row by arithmetic, so draw, gui_input and content_minimum_size must keep
 * to the same margins and row height.
 */
#include "engine/ui/list_controls.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input_map.h"
#include "engine/scene/canvas.h"
#include "engine/ui/containers.h"
#include "engine/ui/gui.h"
#include "engine/ui/popup.h"

namespace {

// A line of the open list: plain text, on the menu's hover colour when pointed at or focused.
class Menu_item : public Button {
  public:
    using Button::Button;

    // Theme look-ups go by this name, so the items take the menu's style and not a button's.
    std::string_view theme_type() const override { return "PopupMenu"; }
    void draw(Canvas& canvas) const override {
        if (is_hovered() || has_focus()) {
            if (const Style_box_flat* box = get_theme_stylebox("hover")) box->draw(canvas, {{}, size});
        }
        draw_text_at(canvas, 8, size.x - 8, false);
    }
};

}  // namespace

OptionButton::OptionButton(std::string name) : Button(std::move(name)) {
    pressed.connect(*this, [this] { show_list(); });
}

void OptionButton::add_item(std::string label) {
    items_.push_back(std::move(label));
    // The first item added becomes the selection, without a signal, so the button has a text to
    // show.
    if (selected_ < 0) select(0);
}

void OptionButton::clear() {
    items_.clear();
    selected_ = -1;
    text.clear();
}

std::string OptionButton::get_item_text(int index) const {
    return index >= 0 && index < get_item_count() ? items_[static_cast<size_t>(index)] : std::string();
}

void OptionButton::select(int index) {
    if (index < 0 || index >= get_item_count()) return;
    selected_ = index;
    text = items_[static_cast<size_t>(index)];
}

Popup* OptionButton::list_popup() const {
    // A list closed without a choice stays in popup_ until the next opening, so the pointer alone
    // does not mean that it is open.
    return popup_ && popup_->is_open() ? popup_ : nullptr;
}

void OptionButton::show_list() {
    if (items_.empty()) return;
    // The old list may still be there after a cancel; a new one is built so that it matches the
    // current items.
    if (popup_) popup_->queue_free();
    auto& popup = emplace_child<Popup>("List");
    popup_ = &popup;
    popup.exclusive = false;
    popup.hide_on_cancel = true;
    auto& column = popup.emplace_child<VBoxContainer>("Items");
    for (int index = 0; index < get_item_count(); ++index) {
        auto& item = column.emplace_child<Menu_item>("Item" + std::to_string(index),
                                                     items_[static_cast<size_t>(index)]);
        // The index is captured by value because the lambda outlives the loop.
        item.pressed.connect(*this, [this, index] { choose(index); });
    }
    popup.position = {0, size.y};
    popup.set_size({size.x, 0});
    popup.popup();
    // This must follow popup(): the list is hidden until then, and a hidden control is refused the
    // focus. The items were added in order, so the child index equals the item index.
    if (selected_ >= 0) static_cast<Control*>(column.child(static_cast<size_t>(selected_)))->grab_focus();
}

void OptionButton::choose(int index) {
    if (popup_) {
        popup_->hide_popup();
        // This runs inside the pressed signal of an item in that list, so the list is queued for
        // freeing and not deleted on the spot.
        popup_->queue_free();
        popup_ = nullptr;
    }
    // Compared before select() overwrites selected_. Choosing the current item again just closes
    // the list.
    const bool changed = index != selected_;
    select(index);
    if (changed) item_selected.emit(index);
}

ItemList::ItemList(std::string name) : Control(std::move(name)) {
    focus_mode = Focus_mode::ALL;
}

void ItemList::add_item(std::string text) {
    items_.push_back(std::move(text));
}

void ItemList::clear() {
    items_.clear();
    selected_ = -1;
}

std::vector<int> ItemList::get_selected_items() const {
    if (selected_ < 0) return {};
    return {selected_};
}

void ItemList::select(int index) {
    if (index >= 0 && index < get_item_count()) selected_ = index;
}

double ItemList::item_height() const {
    // The 6 leaves 3 above the text, where draw() places it, and 3 below.
    return text_size(get_theme_font(), get_theme_font_size(), "Ag").y + 6;
}

Vector2 ItemList::content_minimum_size() const {
    if (!auto_height) return {};
    double widest = 0;
    for (const std::string& item : items_)
        widest = std::max(widest, text_size(get_theme_font(), get_theme_font_size(), item).x);
    // Text starts 8 from the left (4 to the row, 4 inside it) and keeps 4 on the right, which
    // makes 12; the 8 is 4 above the first row and 4 below the last.
    return {widest + 12, item_height() * static_cast<double>(items_.size()) + 8};
}

void ItemList::pick(int index) {
    if (index < 0 || index >= get_item_count()) return;
    selected_ = index;
    item_selected.emit(index);
}

bool ItemList::gui_input(const Ui_event& event) {
    if (event.is_action(Input_map::UI_UP) || event.is_action(Input_map::UI_DOWN)) {
        // With nothing selected, Down gives 0 and picks the first item, while Up gives -2 and is
        // left unhandled.
        const int next = selected_ + (event.action == Input_map::UI_UP ? -1 : 1);
        // At either end the focus moves on.
        if (next < 0 || next >= get_item_count()) return false;
        pick(next);
        return true;
    }
    if (event.is_action(Input_map::UI_ACCEPT)) {
        if (selected_ >= 0) item_activated.emit(selected_);
        return true;
    }
    if (event.kind == Ui_event::Kind::MOUSE_BUTTON && event.pressed && event.code == Gui::LEFT_MOUSE_BUTTON) {
        // With rows 20 high, y = 50 gives floor(46 / 20) = 2. Floor matters in the top margin: y =
        // 2 gives -1, which pick() refuses, where plain truncation would hit row 0.
        const int index = static_cast<int>(std::floor((event.position.y - 4) / item_height()));
        // Without index >= 0, a click in the top margin with nothing selected would match -1 and
        // activate it.
        if (index == selected_ && index >= 0) {
            item_activated.emit(index);
        } else {
            pick(index);
        }
        return true;
    }
    return false;
}

void ItemList::draw(Canvas& canvas) const {
    if (const Style_box_flat* panel = get_theme_stylebox("panel")) panel->draw(canvas, {{}, size});
    const std::string font = get_theme_font();
    const int points = get_theme_font_size();
    const double height = item_height();
    for (int index = 0; index < get_item_count(); ++index) {
        const Rect2 row{{4, 4 + height * index}, {size.x - 8, height}};
        if (index == selected_) {
            if (const Style_box_flat* box = get_theme_stylebox("selected")) box->draw(canvas, row);
        }
        canvas.draw_text(font, points, items_[static_cast<size_t>(index)], row.position + Vector2{4, 3},
                         get_theme_color("font_color"));
    }
    draw_focus(canvas);
}
