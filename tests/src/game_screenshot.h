#pragma once

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "engine/render/display.h"
#include "engine/render/screenshot_support.h"
#include "engine/render/sdl_renderer.h"
#include "engine/render/tree_drawer.h"
#include "engine/resources/resource_decoders.h"
#include "engine/resources/resource_tree.h"

// A renderer on the display that reads the game's pictures from its resources: the rig's sheets are
// named without their extension, the others with it.
inline std::unique_ptr<Renderer> game_renderer(Sdl_display& display, Resource_tree& resources) {
    return display.create_renderer([&resources](const std::string& path) -> std::optional<Byte_array> {
        const bool named = path.size() > 4 && path.compare(path.size() - 4, 4, ".png") == 0;
        Result<std::string> bytes = resources.read(named ? path : path + ".png", MAX_RESOURCE_FILE_SIZE);
        if (!bytes) return std::nullopt;
        return Byte_array(bytes.value().begin(), bytes.value().end());
    });
}

inline SDL_Color to_sdl(Color c) {
    auto channel = [](double v) { return Uint8(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    return {channel(c.r), channel(c.g), channel(c.b), 255};
}

// Pixels of a logical area within `tolerance` of a colour.
inline int count_near(SDL_Surface& image, const Letterbox& box, Rect2 area, SDL_Color colour, int tolerance) {
    const Vector2 low = box.to_window(area.position), high = box.to_window(area.position + area.size);
    int count = 0;
    for (int y = std::max(0, int(low.y)); y < std::min(image.h, int(high.y)); ++y)
        for (int x = std::max(0, int(low.x)); x < std::min(image.w, int(high.x)); ++x) {
            const SDL_Color pixel = pixel_at(image, Letterbox{}, {double(x), double(y)});
            if (std::abs(pixel.r - colour.r) <= tolerance && std::abs(pixel.g - colour.g) <= tolerance &&
                std::abs(pixel.b - colour.b) <= tolerance)
                ++count;
        }
    return count;
}

// Distinct colours in a window area of a frame (all of it when none), coarsely: a frame drawn in one
// flat colour has few.
inline size_t colour_count(SDL_Surface& image, std::optional<Rect2> area = std::nullopt) {
    const Rect2 part = area.value_or(Rect2{{0, 0}, {double(image.w), double(image.h)}});
    std::set<int> colours;
    for (int y = std::max(0, int(part.position.y)); y < std::min(image.h, int(part.position.y + part.size.y));
         y += 7)
        for (int x = std::max(0, int(part.position.x));
             x < std::min(image.w, int(part.position.x + part.size.x)); x += 7) {
            const SDL_Color c = pixel_at(image, Letterbox{}, {double(x), double(y)});
            colours.insert((c.r / 8) << 10 | (c.g / 8) << 5 | (c.b / 8));
        }
    return colours.size();
}

// One frame of a scene tree on the real window, saved and read back (draw_and_save).
class Game_screenshot {
  public:
    // False, with the reason, when there is no display: the test then skips.
    Status open(const std::string& title, Resource_tree& resources) {
        if (Status opened = display_.open(title, false); !opened) return opened;
        made_ = game_renderer(display_, resources);
        return made_ ? Status::success() : Status::failure(Error::ERR_CANT_CREATE, "no renderer");
    }
    // The saved frame, or null with a failure.
    SDL_Surface* take(const Node& root, Color clear, const std::string& name) {
        image_ = draw_and_save(display_, renderer(), drawer_, root, clear, name);
        return image_.get();
    }
    Sdl_renderer& renderer() { return static_cast<Sdl_renderer&>(*made_); }
    const Letterbox& box() { return renderer().letterbox(); }

  private:
    Sdl_display display_;
    std::unique_ptr<Renderer> made_;
    Tree_drawer drawer_;
    Surface_ptr image_;
};
