#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>

#include "engine/render/letterbox.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

// The video and GL drivers SDL loads keep a few allocations for the life of the process, from
// libraries unloaded before the leak check runs: not ours to report.
struct Driver_allocations_ignored {
#if defined(__SANITIZE_ADDRESS__)
    Driver_allocations_ignored() {
        __lsan_disable();
    }
    ~Driver_allocations_ignored() {
        __lsan_enable();
    }
#else
    // User-provided, so that a guard that does nothing still counts as used.
    Driver_allocations_ignored() {}
#endif
};

// The colour of a saved frame at a logical point.
inline SDL_Color pixel_at(SDL_Surface& image, const Letterbox& box, Vector2 logical) {
    const Vector2 at = box.to_window(logical);
    const int x = int(at.x), y = int(at.y);
    const auto* row = static_cast<const Uint8*>(image.pixels) + y * image.pitch;
    Uint32 value = 0;
    std::memcpy(&value, row + x * image.format->BytesPerPixel, image.format->BytesPerPixel);
    SDL_Color color;
    SDL_GetRGB(value, image.format, &color.r, &color.g, &color.b);
    return color;
}

inline void expect_color(SDL_Color got, SDL_Color expected, const char* where) {
    SCOPED_TRACE(where);
    EXPECT_NEAR(got.r, expected.r, 8);
    EXPECT_NEAR(got.g, expected.g, 8);
    EXPECT_NEAR(got.b, expected.b, 8);
}
