/*
 * Edits one line of UTF-8 text around a caret kept as a byte offset. Typed text enters through
 * insert_text, while erasing and caret moves come through gui_input. Both edits change text_ and
 * caret_ together and then emit text_changed. The boundary helpers keep the caret from landing
 * inside a multi-byte character, while max_length counts characters, not bytes.
 */
#include "engine/ui/line_edit.h"

#include <SDL_keycode.h>

#include <algorithm>

#include "engine/input/input_map.h"
#include "engine/scene/canvas.h"

namespace {

// In UTF-8 the bytes after a character's first have the form 10xxxxxx. "é" is C3 A9: A9 masked
// with C0 gives 80, so it continues, while C3 gives C0 and starts a character.
bool continues_character(char c) {
    return (static_cast<unsigned char>(c) & 0xc0) == 0x80;
}

size_t character_count(std::string_view text) {
    return static_cast<size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return !continues_character(c); }));
}

size_t previous_boundary(std::string_view text, size_t at) {
    if (at == 0) return 0;
    // Steps back at least one byte, then on past continuation bytes to the character's first byte.
    do {
        --at;
    } while (at > 0 && continues_character(text[at]));
    return at;
}

size_t next_boundary(std::string_view text, size_t at) {
    if (at >= text.size()) return text.size();
    do {
        ++at;
    } while (at < text.size() && continues_character(text[at]));
    return at;
}

// The longest start of `text` holding at most `count` whole characters.
std::string_view first_characters(std::string_view text, size_t count) {
    size_t at = 0;
    for (size_t taken = 0; taken < count && at < text.size(); ++taken)
        at = next_boundary(text, at);
    return text.substr(0, at);
}

}  // namespace

LineEdit::LineEdit(std::string name) : Control(std::move(name)) {
    focus_mode = Focus_mode::ALL;
}

void LineEdit::set_text(std::string text) {
    text_ = max_length > 0 ? std::string(first_characters(text, max_length)) : std::move(text);
    caret_ = text_.size();
}

void LineEdit::insert_text(std::string_view typed) {
    if (!editable || typed.empty()) return;
    if (max_length > 0) {
        // The min stops the unsigned subtraction from wrapping when the text is already longer
        // than a limit lowered later: limit 5 with 8 characters leaves room 0.
        const size_t room = max_length - std::min(max_length, character_count(text_));
        typed = first_characters(typed, room);
        if (typed.empty()) return;
    }
    text_.insert(caret_, typed);
    caret_ += typed.size();
    text_changed.emit(text_);
}

// Removes one whole character on either side of the caret. In "aé" with the caret at 3, erasing
// before removes bytes 1 and 2 and leaves the caret at 1.
void LineEdit::erase(bool before) {
    if (!editable) return;
    const size_t from = before ? previous_boundary(text_, caret_) : caret_;
    const size_t to = before ? caret_ : next_boundary(text_, caret_);
    // At either end of the text there is nothing to remove, so no signal goes out.
    if (from == to) return;
    text_.erase(from, to - from);
    caret_ = from;
    text_changed.emit(text_);
}

bool LineEdit::gui_input(const Ui_event& event) {
    if (event.kind == Ui_event::Kind::KEY && event.pressed) {
        switch (event.code) {
            case SDLK_BACKSPACE: erase(true); return true;
            case SDLK_DELETE: erase(false); return true;
            case SDLK_HOME: caret_ = 0; return true;
            case SDLK_END: caret_ = text_.size(); return true;
            default:
                // Typed characters come as text: their keys must not also move the focus or submit.
                return event.code >= SDLK_SPACE && event.code < SDLK_DELETE;
        }
    }
    if (event.is_action(Input_map::UI_LEFT)) {
        caret_ = previous_boundary(text_, caret_);
        return true;
    }
    if (event.is_action(Input_map::UI_RIGHT)) {
        caret_ = next_boundary(text_, caret_);
        return true;
    }
    if (event.is_action(Input_map::UI_ACCEPT)) {
        text_submitted.emit(text_);
        return true;
    }
    // Clicks are claimed, both press and release, but leave the caret where it is.
    return event.kind == Ui_event::Kind::MOUSE_BUTTON;
}

double LineEdit::margin() const {
    // Read from "normal" even while the "focus" box is drawn, so the text does not shift when the
    // focus changes.
    const Style_box_flat* box = get_theme_stylebox("normal");
    return box ? box->content_margin : 0;
}

Vector2 LineEdit::content_minimum_size() const {
    const double line = text_size(get_theme_font(), get_theme_font_size(), "Ag").y;
    // The width depends on the font and not on the text, so typing does not change the layout.
    return {line * 4, line + 2 * margin()};
}

void LineEdit::draw(Canvas& canvas) const {
    if (const Style_box_flat* box = get_theme_stylebox(has_focus() ? "focus" : "normal"))
        box->draw(canvas, {{}, size});
    const std::string font = get_theme_font();
    const int points = get_theme_font_size();
    const Color color = get_theme_color("font_color");
    const double line = text_size(font, points, "Ag").y;
    const Vector2 at{margin(), (size.y - line) / 2};
    if (text_.empty() && !placeholder_text.empty()) {
        canvas.draw_text(font, points, placeholder_text, at, {color.r, color.g, color.b, color.a * 0.5});
    } else if (!text_.empty()) {
        canvas.draw_text(font, points, text_, at, color);
    }
    if (has_focus()) {
        // The caret stands after the measured width of the text before it; the byte offset is a
        // valid cut because it lies on a character boundary.
        const double x = at.x + text_size(font, points, std::string_view(text_).substr(0, caret_)).x;
        canvas.draw_rect({{x, at.y}, {2, line}}, get_theme_color("caret_color"));
    }
}
