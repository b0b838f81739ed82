#include "ui/menu/objective_popup.h"

#include "app.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/containers.h"
#include "engine/ui/label.h"
#include "engine/ui/popup.h"
#include "pimlet/objectives.h"
#include "ui/music.h"
#include "utils/input_actions.h"
#include "utils/utils.h"

namespace {

constexpr Color OVERLAY{0.05, 0.05, 0.1, 0.45};
constexpr double LIST_WIDTH = 760;

}  // namespace

Scoreboard_objective_list::Scoreboard_objective_list(std::string name) : Panel(std::move(name)) {
    fit_children = true;
    auto& column = emplace_child<VBoxContainer>("Box");
    column.separation = 16;
    rows_ = &column.emplace_child<VBoxContainer>("Rows");
    rows_->separation = 8;
    ok_button_ = &column.emplace_child<Button>("OK", tr("OK"));
    ok_button_->focus_mode = Focus_mode::ALL;
    ok_button_->custom_minimum_size = {220, 64};
    ok_button_->size_flags_horizontal = SIZE_SHRINK_CENTER;
    ok_button_->pressed.connect(*this, [this] {
        music().click();
        done.emit();
    });
}

void Scoreboard_objective_list::init_scoreboard(std::shared_ptr<Objectives> shown) {
    objectives = std::move(shown);
    Utils::clear_children(*rows_);
    if (!objectives) return;
    for (size_t i = 0; i < objectives->objectives.size(); ++i) {
        auto& row = rows_->emplace_child<Label>(
            "Row", (objectives->done(i) ? "[x] " : "[ ] ") + objectives->obj_string(i));
        row.autowrap = true;
        row.custom_minimum_size.x = LIST_WIDTH;
    }
}

void Scoreboard_objective_list::process(double delta) {
    (void)delta;
    if (is_visible_in_tree() && App::current().input().is_action_just_pressed(input_actions::ESC))
        done.emit();
}

Objective_popup::Objective_popup()
    : Control("Dialog"),
      overlay(emplace_child<ColorRect>("Overlay", OVERLAY)),
      popup(emplace_child<Popup>("Popup")),
      list(popup.emplace_child<Scoreboard_objective_list>()) {
    layout_preset = Layout_preset::FULL_RECT;
    overlay.layout_preset = Layout_preset::FULL_RECT;
    visible = false;
}

void Objective_popup::open(std::shared_ptr<Objectives> shown) {
    list.init_scoreboard(std::move(shown));
    popup.reset_size();
    popup.exclusive = true;
    visible = true;
    popup.popup_centered();
    if (Button* ok = list.ok_button()) ok->grab_focus();
}

void Objective_popup::close() {
    popup.exclusive = false;
    popup.hide_popup();
    visible = false;
}

bool Objective_popup::is_open() const {
    return visible && popup.is_open();
}
