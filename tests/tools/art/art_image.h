#pragma once

// Decoded pictures of the art tool and what the tests measure on them.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "tools/art/layouts.h"

namespace art_test {

// RGBA pixels of a decoded picture.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    uint8_t alpha(int x, int y) const { return rgba[(static_cast<size_t>(y) * width + x) * 4 + 3]; }
    const uint8_t* pixel(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

std::optional<Image> load(const std::filesystem::path& path);
// A picture from the build's resource folder; a failed test and an empty image when it does not load.
Image load_picture(const art::Picture& picture);
int opaque_pixels(const Image& image, art::Rect r);
// Pixels that differ between two equally sized regions.
int differing_pixels(const Image& a, art::Rect ra, const Image& b, art::Rect rb);

}  // namespace art_test
