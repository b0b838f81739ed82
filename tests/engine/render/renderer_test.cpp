#include "engine/render/renderer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/render/recording_renderer.h"
#include "generated_textures.h"

namespace {

TEST(Texture_source, FilesUnderAFolderStayInsideIt) {
    const auto folder = std::filesystem::temp_directory_path() / "quimpa-texture-source";
    std::filesystem::create_directories(folder / "ui");
    std::ofstream(folder / "ui" / "a.png") << "abc";
    std::ofstream(folder.parent_path() / "outside.png") << "secret";
    const Texture_source source = files_under(folder);
    EXPECT_EQ(source("ui/a.png"), (Byte_array{'a', 'b', 'c'}));
    EXPECT_EQ(source("ui/missing.png"), std::nullopt);
    EXPECT_EQ(source("../outside.png"), std::nullopt);
    EXPECT_EQ(source("ui/../../outside.png"), std::nullopt);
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
    EXPECT_EQ(corners[0], (Vector2{13, 9}));
    EXPECT_EQ(corners[2], (Vector2{7, 11}));
}

}  // namespace
