#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "engine/render/display.h"
#include "engine/render/image.h"
#include "engine/render/letterbox.h"
#include "engine/render/sdl_renderer.h"
#include "engine/render/tree_drawer.h"
#include "engine/resources/resource_decoders.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

// The video and GL drivers SDL loads keep a few allocations for the life of the process, from
// libraries unloaded before the leak check runs: not ours to report. Without the leak check it does nothing.
struct [[maybe_unused]] Driver_allocations_ignored {
#if defined(__SANITIZE_ADDRESS__)
    Driver_allocations_ignored() {
        __lsan_disable();
    }
    ~Driver_allocations_ignored() {
        __lsan_enable();
    }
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

// Draws one frame of the tree, shows it, saves it in the working folder as "screenshot_<name>_<video
// driver>.png" (the test may run under Xvfb and off-screen at the same time) and reads the file back.
// Null, with a failure, when it could not be saved or read.
inline Surface_ptr draw_and_save(Sdl_display& display, Sdl_renderer& renderer, Tree_drawer& drawer,
                                 const Node& root, Color clear, const std::string& name) {
    renderer.begin_frame(clear);
    drawer.draw(root, renderer);
    const std::filesystem::path file =
        std::filesystem::current_path() /
        ("screenshot_" + name + "_" + std::string(SDL_GetCurrentVideoDriver()) + ".png");
    const Status saved = renderer.save_screenshot(file);
    renderer.end_frame();
    display.present();
    EXPECT_TRUE(saved.ok()) << saved.message;
    if (!saved) return nullptr;
    Surface_ptr image(IMG_Load(file.c_str()));
    EXPECT_NE(image, nullptr) << IMG_GetError();
    return image;
}
