/*
 * Covers the pieces around drawing: reading texture bytes from a folder, caching of texture sizes,
 * the corner positions of a draw command, and one real drawing into memory. The first three need
 * no SDL renderer; the last uses a software renderer on a surface and reads a pixel back.
 */
#include "engine/render/renderer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/render/recording_renderer.h"
#include "engine/render/sdl_renderer.h"
#include "generated_textures.h"

namespace {

TEST(Texture_source, FilesUnderAFolderStayInsideIt) {
    const auto folder = std::filesystem::temp_directory_path() / "quimpa-texture-source";
    std::filesystem::create_directories(folder / "ui");
    // The temporary stream closes at the end of the statement, so the bytes are on disk before the
    // source reads them.
    std::ofstream(folder / "ui" / "a.png") << "abc";
    // This file really exists next to the folder, so an empty result below means the path was
    // refused, not that nothing was there.
    std::ofstream(folder.parent_path() / "outside.png") << "secret";
    const Texture_source source = files_under(folder);
    EXPECT_EQ(source("ui/a.png"), (Byte_array{'a', 'b', 'c'}));
    EXPECT_EQ(source("ui/missing.png"), std::nullopt);
    EXPECT_EQ(source("../outside.png"), std::nullopt);
    EXPECT_EQ(source("ui/../../outside.png"), std::nullopt);
    // An absolute path is refused even though it points inside the folder.
    EXPECT_EQ(source((folder / "ui" / "a.png").string()), std::nullopt);
    EXPECT_EQ(source(""), std::nullopt);
    EXPECT_EQ(source("ui"), std::nullopt);  // a folder
    std::filesystem::remove_all(folder);
    std::filesystem::remove(folder.parent_path() / "outside.png");
}

TEST(Recording_renderer, TextureSizesComeFromTheDecodedPictures) {
    int reads = 0;
    const Texture_source generated = generated_textures({{"sheet.png", {300, 200}}});
    Recording_renderer renderer([&](const std::string& path) {
        ++reads;
        // Three bytes that are no picture: the read succeeds and the decoding fails, unlike a
        // missing path.
        return path == "broken.png" ? std::optional<Byte_array>(Byte_array{1, 2, 3}) : generated(path);
    });
    EXPECT_EQ(renderer.texture_size("sheet.png"), (Vector2{300, 200}));
    EXPECT_EQ(renderer.texture_size("broken.png"), Vector2{});
    EXPECT_EQ(renderer.texture_size("missing.png"), Vector2{});
    EXPECT_EQ(renderer.texture_size("sheet.png"), (Vector2{300, 200}));
    EXPECT_EQ(renderer.texture_size("missing.png"), Vector2{});
    EXPECT_EQ(reads, 3);  // each read once, failures included
}

TEST(Draw_command, CornersFollowTheTransform) {
    Draw_command command;
    command.dest = {{-1, -1}, {2, 2}};
    command.transform = Transform2D::from_parts({10, 10}, 0, {-3, 1});
    const auto corners = command.corners();
    // The negative scale mirrors the square: local (-1, -1) goes to (10 + 3, 10 - 1), so the local
    // top-left ends up on the right.
    EXPECT_EQ(corners[0], (Vector2{13, 9}));
    EXPECT_EQ(corners[2], (Vector2{7, 11}));
}

}  // namespace

// SDL 2's software renderer read past a large texture drawn turned, and crashed.
TEST(Sdl_renderer, ALargeTurnedTextureDrawsInSoftware) {
    Surface_ptr target(SDL_CreateRGBSurfaceWithFormat(0, 1920, 1080, 32, SDL_PIXELFORMAT_RGBA32));
    ASSERT_NE(target, nullptr);
    SDL_Renderer* software = SDL_CreateSoftwareRenderer(target.get());
    ASSERT_NE(software, nullptr) << SDL_GetError();
    {
        // The inner scope destroys this renderer before the SDL renderer it draws with is
        // destroyed.
        Sdl_renderer renderer(software, generated_textures({{"page.png", {1800, 1000}}}));
        for (const double angle : {-0.021, 0.3, 1.2}) {
            Draw_command page;
            page.kind = Draw_kind::TEXTURE;
            page.texture = "page.png";
            page.source = {{0, 0}, {1800, 1000}};
            page.dest = page.source;
            page.color = {0.9, 0.8, 0.85, 1};
            page.clip = {{0, 0}, {1920, 1080}};
            page.transform =
                Transform2D::from_parts({960, 540}, angle, {1, 1}) * Transform2D::translation({-900, -500});
            // The transform puts the page's middle at (960, 540) and turns it there, so that point
            // stays covered at each angle.
            renderer.begin_frame({0, 0, 0, 1});
            renderer.submit(page);
            renderer.end_frame();
            // SDL may queue drawing commands; the flush makes it carry them out on the target
            // surface.
            SDL_RenderFlush(software);
        }
        // The middle of the page is lit.
        const auto* pixel = static_cast<const Uint8*>(target->pixels) + 540 * target->pitch + 960 * 4;
        // White tinted by 0.9 gives about 230 in the red byte, which RGBA32 stores first; the
        // cleared background has 0.
        EXPECT_GT(pixel[0], 200);
    }
    SDL_DestroyRenderer(software);
}
