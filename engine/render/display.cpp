/*
 * Provides the screenless display: open() only records its arguments, and create_renderer() hands
 * out a Recording_renderer that stores draw commands instead of drawing them.
 */
#include "engine/render/display.h"

#include "engine/render/recording_renderer.h"

Display::~Display() = default;

Status Headless_display::open(const std::string& title, bool fullscreen) {
    title_ = title;
    fullscreen_ = fullscreen;
    open_ = true;
    return Status::success();
}

std::unique_ptr<Renderer> Headless_display::create_renderer(Texture_source textures) {
    return std::make_unique<Recording_renderer>(std::move(textures));
}
