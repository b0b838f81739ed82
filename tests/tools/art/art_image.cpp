/*
 * Decodes picture files into tightly packed RGBA bytes and counts pixels on them for the sheet
 * tests. load_picture resolves a layout's path under the resource folder and goes through load.
 * The two counting functions index the result without bounds checks, so a caller has to make sure
 * first that the image loaded and that its regions fit.
 */
#include "art_image.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace art_test {

std::optional<Image> load(const std::filesystem::path& path) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (loaded == nullptr) return std::nullopt;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (converted == nullptr) return std::nullopt;
    Image image{converted->w, converted->h, {}};
    image.rgba.resize(static_cast<size_t>(image.width) * image.height * 4);
    for (int y = 0; y < image.height; ++y) {
        // A surface row may be padded, so each row is found by pitch and copied on its own; one
        // block copy would shear the picture when pitch exceeds width * 4.
        const auto* row =
            static_cast<const uint8_t*>(converted->pixels) + static_cast<size_t>(y) * converted->pitch;
        std::copy(row, row + image.width * 4, image.rgba.begin() + static_cast<size_t>(y) * image.width * 4);
    }
    SDL_FreeSurface(converted);
    return image;
}

Image load_picture(const art::Picture& picture) {
    std::optional<Image> image = load(std::filesystem::path(QUIMPA_RESOURCE_DIR) / picture.path);
    EXPECT_TRUE(image) << picture.path << ": " << IMG_GetError();
    return image.value_or(Image{});
}

int opaque_pixels(const Image& image, art::Rect r) {
    int count = 0;
    for (int y = r.y; y < r.y + r.h; ++y) {
        for (int x = r.x; x < r.x + r.w; ++x)
            count += image.alpha(x, y) > 0;
    }
    return count;
}

int differing_pixels(const Image& a, art::Rect ra, const Image& b, art::Rect rb) {
    int count = 0;
    for (int y = 0; y < ra.h; ++y) {
        for (int x = 0; x < ra.w; ++x) {
            count += !std::equal(a.pixel(ra.x + x, ra.y + y), a.pixel(ra.x + x, ra.y + y) + 4,
                                 b.pixel(rb.x + x, rb.y + y));
        }
    }
    return count;
}

}  // namespace art_test
