/*
 * Converts between encoded picture bytes and SDL surfaces, in memory or out to a PNG file.
 * Encoding to memory works by giving SDL_image a hand-made stream whose write callback appends to
 * a Byte_array.
 */
#include "engine/render/image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <limits>

void Surface_deleter::operator()(SDL_Surface* surface) const {
    SDL_FreeSurface(surface);
}

Surface_ptr decode_image(const Byte_array& bytes) {
    // SDL_RWFromConstMem takes its length as an int, so larger arrays are refused before the cast.
    if (bytes.empty() || bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max())) return nullptr;
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!stream) return nullptr;
    // The 1 makes SDL_image close the stream, whether or not decoding succeeds. The stream reads
    // straight from `bytes`, which only has to outlive this call.
    return Surface_ptr(IMG_Load_RW(stream, 1));
}

namespace {

// Write callback of the stream: returns the number of items, not bytes, as SDL expects.
size_t append_to_bytes(SDL_RWops* stream, const void* data, size_t size, size_t count) {
    auto& out = *static_cast<Byte_array*>(stream->hidden.unknown.data1);
    const auto* from = static_cast<const uint8_t*>(data);
    out.insert(out.end(), from, from + size * count);
    return count;
}

// Frees the stream object alone; the byte array belongs to encode_png().
int close_stream(SDL_RWops* stream) {
    SDL_FreeRW(stream);
    return 0;
}

}  // namespace

Result<Byte_array> encode_png(SDL_Surface& surface) {
    Byte_array bytes;
    SDL_RWops* stream = SDL_AllocRW();
    if (!stream) return {Error::ERR_OUT_OF_MEMORY, SDL_GetError()};
    stream->type = SDL_RWOPS_UNKNOWN;
    stream->write = append_to_bytes;
    stream->close = close_stream;
    // Pointing at a local is fine because the save call below closes the stream before returning.
    stream->hidden.unknown.data1 = &bytes;
    if (IMG_SavePNG_RW(&surface, stream, 1) != 0) return {Error::ERR_CANT_CREATE, IMG_GetError()};
    return bytes;
}

Status save_png(SDL_Surface& surface, const std::filesystem::path& file) {
    if (IMG_SavePNG(&surface, file.c_str()) != 0)
        return Status::failure(Error::ERR_FILE_CANT_WRITE,
                               "could not save " + file.string() + ": " + IMG_GetError());
    return Status::success();
}
