#pragma once

#include <memory>
#include <string>

#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "engine/ui/control.h"

class Button;
class GridContainer;
class HBoxContainer;
class ItemList;
class Popup;
class Scene_registry;

// The game's modal dialog: a message, a list or other content over the screen with an OK and a Cancel
// button, shown and awaited by its caller. It lives under a control that has a Gui above it.
// An answer does not close it: `ok` and `create_message` do so after `done`, and a caller that only
// called `center` closes it with `close`. Once closed it is freed at the end of that frame, so a caller
// reads `status` and `content` in the frame it got the answer.
class Dialog : public Control {
  public:
    enum class Status { PENDING, OK, CANCEL };

    static constexpr const char* SCENE = "ui/dialog";
    static constexpr int LARGE_HUD_FONT_SIZE = 38;
    static constexpr double DEFAULT_WIDTH = 760;

    Dialog();

    // A new dialog under `parent`. With `unfocusable` the popup is not exclusive, takes no focus and lets
    // input pass to the screen behind it.
    static Dialog& create(Control& parent, bool created_by_esc = false, bool unfocusable = false);
    // Shows the message centred without a Cancel button, waits for the answer, then closes the dialog.
    static Task<> create_message(Control& parent, std::string message);

    Status status = Status::PENDING;
    // Set when an "esc" press opened the dialog: that press must not close it.
    bool esc_on = false;

    Popup& popup;
    GridContainer& content;
    HBoxContainer& buttons;
    Button& ok_button;
    Button& cancel_button;

    Signal<> done;
    Signal<> ok_pressed;
    Signal<> cancel_pressed;

    void add_message(const std::string& text);
    // A list as wide as the dialog that grows with its items.
    ItemList& add_item_list();
    void remove_ok();
    // Cancel is taken out of the button row for good: `reset` does not bring it back.
    void remove_cancel();
    // Both buttons back, the content gone.
    void reset();
    bool is_empty() const;
    void set_width(double pixels);
    void center();
    // Shows the dialog, waits for the answer, closes the dialog: whether it was OK.
    Task<bool> ok();
    bool was_canceled() const { return status == Status::CANCEL; }
    void close();

    void _on_ok_pressed();
    void _on_cancel_pressed();

    void ready() override;
    void process(double delta) override;
    void draw(Canvas& canvas) const override;

  protected:
    // The buttons' texts at the large size when the option asks for it, and the focus on OK.
    void dialog_set_up();
    // Whether no other dialog's popup was opened above this one's.
    bool is_topmost() const;
    // Content added after the set-up follows the option too.
    void size_for_large_hud(Control& control) const;

  private:
    double width_ = DEFAULT_WIDTH;
    std::unique_ptr<Node> removed_cancel_;  // kept, so that `cancel_button` stays valid
};

// A dialog with only its OK button, shown at once. No screen opens it.
class Wobbloid_dialog : public Dialog {
  public:
    void ready() override;
};

void register_dialog_scene(Scene_registry& scenes);
