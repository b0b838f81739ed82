#pragma once

#include <filesystem>
#include <memory>

#include "engine/core/error.h"
#include "engine/core/variant.h"

struct SDL_Surface;

struct Surface_deleter {
    void operator()(SDL_Surface* surface) const;
};
using Surface_ptr = std::unique_ptr<SDL_Surface, Surface_deleter>;

// Any format SDL2_image reads (PNG first); null when the bytes are not a picture.
Surface_ptr decode_image(const Byte_array& bytes);
Result<Byte_array> encode_png(SDL_Surface& surface);
Status save_png(SDL_Surface& surface, const std::filesystem::path& file);
