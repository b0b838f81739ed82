#pragma once

#include <string>

#include "engine/ui/control.h"

// One line of text the player types. Text arrives through insert_text (the Gui's text input); the
// caret moves with "ui_left" and "ui_right", Backspace and Delete erase, "ui_accept" submits.
class LineEdit : public Control {
  public:
    explicit LineEdit(std::string name = {});

    std::string placeholder_text;
    size_t max_length = 0;  // in characters; 0: no limit
    bool editable = true;

    Signal<const std::string&> text_changed;
    Signal<const std::string&> text_submitted;

    std::string_view theme_type() const override { return "LineEdit"; }
    const std::string& get_text() const { return text_; }
    // Without the signal, as code does it; the caret goes to the end.
    void set_text(std::string text);
    // At the caret, cut to max_length; emits text_changed when something went in.
    void insert_text(std::string_view typed);
    size_t caret_column() const { return caret_; }  // in bytes, on a character boundary

    bool gui_input(const Ui_event& event) override;
    void draw(Canvas& canvas) const override;

  protected:
    Vector2 content_minimum_size() const override;

  private:
    void erase(bool before);
    double margin() const;

    std::string text_;
    size_t caret_ = 0;
};
