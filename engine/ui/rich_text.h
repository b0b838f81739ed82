#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/control.h"

// A piece of text in one style, as the markup gives it.
struct Rich_span {
    std::string text;
    bool bold = false;
    bool italic = false;
    bool centered = false;
    std::optional<Color> color;
    std::string url;  // a link when not empty

    bool same_style(const Rich_span& o) const {
        return bold == o.bold && italic == o.italic && centered == o.centered && color == o.color &&
               url == o.url;
    }
};

// Reads the markup [b], [i], [center], [color=name or #rrggbb], [url] and [url=target] with their closing
// tags, and [lb] and [rb] for square brackets. Anything else in brackets is text as it stands; a closing
// tag with nothing open is dropped.
std::vector<Rich_span> parse_bbcode(std::string_view markup);
// The markup that shows `text` exactly, whatever brackets it holds: every text that comes from a
// player or a peer goes through it before it joins markup.
std::string escape_bbcode(std::string_view text);
// A colour by its web name (lower case, no spaces) or as #rgb, #rrggbb or #rrggbbaa.
std::optional<Color> parse_color(std::string_view text);

// Text with markup, broken between words to fit its width. A click on a link emits meta_clicked with
// the link's target.
class RichTextLabel : public Control {
  public:
    explicit RichTextLabel(std::string name = {});

    bool fit_content = false;  // as tall as its lines
    Signal<const std::string&> meta_clicked;

    std::string_view theme_type() const override { return "RichTextLabel"; }
    void set_text(std::string markup);
    const std::string& get_text() const { return markup_; }
    // The text without its markup.
    std::string get_parsed_text() const;
    int get_line_count() const { return static_cast<int>(layout().size()); }
    // Index in the parsed text (in characters) of the first character of that line.
    size_t get_line_start_character(int line) const;
    double line_height() const;

    bool gui_input(const Ui_event& event) override;
    void draw(Canvas& canvas) const override;

  protected:
    Vector2 content_minimum_size() const override;

  private:
    struct Piece {
        Rich_span span;
        double x = 0;
        double width = 0;
    };
    struct Line {
        std::vector<Piece> pieces;
        size_t first_character = 0;
        double width = 0;
        bool centered = false;
    };

    std::vector<Line> layout() const;
    std::string font_of(const Rich_span& span) const;

    std::string markup_;
    std::vector<Rich_span> spans_;
};
