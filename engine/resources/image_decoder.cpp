/*
 * Decodes image bytes held in memory into tightly packed RGBA pixels, and registers that decoder
 * for the supported file extensions.
 */
#include "engine/resources/image_decoder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <memory>

#include "engine/resources/resource_decoders.h"

namespace {

// Lets each early return below release its surfaces.
struct Surface_free {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using Surface = std::unique_ptr<SDL_Surface, Surface_free>;

}  // namespace

Result<Decoded_resource> decode_image_pixels(std::string bytes, std::string_view path) {
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (source == nullptr) return {Error::ERR_OUT_OF_MEMORY, SDL_GetError()};
    // The 1 makes SDL_image close the source, whether or not loading succeeds, so it must not be
    // freed here.
    const Surface loaded(IMG_Load_RW(source, 1));
    if (!loaded)
        return {Error::ERR_FILE_CORRUPT,
                "not an image SDL_image reads (" + std::string(IMG_GetError()) + ")"};
    // RGBA32 means the bytes lie as red, green, blue, alpha in memory on any byte order.
    const Surface rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba)
        return {Error::ERR_OUT_OF_MEMORY, "cannot convert " + std::string(path) + ": " + SDL_GetError()};

    Image image;
    image.width = rgba->w;
    image.height = rgba->h;
    const size_t row = static_cast<size_t>(rgba->w) * 4;
    image.pixels.resize(row * static_cast<size_t>(rgba->h));
    if (SDL_LockSurface(rgba.get()) != 0) return {Error::FAILED, SDL_GetError()};
    const auto* from = static_cast<const uint8_t*>(rgba->pixels);
    // Copied row by row because a surface may pad its rows: at width 3 a row holds 12 bytes, while
    // the pitch may be larger.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(image.pixels.data() + row * static_cast<size_t>(y),
                    from + static_cast<ptrdiff_t>(y) * rgba->pitch, row);
    SDL_UnlockSurface(rgba.get());
    return Decoded_resource::make(std::move(image));
}

void add_image_decoders(Decoder_registry& decoders) {
    // Once on the main thread: SDL_image sets its format libraries up lazily, which is not safe to race.
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    for (const char* extension : {".png", ".jpg", ".jpeg", ".bmp"})
        decoders.add(extension, decode_image_pixels);
}
