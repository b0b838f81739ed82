/*
 * Turns bracket markup into styled spans, lays those spans out in lines, and draws them or finds
 * the link under a click. parse_bbcode finds the tags and hands them to a Reader, which tracks the
 * open ones and stamps the current style on each run of text. RichTextLabel keeps the resulting
 * spans, but not the layout: drawing, hit testing, line counts and the minimum height each call
 * layout() again with the current width and theme. Drawing and clicking therefore agree as long as
 * both place rows and centered lines the same way.
 */
#include "engine/ui/rich_text.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/scene/canvas.h"
#include "engine/ui/gui.h"

namespace {

struct Named_color {
    std::string_view name;
    Color color;
};

constexpr double byte(int value) {
    return value / 255.0;
}

// Names are matched exactly, in lower case. "green" is the half-bright web color (128 of 255),
// while "lime" is the full one.
constexpr std::array<Named_color, 16> NAMED_COLORS = {{
    {"white", {1, 1, 1, 1}},
    {"black", {0, 0, 0, 1}},
    {"red", {1, 0, 0, 1}},
    {"green", {0, byte(128), 0, 1}},
    {"blue", {0, 0, 1, 1}},
    {"yellow", {1, 1, 0, 1}},
    {"gray", {byte(128), byte(128), byte(128), 1}},
    {"orange", {1, byte(165), 0, 1}},
    {"orangered", {1, byte(69), 0, 1}},
    {"gold", {1, byte(215), 0, 1}},
    {"limegreen", {byte(50), byte(205), byte(50), 1}},
    {"lime", {0, 1, 0, 1}},
    {"firebrick", {byte(178), byte(34), byte(34), 1}},
    {"darkorange", {1, byte(140), 0, 1}},
    {"pink", {1, byte(192), byte(203), 1}},
    {"purple", {byte(128), 0, byte(128), 1}},
}};

// Returns -1 for a character that is no hex digit; parse_color relies on that to reject the text
// before it combines digits.
int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Counts UTF-8 characters by skipping continuation bytes (10xxxxxx): "é" is the two bytes c3 a9
// and counts as 1.
size_t characters(std::string_view text) {
    return static_cast<size_t>(std::count_if(
        text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xc0) != 0x80; }));
}

// The state of the open tags while reading markup.
struct Reader {
    std::vector<Rich_span> spans;
    // Depths, not flags, so nested tags work: in "[b]a[b]b[/b]c[/b]" the c is still bold.
    int bold = 0, italic = 0, centered = 0;
    std::vector<Color> colors;
    struct Open_link {
        std::string target;
        // Index in spans of the first span added after the tag opened; it equals spans.size()
        // until text arrives.
        size_t first_span;
    };
    std::vector<Open_link> links;

    // Adds text in the style of the tags open now. The innermost color and link win, since both
    // are read from the back of their stacks.
    void add_text(std::string_view text) {
        if (text.empty()) return;
        Rich_span span;
        span.bold = bold > 0;
        span.italic = italic > 0;
        span.centered = centered > 0;
        if (!colors.empty()) span.color = colors.back();
        if (!links.empty()) span.url = links.back().target;
        // Neighbours of one style join, so "a[lb]b" gives a single span. Inside a link without a
        // target nothing is joined: in "x[url]y[/url]" the y would otherwise merge into the span
        // of x, before first_span, and close_link would not find it.
        if (!spans.empty() && spans.back().same_style(span) &&
            !(links.size() && links.back().target.empty())) {
            spans.back().text += text;
            return;
        }
        span.text = text;
        spans.push_back(std::move(span));
    }

    void close_link() {
        Open_link link = std::move(links.back());
        links.pop_back();
        // A link with a target has already been stamped on its spans by add_text.
        if (!link.target.empty()) return;
        // [url]target[/url]: the link goes where its own text says.
        std::string target;
        // The target is gathered in full before it is assigned, because the link text may span
        // several styles. Spans of a link nested inside get this target too.
        for (size_t i = link.first_span; i < spans.size(); ++i)
            target += spans[i].text;
        for (size_t i = link.first_span; i < spans.size(); ++i)
            spans[i].url = target;
    }

    // Whether the tag was markup (else it is shown as text).
    bool apply(std::string_view tag) {
        // A closing tag at depth 0 changes nothing, so the depth stays at zero or above. The
        // result is true so that the callers can return it directly.
        const auto count = [](int& depth, bool open) {
            if (open) {
                ++depth;
            } else if (depth > 0) {
                --depth;
            }
            return true;
        };
        // The bracket goes straight into the spans and is not scanned again, so it cannot start a
        // tag.
        if (tag == "lb") return add_text("["), true;
        if (tag == "rb") return add_text("]"), true;
        if (tag == "b" || tag == "/b") return count(bold, tag == "b");
        if (tag == "i" || tag == "/i") return count(italic, tag == "i");
        if (tag == "center" || tag == "/center") return count(centered, tag == "center");
        if (tag.starts_with("color=")) {
            const std::optional<Color> color = parse_color(tag.substr(6));
            // An unknown color leaves the stack alone and makes parse_bbcode show the whole tag as
            // text.
            if (!color) return false;
            colors.push_back(*color);
            return true;
        }
        if (tag == "/color") {
            if (!colors.empty()) colors.pop_back();
            return true;
        }
        if (tag == "url" || tag.starts_with("url=")) {
            // "[url=]" has an empty target and so acts like "[url]". If such a link is not closed,
            // its text stays plain, because the target is filled in only by close_link.
            links.push_back({std::string(tag == "url" ? std::string_view() : tag.substr(4)), spans.size()});
            return true;
        }
        if (tag == "/url") {
            if (!links.empty()) close_link();
            return true;
        }
        return false;
    }
};

}  // namespace

std::optional<Color> parse_color(std::string_view text) {
    for (const Named_color& named : NAMED_COLORS) {
        if (named.name == text) return named.color;
    }
    if (text.empty() || text[0] != '#') return std::nullopt;
    const std::string_view digits = text.substr(1);
    // Each digit is checked here, so the lambdas below can index and combine them without meeting
    // a -1.
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return hex_digit(c) >= 0; }))
        return std::nullopt;
    // Two digits make one channel: "80" is 8 * 16 + 0 = 128, or about 0.5.
    const auto pair = [&](size_t at) { return byte(hex_digit(digits[at]) * 16 + hex_digit(digits[at + 1])); };
    if (digits.size() == 3) {
        // One digit stands for itself doubled: "a" is 10 * 17 = 170, the same as "aa".
        const auto single = [&](size_t at) { return byte(hex_digit(digits[at]) * 17); };
        return Color{single(0), single(1), single(2), 1};
    }
    if (digits.size() == 6) return Color{pair(0), pair(2), pair(4), 1};
    if (digits.size() == 8) return Color{pair(0), pair(2), pair(4), pair(6)};
    // Other lengths end here, including a bare "#", which passes the digit check because it has no
    // digits.
    return std::nullopt;
}

// Scans once from left to right. Each turn of the loop consumes at least one character, so
// unbalanced brackets cannot stall it.
std::vector<Rich_span> parse_bbcode(std::string_view markup) {
    Reader reader;
    size_t at = 0;
    while (at < markup.size()) {
        const size_t open = markup.find('[', at);
        if (open == std::string_view::npos) {
            reader.add_text(markup.substr(at));
            break;
        }
        reader.add_text(markup.substr(at, open - at));
        const size_t close = markup.find(']', open + 1);
        const size_t nested = markup.find('[', open + 1);
        // A second "[" before the "]" means the first one opened no tag. In "[a[b]c" the text "[a"
        // is shown and [b] is then read as a tag.
        if (close == std::string_view::npos || nested < close) {
            // No tag here: the bracket is text.
            reader.add_text("[");
            at = open + 1;
            continue;
        }
        const std::string_view tag = markup.substr(open + 1, close - open - 1);
        if (!reader.apply(tag)) reader.add_text(markup.substr(open, close - open + 1));
        at = close + 1;
    }
    // The move is spelled out because a member of a local object is not moved on return by itself.
    return std::move(reader.spans);
}

// "[b]" becomes "[lb]b[rb]", which parse_bbcode turns back into the three characters "[b]".
std::string escape_bbcode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (c == '[') {
            out += "[lb]";
        } else if (c == ']') {
            out += "[rb]";
        } else {
            out += c;
        }
    }
    return out;
}

RichTextLabel::RichTextLabel(std::string name) : Control(std::move(name)) {}

// The markup is parsed once here; spans_ must follow every change of markup_, since layout and
// drawing read only the spans.
void RichTextLabel::set_text(std::string markup) {
    markup_ = std::move(markup);
    spans_ = parse_bbcode(markup_);
}

std::string RichTextLabel::get_parsed_text() const {
    std::string text;
    for (const Rich_span& span : spans_)
        text += span.text;
    return text;
}

// One height serves all rows, measured in the theme's font even where a row holds bold or italic
// text. Drawing, clicks and the minimum size must share it.
double RichTextLabel::line_height() const {
    return text_size(get_theme_font(), get_theme_font_size(), "Ag").y;
}

// Bold and italic text uses fixed faces; only plain text follows the theme's font.
std::string RichTextLabel::font_of(const Rich_span& span) const {
    if (span.bold && span.italic) return "DejaVuSans-BoldOblique";
    if (span.bold) return "DejaVuSans-Bold";
    if (span.italic) return "DejaVuSans-Oblique";
    return get_theme_font();
}

// Splits each span into words, runs of spaces and line breaks, and places them greedily from left
// to right. consumed counts the characters of the parsed text passed so far, which gives each line
// its first_character.
std::vector<RichTextLabel::Line> RichTextLabel::layout() const {
    const int points = get_theme_font_size();
    // Before the label has a width, lines break only at "\n".
    const double limit = size.x > 0 ? size.x : std::numeric_limits<double>::infinity();
    // There is one line from the start, so empty text still counts as a line.
    std::vector<Line> lines(1);
    size_t consumed = 0;
    double x = 0;
    bool wrapped = false;  // the current line began where a word did not fit
    const auto measure = [&](const Rich_span& span, std::string_view text) {
        return text_size(font_of(span), points, text).x;
    };
    const auto append = [&](const Rich_span& style, std::string_view text, double width) {
        Line& line = lines.back();
        // The first piece decides whether the whole line is centered.
        if (line.pieces.empty()) line.centered = style.centered;
        // Words of one style are joined again into one piece, which is then drawn with one call.
        if (!line.pieces.empty() && line.pieces.back().span.same_style(style)) {
            line.pieces.back().span.text += text;
        } else {
            Piece piece{style, x, 0};
            piece.span.text = text;
            line.pieces.push_back(std::move(piece));
        }
        x += width;
    };
    const auto new_line = [&](bool by_wrap) {
        lines.emplace_back();
        lines.back().first_character = consumed;
        x = 0;
        wrapped = by_wrap;
    };
    for (const Rich_span& span : spans_) {
        std::string_view rest = span.text;
        while (!rest.empty()) {
            if (rest.front() == '\n') {
                // The break is itself a character and must be counted before new_line records the
                // start: in "ab\ncd" the second line starts at 3.
                ++consumed;
                new_line(false);
                rest.remove_prefix(1);
                continue;
            }
            const bool space = rest.front() == ' ';
            size_t end = 0;
            while (end < rest.size() && rest[end] != '\n' && (rest[end] == ' ') == space)
                ++end;
            const std::string_view token = rest.substr(0, end);
            rest.remove_prefix(end);
            const double width = measure(span, token);
            // With a limit of 100, a word 40 wide at x = 70 would end at 110 and moves down. A
            // word wider than the limit stays whole on a line of its own, since x > 0 fails there.
            // Spaces do not cause a break.
            if (!space && x > 0 && x + width > limit) new_line(true);
            consumed += characters(token);
            // Spaces at the start of a wrapped line are not drawn, but they are still characters.
            if (space && wrapped && lines.back().pieces.empty()) {
                lines.back().first_character = consumed;
                continue;
            }
            append(span, token, width);
        }
    }
    // Widths of whole pieces, measured as drawn.
    for (Line& line : lines) {
        double at = 0;
        for (Piece& piece : line.pieces) {
            // These positions replace the running ones from append, so that links and underlines
            // match the joined text.
            piece.x = at;
            piece.width = measure(piece.span, piece.span.text);
            at += piece.width;
        }
        line.width = at;
    }
    return lines;
}

size_t RichTextLabel::get_line_start_character(int line) const {
    const std::vector<Line> lines = layout();
    // A line out of range gives the total number of characters, the position just past the end of
    // the text.
    if (line < 0 || static_cast<size_t>(line) >= lines.size()) return characters(get_parsed_text());
    return lines[static_cast<size_t>(line)].first_character;
}

Vector2 RichTextLabel::content_minimum_size() const {
    if (!fit_content) return {};
    // The height depends on the current width through the wrapping; no minimum width is asked for.
    return {0, line_height() * static_cast<double>(layout().size())};
}

bool RichTextLabel::gui_input(const Ui_event& event) {
    if (event.kind != Ui_event::Kind::MOUSE_BUTTON || !event.pressed || event.code != Gui::LEFT_MOUSE_BUTTON)
        return false;
    const double height = line_height();
    const std::vector<Line> lines = layout();
    // floor keeps a click just above the label at row -1; a plain cast would round -0.5 to row 0.
    const auto row = static_cast<long>(std::floor(event.position.y / height));
    if (row < 0 || row >= static_cast<long>(lines.size())) return false;
    const Line& line = lines[static_cast<size_t>(row)];
    const double left = line.centered ? (size.x - line.width) / 2 : 0;
    for (const Piece& piece : line.pieces) {
        const double x = event.position.x - left - piece.x;
        // The right edge is excluded, so a point between two pieces belongs to the second one
        // only.
        if (!piece.span.url.empty() && x >= 0 && x < piece.width) {
            const std::string target = piece.span.url;
            // The lines and the target are local copies, so a handler may set new text on this
            // label without changing the string it was given.
            meta_clicked.emit(target);
            return true;
        }
    }
    return false;
}

void RichTextLabel::draw(Canvas& canvas) const {
    const int points = get_theme_font_size();
    const double height = line_height();
    const Color plain = get_theme_color("default_color", {1, 1, 1, 1});
    double y = 0;
    for (const Line& line : layout()) {
        const double left = line.centered ? (size.x - line.width) / 2 : 0;
        for (const Piece& piece : line.pieces) {
            const Color color = piece.span.color.value_or(plain);
            canvas.draw_text(font_of(piece.span), points, piece.span.text, {left + piece.x, y}, color);
            // Links are underlined in their own text color: in a row 30 high the rule covers 28 to
            // 29.5.
            if (!piece.span.url.empty())
                canvas.draw_rect({{left + piece.x, y + height - 2}, {piece.width, 1.5}}, color);
        }
        y += height;
    }
}
