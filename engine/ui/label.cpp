/*
 * Splits a text at newlines, wraps the pieces between words when autowrap is on, and draws the
 * lines one line height apart. The minimum height and the drawing both come from lines(), so they
 * agree for a given width. Nothing is cached here: the lines are rebuilt from the current text,
 * font and size.x on every call.
 */
#include "engine/ui/label.h"

#include <algorithm>

#include "engine/scene/canvas.h"

// Greedy: words join the line until the next one would make it too wide. With one unit per
// character and a width of 5, "aa bb cc" gives "aa bb" (exactly 5 still fits) and "cc".
std::vector<std::string> wrap_words(std::string_view paragraph, double width,
                                    const std::function<double(const std::string&)>& measure) {
    std::vector<std::string> lines;
    std::string line;
    size_t at = 0;
    // The test is <= so that an empty paragraph still runs once and yields one empty line.
    while (at <= paragraph.size()) {
        size_t end = paragraph.find(' ', at);
        if (end == std::string_view::npos) end = paragraph.size();
        const std::string_view word = paragraph.substr(at, end - at);
        std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
        // Without the empty check, an overlong first word would push a blank line before itself.
        if (!line.empty() && measure(candidate) > width) {
            lines.push_back(std::move(line));
            line = std::string(word);
        } else {
            line = std::move(candidate);
        }
        at = end + 1;
    }
    lines.push_back(std::move(line));
    return lines;
}

// The result is negative when the line is wider than the box: centring 120 in 100 starts at -10,
// so the overflow is shared by both sides.
double aligned_x(Horizontal_alignment alignment, double box_width, double line_width) {
    switch (alignment) {
        case Horizontal_alignment::LEFT: return 0;
        case Horizontal_alignment::CENTER: return (box_width - line_width) / 2;
        case Horizontal_alignment::RIGHT: break;
    }
    return box_width - line_width;
}

namespace {

// The views point into the given text, which must outlive them. "a\n" gives "a" and an empty
// paragraph, and an empty text gives one empty paragraph.
std::vector<std::string_view> paragraphs(std::string_view text) {
    std::vector<std::string_view> out;
    size_t at = 0;
    while (true) {
        const size_t end = text.find('\n', at);
        out.push_back(text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at));
        if (end == std::string_view::npos) return out;
        at = end + 1;
    }
}

}  // namespace

Label::Label(std::string name, std::string text) : Control(std::move(name)), text(std::move(text)) {
    mouse_filter = Mouse_filter::IGNORE;
}

double Label::line_height() const {
    // A fixed sample keeps the height the same for every line, blank ones included.
    return text_size(get_theme_font(), font_size(), "Ag").y;
}

std::vector<std::string> Label::lines() const {
    std::vector<std::string> out;
    const std::string font = get_theme_font();
    const int points = font_size();
    for (const std::string_view paragraph : paragraphs(text)) {
        if (!autowrap) {
            out.emplace_back(paragraph);
            continue;
        }
        auto wrapped = wrap_words(paragraph, size.x,
                                  [&](const std::string& line) { return text_size(font, points, line).x; });
        out.insert(out.end(), std::make_move_iterator(wrapped.begin()),
                   std::make_move_iterator(wrapped.end()));
    }
    return out;
}

double Label::text_width() const {
    double widest = 0;
    for (const std::string_view paragraph : paragraphs(text))
        widest = std::max(widest, text_size(get_theme_font(), font_size(), paragraph).x);
    return widest;
}

Vector2 Label::content_minimum_size() const {
    // Until it is given a width, a wrapping label asks for one line.
    if (text.empty() || (autowrap && size.x <= 1)) return {autowrap ? 1.0 : 0.0, line_height()};
    const double height = line_height() * static_cast<double>(lines().size());
    // A wrapping label takes the width it is given and grows downwards.
    return {autowrap ? 1.0 : text_width(), height};
}

void Label::draw(Canvas& canvas) const {
    const std::string font = get_theme_font();
    const int points = font_size();
    const Color color = get_theme_color("font_color", {1, 1, 1, 1});
    const std::vector<std::string> shown = lines();
    const double height = line_height();
    double y = vertical_center ? (size.y - height * static_cast<double>(shown.size())) / 2 : 0;
    for (const std::string& line : shown) {
        // A blank line draws nothing but still moves y down.
        if (!line.empty()) {
            const double width = text_size(font, points, line).x;
            canvas.draw_text(font, points, line, {aligned_x(horizontal_alignment, size.x, width), y}, color);
        }
        y += height;
    }
}
