#pragma once

#include <string>

#include "engine/core/variant.h"

// The mouse pointer: whether it shows, and which image is the arrow. Without a window it only remembers.
class Pointer {
  public:
    explicit Pointer(bool use_sdl = false) : use_sdl_(use_sdl) {}

    void set_visible(bool visible);
    bool is_visible() const { return visible_; }

    // The image is named as in the interface assets; it is drawn once the window can load it.
    void set_arrow(std::string image, Vector2 hotspot);
    const std::string& arrow_image() const { return arrow_image_; }
    Vector2 arrow_hotspot() const { return arrow_hotspot_; }

  private:
    bool use_sdl_;
    bool visible_ = true;
    std::string arrow_image_;
    Vector2 arrow_hotspot_;
};
