#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/error.h"
#include "engine/resources/decoded_resource.h"

class Decoder_registry;

// Decoded pixels, ready to become a texture: RGBA32 (bytes R, G, B, A), rows top to bottom, no padding.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
};

// Any format SDL_image reads (PNG, JPEG, BMP, ...), from memory; needs no renderer and no window.
Result<Decoded_resource> decode_image_pixels(std::string bytes, std::string_view path);

// decode_image_pixels for ".png", ".jpg", ".jpeg" and ".bmp".
void add_image_decoders(Decoder_registry& decoders);
