#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/variant.h"

class Canvas;

// A flat box: a filled rectangle with an optional border and rounded corners, and the margins that
// keep a control's content off its edges.
struct Style_box_flat {
    Color bg_color{0.2, 0.2, 0.2, 1};
    bool draw_center = true;
    Color border_color{0.8, 0.8, 0.8, 1};
    double border_width = 0;
    double corner_radius = 0;
    double content_margin = 4;  // on every side

    void draw(Canvas& canvas, Rect2 rect, Color tint = {1, 1, 1, 1}) const;
};

// Looks shared by many controls, by control type ("Button", "LineEdit"...) and item name ("normal",
// "font_color"...). Changing a theme changes every control using it at its next draw.
class Theme {
  public:
    static constexpr const char* DEFAULT_FONT = "DejaVuSans";
    static constexpr int DEFAULT_FONT_SIZE = 23;

    // The look every control falls back on.
    static std::shared_ptr<Theme> make_default();

    void set_color(std::string_view type, std::string_view name, Color color);
    void set_font_size(std::string_view type, std::string_view name, int size);
    void set_font(std::string_view type, std::string_view name, std::string font);
    void set_stylebox(std::string_view type, std::string_view name, Style_box_flat box);

    std::optional<Color> color(std::string_view type, std::string_view name) const;
    std::optional<int> font_size(std::string_view type, std::string_view name) const;
    std::optional<std::string> font(std::string_view type, std::string_view name) const;
    // Null when the theme has none: a recolour then has nothing to change.
    Style_box_flat* stylebox(std::string_view type, std::string_view name);
    const Style_box_flat* stylebox(std::string_view type, std::string_view name) const;

  private:
    // By type, then by name: looked up with views, without making strings.
    template <class T>
    using Table = std::map<std::string, std::map<std::string, T, std::less<>>, std::less<>>;
    template <class T>
    static const T* find(const Table<T>& table, std::string_view type, std::string_view name);

    Table<Color> colors_;
    Table<int> font_sizes_;
    Table<std::string> fonts_;
    Table<Style_box_flat> styleboxes_;
};
