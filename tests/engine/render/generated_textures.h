/*
 * Makes plain-coloured pictures in memory and serves them as PNG bytes by path, so rendering tests
 * need no image files.
 */
#pragma once

#include <SDL.h>

#include <map>
#include <optional>
#include <string>

#include "engine/render/image.h"
#include "engine/render/renderer.h"

// Pictures made on the spot: each path gets a PNG of its size, of one colour (RGBA bytes).
inline Surface_ptr filled_surface(int width, int height, SDL_Color color) {
    // Creation can fail and leave this null; the null is then returned unfilled for the caller to
    // check.
    Surface_ptr surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
    if (surface)
        SDL_FillRect(surface.get(), nullptr,
                     SDL_MapRGBA(surface->format, color.r, color.g, color.b, color.a));
    return surface;
}

inline Texture_source generated_textures(std::map<std::string, Vector2> sizes) {
    // The lambda owns the size map, so the source stays usable after the caller's map is gone.
    return [sizes = std::move(sizes)](const std::string& path) -> std::optional<Byte_array> {
        auto found = sizes.find(path);
        if (found == sizes.end()) return std::nullopt;
        Surface_ptr surface =
            filled_surface(int(found->second.x), int(found->second.y), {255, 255, 255, 255});
        if (!surface) return std::nullopt;
        Result<Byte_array> png = encode_png(*surface);
        if (!png) return std::nullopt;
        return png.take();
    };
}
