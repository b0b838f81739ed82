/*
 * Shows and hides a panel and keeps the Gui informed, which handles the focus and the stacking of
 * popups. open_ records whether the Gui has been told of the opening, so each opening is matched
 * by one closing, whether by hide_popup() or by leaving the tree.
 */
#include "engine/ui/popup.h"

#include <algorithm>

#include "engine/ui/basic_controls.h"
#include "engine/ui/gui.h"

namespace {

double margin_of(const Control& control, std::string_view box) {
    const Style_box_flat* style = control.get_theme_stylebox(box);
    return style ? style->content_margin : 0;
}

}  // namespace

Popup::Popup(std::string name) : Control(std::move(name)) {
    visible = false;
    z_index = Z_POPUP;
    // An absolute z keeps the popup at Z_POPUP whatever the z of its parent.
    z_as_relative = false;
    // Covers an open popup removed without hide_popup(); the Gui is told, but popup_hide is not
    // emitted.
    tree_exiting.connect(*this, [this] {
        if (!open_) return;
        open_ = false;
        if (Gui* owner = gui()) owner->popup_closed(*this);
    });
}

void Popup::popup() {
    // Emitted before the popup shows, so handlers can still fill it, and also when it is already
    // open.
    about_to_popup.emit();
    visible = true;
    if (open_) return;
    open_ = true;
    if (Gui* owner = gui()) {
        owner->popup_opened(*this);
        update_layout();
    }
}

void Popup::popup_centered(Vector2 minimum) {
    set_size({std::max(size.x, minimum.x), std::max(size.y, minimum.y)});
    update_layout();
    if (const Gui* owner = gui()) {
        const Control* parent_control = dynamic_cast<const Control*>(parent());
        const Vector2 origin = parent_control ? parent_control->get_global_rect().position : Vector2{};
        // The position is relative to the parent, hence the subtraction. A 400x200 popup in a
        // 1920x1080 Gui belongs at (760, 440); under a parent at (100, 50) that becomes (660,
        // 390).
        position = (owner->size - size) / 2 - origin;
    }
    popup();
}

void Popup::hide_popup() {
    visible = false;
    if (!open_) return;
    open_ = false;
    if (Gui* owner = gui()) owner->popup_closed(*this);
    popup_hide.emit();
}

void Popup::draw(Canvas& canvas) const {
    if (const Style_box_flat* panel = get_theme_stylebox("panel")) panel->draw(canvas, {{}, size});
}

Vector2 Popup::content_minimum_size() const {
    return stacked_minimum_size(*this, margin_of(*this, "panel"));
}

void Popup::arrange_children() {
    const double margin = margin_of(*this, "panel");
    stack_children(*this, {{margin, margin}, size - Vector2{2 * margin, 2 * margin}});
}
