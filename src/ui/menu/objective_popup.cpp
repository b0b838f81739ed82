#include "ui/menu/objective_popup.h"

#include "app.h"
#include "engine/ui/basic_controls.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/popup.h"
#include "engine/ui/theme.h"
#include "ui/objective_list.h"

namespace {

constexpr Color OVERLAY{0.05, 0.05, 0.1, 0.45};

}  // namespace

Objective_popup::Objective_popup()
    : Control("Dialog"),
      overlay(emplace_child<ColorRect>("Overlay", OVERLAY)),
      popup(emplace_child<Popup>("Popup")),
      list(popup.emplace_child<Objective_list>()) {
    layout_preset = Layout_preset::FULL_RECT;
    overlay.layout_preset = Layout_preset::FULL_RECT;
    // The list draws its own paper: the popup only places it.
    Style_box_flat bare;
    bare.draw_center = false;
    bare.content_margin = 0;
    popup.add_theme_stylebox_override("panel", bare);
    visible = false;
}

void Objective_popup::open(std::shared_ptr<Objectives> shown) {
    list.init_scoreboard(std::move(shown));
    // The all-done row says what it stands for, as it does in play.
    if (Label* all = list.row(Objective_list::NB_ROWS - 1).label) all->text = tr("OBJ_FUN");
    // The list sizes itself to its rows; the popup fits around that.
    list.custom_minimum_size = list.size;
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
