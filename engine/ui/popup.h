#pragma once

#include "engine/ui/control.h"

// A panel shown above everything else until it is hidden. An exclusive popup keeps the mouse and the
// focus to itself; a non-exclusive one lets the mouse reach what lies outside it; an unfocusable one
// never takes the focus, so keys still go to the screen behind. The focus held before it opened comes
// back when it closes. Its child controls fill it inside the panel's margins.
class Popup : public Control {
  public:
    static constexpr int Z_POPUP = 1000;

    explicit Popup(std::string name = {});

    bool exclusive = true;
    bool unfocusable = false;
    bool hide_on_cancel = false;  // "ui_cancel" closes it

    Signal<> about_to_popup;
    Signal<> popup_hide;

    std::string_view theme_type() const override { return "PopupPanel"; }

    void popup();
    // Shown in the middle of the interface, at least that large.
    void popup_centered(Vector2 minimum = {});
    void hide_popup();
    bool is_open() const { return open_; }

    void draw(Canvas& canvas) const override;

  protected:
    Vector2 content_minimum_size() const override;
    void arrange_children() override;

  private:
    friend class Gui;
    bool open_ = false;
};
