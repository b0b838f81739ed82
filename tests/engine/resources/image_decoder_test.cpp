/*
 * Round-trips a tiny picture through real PNG and BMP files built in memory and expects the
 * decoder to return the very same bytes. Input that is empty, not an image or cut in half must be
 * refused, and the registry must find a decoder for image extensions, an upper-case one included.
 */
#include "engine/resources/image_decoder.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstring>

#include "engine/resources/resource_decoders.h"

namespace {

// A 3 by 2 picture with a distinct colour in every pixel, some of them partly transparent.
const std::vector<uint8_t> PIXELS = {
    255, 0,  0,  255, 0,   255, 0,  255, 0, 0, 255, 128,  //
    10,  20, 30, 0,   200, 100, 50, 255, 1, 2, 3,   4,
};

// The caller frees the surface. RGBA32 means R, G, B, A in byte order on any machine, so PIXELS
// needs no conversion.
SDL_Surface* picture() {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 32, SDL_PIXELFORMAT_RGBA32);
    // Row by row, because pitch may be more than the 12 bytes of three pixels.
    for (int y = 0; y < 2; ++y)
        std::memcpy(static_cast<uint8_t*>(surface->pixels) + y * surface->pitch, PIXELS.data() + y * 12, 12);
    return surface;
}

// The picture as a file of the given kind, written into memory.
std::string encoded(bool png) {
    SDL_Surface* surface = picture();
    std::vector<char> buffer(4096);
    SDL_RWops* out = SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size()));
    const int written = png ? IMG_SavePNG_RW(surface, out, 0) : SDL_SaveBMP_RW(surface, out, 0);
    // The write position is the file's length. It has to be read before the close, so the savers
    // get 0 and leave the stream open.
    const auto size = static_cast<size_t>(SDL_RWtell(out));
    SDL_RWclose(out);
    SDL_FreeSurface(surface);
    EXPECT_EQ(written, 0) << SDL_GetError();
    return std::string(buffer.data(), size);
}

TEST(ImageDecoderTest, FilesBecomeRgbaPixels) {
    for (const bool png : {true, false}) {
        const Result<Decoded_resource> decoded = decode_image_pixels(encoded(png), png ? "a.png" : "a.bmp");
        ASSERT_TRUE(decoded) << decoded.message();
        const Image* image = decoded.value().get<Image>();
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->width, 3);
        EXPECT_EQ(image->height, 2);
        // Exact equality also rules out colours multiplied by alpha: the pixel 10, 20, 30, 0 would
        // come back as all zeros.
        EXPECT_EQ(image->pixels, PIXELS) << (png ? "png" : "bmp");
    }
}

TEST(ImageDecoderTest, DamagedFilesAreRefused) {
    const std::string png = encoded(true);
    for (const std::string& bytes :
         {std::string(), std::string("not an image"), png.substr(0, png.size() / 2)}) {
        const Result<Decoded_resource> decoded = decode_image_pixels(bytes, "a.png");
        EXPECT_FALSE(decoded) << bytes.size();
    }
}

TEST(ImageDecoderTest, RegisteredForTheImageExtensions) {
    Decoder_registry decoders;
    add_image_decoders(decoders);
    for (const char* path : {"a.png", "b/c.PNG", "d.jpg", "e.jpeg", "f.bmp"})
        EXPECT_TRUE(decoders.codec_for(path).decode) << path;
    EXPECT_FALSE(decoders.codec_for("g.ogg").decode);
}

}  // namespace
