#include "engine/render/display.h"

Display::~Display() = default;

Status Headless_display::open(const std::string& title, bool fullscreen) {
    title_ = title;
    fullscreen_ = fullscreen;
    open_ = true;
    return Status::success();
}
