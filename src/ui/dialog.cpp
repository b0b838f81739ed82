/*
 * Builds a dialog in code, shows its popup and reports the answer through a signal. A button or
 * the "esc" press sets status and then emits done, which resumes a caller waiting in ok or
 * create_message; that coroutine closes the dialog. Callers add content and set the width before
 * center shows the popup. Several dialogs can be open at once, so "esc" is answered only by one
 * that has no other dialog's popup above it.
 */
#include "ui/dialog.h"

#include <algorithm>

#include "app.h"
#include "engine/input/input.h"
#include "engine/resources/scene_registry.h"
#include "engine/scene/canvas.h"
#include "engine/ui/button.h"
#include "engine/ui/containers.h"
#include "engine/ui/gui.h"
#include "engine/ui/label.h"
#include "engine/ui/list_controls.h"
#include "engine/ui/popup.h"
#include "ui/music.h"
#include "utils/input_actions.h"
#include "utils/options.h"
#include "utils/utils.h"

namespace {

constexpr Color OVERLAY{0.05, 0.05, 0.1, 0.45};
constexpr double BUTTON_WIDTH = 220;

VBoxContainer& add_column(Popup& popup) {
    auto& column = popup.emplace_child<VBoxContainer>("Box");
    column.separation = 24;
    return column;
}

HBoxContainer& add_button_row(VBoxContainer& column) {
    auto& row = column.emplace_child<HBoxContainer>("Buttons");
    row.separation = 40;
    row.size_flags_horizontal = SIZE_SHRINK_CENTER;
    return row;
}

Button& add_button(HBoxContainer& row, const char* name, const char* key) {
    auto& button = row.emplace_child<Button>(name, tr(key));
    button.focus_mode = Focus_mode::ALL;
    button.custom_minimum_size = {BUTTON_WIDTH, 64};
    return button;
}

// Starts at the node itself and climbs its parents; null when no dialog holds it.
const Dialog* dialog_holding(const Node& node) {
    for (const Node* at = &node; at; at = at->parent()) {
        if (const auto* dialog = dynamic_cast<const Dialog*>(at)) return dialog;
    }
    return nullptr;
}

}  // namespace

// The members are built in the order of their declaration, and that order matters: the initialiser
// of content creates the column "Box", which the one of buttons then finds by name, and both
// buttons need the finished row.
Dialog::Dialog()
    : Control("Dialog"),
      popup(emplace_child<Popup>("Popup")),
      content(add_column(popup).emplace_child<GridContainer>("Content", 1)),
      buttons(add_button_row(*popup.get_node_as<VBoxContainer>("Box"))),
      ok_button(add_button(buttons, "OK", "OK")),
      cancel_button(add_button(buttons, "Cancel", "CANCEL")) {
    layout_preset = Layout_preset::FULL_RECT;
    // Dialogs answer while the game is paused (the exit prompt of an offline game).
    process_mode = Process_mode::ALWAYS;
    content.size_flags_horizontal = SIZE_EXPAND_FILL;
    content.v_separation = 12;
    ok_button.pressed.connect(*this, [this] { _on_ok_pressed(); });
    cancel_button.pressed.connect(*this, [this] { _on_cancel_pressed(); });
}

Dialog& Dialog::create(Control& parent, bool created_by_esc, bool unfocusable) {
    auto& dialog = parent.emplace_child<Dialog>();
    dialog.esc_on = created_by_esc;
    if (unfocusable) {
        dialog.popup.exclusive = false;
        dialog.popup.unfocusable = true;
        dialog.mouse_filter = Mouse_filter::IGNORE;
    }
    return dialog;
}

Task<> Dialog::create_message(Control& parent, std::string message) {
    Dialog& dialog = create(parent);
    dialog.remove_cancel();
    dialog.add_message(message);
    dialog.center();
    co_await dialog.done;
    // The answer only emitted done, so the dialog is still there after the wait and has to be
    // closed here.
    dialog.close();
}

void Dialog::ready() {
    dialog_set_up();
}

void Dialog::dialog_set_up() {
    if (options().large_hud) {
        ok_button.add_theme_font_size_override("font_size", LARGE_HUD_FONT_SIZE);
        cancel_button.add_theme_font_size_override("font_size", LARGE_HUD_FONT_SIZE);
    }
    ok_button.grab_focus();
}

void Dialog::size_for_large_hud(Control& control) const {
    if (options().large_hud) control.add_theme_font_size_override("font_size", LARGE_HUD_FONT_SIZE);
}

void Dialog::add_message(const std::string& text) {
    content.columns = 1;
    auto& label = content.emplace_child<Label>("Message", text);
    label.autowrap = true;
    label.horizontal_alignment = Horizontal_alignment::CENTER;
    label.size_flags_horizontal = SIZE_EXPAND_FILL;
    // The width is read now, so set_width comes before the message: the default 760 gives a label
    // of at least 680.
    label.custom_minimum_size.x = width_ - 80;
    size_for_large_hud(label);
}

ItemList& Dialog::add_item_list() {
    content.columns = 1;
    auto& list = content.emplace_child<ItemList>("List");
    list.auto_height = true;
    list.focus_mode = Focus_mode::ALL;
    list.size_flags_horizontal = SIZE_EXPAND_FILL;
    size_for_large_hud(list);
    return list;
}

void Dialog::remove_ok() {
    ok_button.disabled = true;
    ok_button.visible = false;
}

void Dialog::remove_cancel() {
    cancel_button.disabled = true;
    cancel_button.visible = false;
    // The check lets this be called twice: the second time the button is no longer in the row, and
    // the kept pointer must not be replaced.
    if (cancel_button.parent() == &buttons) removed_cancel_ = buttons.remove_child(cancel_button);
}

void Dialog::reset() {
    ok_button.disabled = false;
    ok_button.visible = true;
    if (cancel_button.parent() == &buttons) {
        cancel_button.disabled = false;
        cancel_button.visible = true;
    }
    // Only the content is cleared; status keeps the last answer and the width stays.
    Utils::clear_children(content);
}

bool Dialog::is_empty() const {
    return content.child_count() == 0;
}

void Dialog::set_width(double pixels) {
    width_ = pixels;
    popup.custom_minimum_size.x = pixels;
}

void Dialog::center() {
    // Never narrows the popup: a minimum of 900 set on it stays 900 with a width of 760.
    popup.custom_minimum_size.x = std::max(popup.custom_minimum_size.x, width_);
    popup.popup_centered();
    // After remove_ok the button is hidden and must not take the focus.
    if (!ok_button.has_focus() && ok_button.visible) ok_button.grab_focus();
}

Task<bool> Dialog::ok() {
    center();
    co_await done;
    close();
    // Still readable after close, which only queues the dialog to be freed.
    co_return status == Status::OK;
}

void Dialog::close() {
    // The node lives on until the frame ends, so the popup gives up its exclusive hold at once.
    popup.exclusive = false;
    queue_free();
}

void Dialog::_on_ok_pressed() {
    music().click();
    // Set before done is emitted, because whoever waits on the signal reads it.
    status = Status::OK;
    done.emit();
    ok_pressed.emit();
}

void Dialog::_on_cancel_pressed() {
    music().click();
    status = Status::CANCEL;
    done.emit();
    cancel_pressed.emit();
}

bool Dialog::is_topmost() const {
    const Gui* owner = gui();
    if (!owner) return true;
    const std::vector<Popup*> open = owner->open_popups();
    const auto mine = std::find(open.begin(), open.end(), &popup);
    // When this popup is not in the list, the whole list is searched. With [A, this, menu, B] only
    // menu and B are looked at: a menu outside any dialog is passed over, and B's dialog makes the
    // answer false.
    for (auto above = mine == open.end() ? open.begin() : mine + 1; above != open.end(); ++above) {
        const Dialog* holder = dialog_holding(**above);
        if (holder && holder != this) return false;
    }
    return true;
}

void Dialog::process(double delta) {
    (void)delta;
    // The press that opened the dialog can still count as just pressed in the first frame, so that
    // frame is skipped.
    if (esc_on) {
        esc_on = false;
        return;
    }
    if (!App::current().input().is_action_just_pressed(input_actions::ESC) || !is_topmost()) return;
    // Counts as a cancel even when the Cancel button was removed, but emits only done, not
    // cancel_pressed.
    status = Status::CANCEL;
    done.emit();
}

void Dialog::draw(Canvas& canvas) const {
    // The screen is dimmed only when the dialog takes the focus from it.
    if (!popup.unfocusable) canvas.draw_rect({{}, size}, OVERLAY);
}

// Replaces the base's ready, so dialog_set_up does not run; the focus on OK comes from center.
void Wobbloid_dialog::ready() {
    remove_cancel();
    center();
}

void register_dialog_scene(Scene_registry& scenes) {
    scenes.add(Dialog::SCENE, {}, [](const Loaded_files&) { return std::make_unique<Dialog>(); });
}
