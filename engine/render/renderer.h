#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/variant.h"
#include "engine/scene/transform2d.h"

// Bytes of a resource by its path, or none when it cannot be read. Textures are read through one,
// so that they can come from files or from resource packs.
using Texture_source = std::function<std::optional<Byte_array>(const std::string& path)>;

// Reads paths relative to `folder`; refuses absolute paths and ".." steps.
Texture_source files_under(std::filesystem::path folder);

enum class Draw_kind { TEXTURE, TEXT, RECT, POLYLINE, POLYGON };

// One drawing order in logical screen space: `transform` takes the shape's local coordinates there.
struct Draw_command {
    Draw_kind kind = Draw_kind::RECT;
    Transform2D transform;
    Color color{1, 1, 1, 1};  // tint and opacity, inherited ones included
    int layer = 0;            // canvas layer: 0 is the world
    int z = 0;
    Rect2 clip;  // the logical screen area of the viewport drawn

    Rect2 dest;  // TEXTURE, RECT; TEXT: top-left corner and measured size
    std::string texture;
    Rect2 source;
    bool flip_h = false;
    bool flip_v = false;

    std::string text;
    std::string font;
    int font_size = 0;

    std::vector<Vector2> points;  // POLYLINE, POLYGON
    double width = 1;             // POLYLINE; RECT outline
    bool closed = false;
    bool filled = true;  // RECT

    // `dest` on the screen: top-left, top-right, bottom-right, bottom-left of the local rectangle.
    std::array<Vector2, 4> corners() const;
};

// Draws frames of the fixed logical size, however large the window is.
class Renderer {
  public:
    static constexpr double LOGICAL_WIDTH = 1920;
    static constexpr double LOGICAL_HEIGHT = 1080;

    virtual ~Renderer();

    virtual void begin_frame(Color clear) = 0;
    virtual void submit(const Draw_command& command) = 0;
    virtual void end_frame() = 0;

    // Zero when the texture cannot be loaded or decoded.
    virtual Vector2 texture_size(const std::string& path) = 0;
    virtual Vector2 text_size(const std::string& font, int size, std::string_view text) = 0;
};
