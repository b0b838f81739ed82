/*
 * These tests check what the game reads once a resource pack lies over its base files, and how
 * sounds are found and decoded by name. Each one starts a Test_app with its own App_setup, and
 * load() then works on that running app. A pack is mounted by season name, or directly from
 * memory, and the result is observed through translations, raw resource bytes or the renderer's
 * texture size. Several tests run once as a release build and once as a development build, because
 * logging and the search for packs differ between them.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "engine/audio/pcm.h"
#include "engine/i18n/translation.h"
#include "engine/render/image.h"
#include "engine/render/renderer.h"
#include "engine/resources/resource_decoders.h"
#include "engine/resources/resource_tree.h"
#include "test_app.h"
#include "tools/art/layouts.h"
#include "utils/load.h"
#include "utils/options.h"

namespace {

namespace fs = std::filesystem;

// Has to equal the English text in the spring pack letter for letter, since it is compared as a
// whole.
const std::string SPRING_DEFAULT_DESCR =
    "Free play in the schoolyard in bloom: run, jump and bump into everyone!";

TEST(LoadPackTest, MissingPackLogsOneLineAndStillAppliesTheLocale) {
    for (const bool release : {true, false}) {
        App_setup setup;
        setup.release = release;
        setup.args = {"--date", "704"};  // summer: no pack mounted at start-up
        Test_app test(setup);
        App& app = test.start();
        // Only the option changes here. The translations follow when load_resource_pack() applies
        // it, which it must do even when the pack is missing.
        options().locale = "fr";
        // Marks where the log stands now, so that start-up lines are not counted.
        const size_t before = test.output().size();

        EXPECT_FALSE(load().load_resource_pack("nowhere"));
        const std::vector<std::string> lines = test.output_lines(before);
        ASSERT_EQ(lines.size(), 1u) << release;
        // Only the end of the line is compared, because development builds put a prefix in front.
        EXPECT_TRUE(lines[0].ends_with("Could not load \"nowhere\" resource pack")) << lines[0];
        EXPECT_EQ(app.translations().locale(), "fr");
        EXPECT_TRUE(app.resources().packs().empty());
    }
}

TEST(LoadPackTest, SeasonPackTranslationOverridesTheBaseOne) {
    for (const bool release : {true, false}) {
        App_setup setup;
        setup.release = release;
        setup.args = {"--date", "704"};  // summer: no pack mounted at start-up
        Test_app test(setup);
        App& app = test.start();
        const std::string base = tr("DEFAULT_DESCR");
        // If the key itself came back, or the spring text were already in use, the comparison
        // after mounting would prove nothing.
        ASSERT_NE(base, "DEFAULT_DESCR");
        ASSERT_NE(base, SPRING_DEFAULT_DESCR);
        const size_t before = test.output().size();

        EXPECT_TRUE(load().load_resource_pack("spring")) << release;
        EXPECT_EQ(tr("DEFAULT_DESCR"), SPRING_DEFAULT_DESCR);
        EXPECT_EQ(tr("SOLO"), "Solo") << "the rest of the base catalogue stays";
        EXPECT_EQ(app.translations().locale(), options().locale);
        EXPECT_TRUE(test.output_lines(before).empty());
    }
}

TEST(LoadPackTest, PackPathCountsInReleaseBuildsOnly) {
    // In the second case the folder is empty and a release build fails. In the third it is just as
    // empty, but a development build ignores it and finds the pack elsewhere.
    const struct {
        bool release;
        bool pack_in_folder;
        bool loads;
    } cases[] = {{true, true, true}, {true, false, false}, {false, false, true}};
    for (const auto& c : cases) {
        // Never started: it only lends its directory. Being declared before with_path, it is
        // destroyed after the app that reads from there.
        Test_app folder_owner;
        const fs::path folder = folder_owner.dir() / "packs";
        fs::create_directories(folder);
        if (c.pack_in_folder) {
            // The copy gets another name, because a pack in this folder is looked up as
            // "quimpa-winter-resource-pack.pck" and not as "winter.pck".
            fs::copy_file(fs::path(QUIMPA_RESOURCE_DIR) / "asset_packs/winter.pck",
                          folder / "quimpa-winter-resource-pack.pck");
        }
        App_setup setup;
        setup.release = c.release;
        // Appending an empty path adds a trailing separator, so the argument clearly names a
        // folder.
        setup.args = {"--pack-path", (folder / "").string()};
        Test_app with_path(setup);
        with_path.start();
        EXPECT_EQ(static_cast<bool>(load().load_resource_pack("winter")), c.loads)
            << c.release << c.pack_in_folder;
    }
}

TEST(LoadPackTest, SeasonPacksBringTheirPlaygroundPicturesUnderTheBasePaths) {
    for (const art::playground::Seasonal& seasonal : art::playground::by_season) {
        App_setup setup;
        setup.args = {"--date", "704"};  // summer: no pack mounted at start-up
        Test_app test(setup);
        App& app = test.start();
        const std::string base(seasonal.base.path);
        // Read before the pack is mounted. Afterwards the same path must give different bytes,
        // which shows that the pack wins over the base file.
        const Result<std::string> before = app.resources().read(base, 1 << 24);
        ASSERT_TRUE(before) << base;
        ASSERT_TRUE(load().load_resource_pack(std::string(seasonal.season)));
        const Result<std::string> after = app.resources().read(base, 1 << 24);
        ASSERT_TRUE(after) << base;
        // Binary mode keeps the bytes exactly as they are on disk, with no newline translation.
        std::ifstream drawn(fs::path(QUIMPA_RESOURCE_DIR) / seasonal.picture.path, std::ios::binary);
        const std::string season_bytes{std::istreambuf_iterator<char>(drawn),
                                       std::istreambuf_iterator<char>()};
        // A file that can't be opened would read as an empty string, so this tells a wrong path
        // apart from a wrong pack.
        EXPECT_FALSE(season_bytes.empty()) << seasonal.picture.path;
        EXPECT_EQ(after.value(), season_bytes) << seasonal.season << " " << base;
        EXPECT_NE(after.value(), before.value()) << seasonal.season << " " << base;
    }
}

TEST(LoadStreamTest, SoundsAreDecodedByName) {
    Test_app test;
    test.start();
    const Result<Decoded_resource> sound = load().stream("clic");
    ASSERT_TRUE(sound) << sound.message();
    // get() gives a null pointer when the resource holds another type, so this also proves that a
    // decoder ran.
    ASSERT_NE(sound.value().get<Pcm>(), nullptr);
    EXPECT_GT(sound.value().get<Pcm>()->frames(), 0);

    // An unknown name has an error of its own. A name that climbs out of the sounds folder must
    // fail as well.
    EXPECT_EQ(load().stream("missing").error(), Error::ERR_FILE_NOT_FOUND);
    EXPECT_FALSE(load().stream("../../outside"));
}

TEST(LoadStreamTest, DamagedSoundFailsAndWithoutADecoderComesAsItsBytes) {
    Test_app folder_owner;
    const fs::path resources = folder_owner.dir() / "resources";
    fs::create_directories(resources / "assets/sounds");
    // The text starts like an Ogg file but holds no valid stream, so decoding fails. The temporary
    // stream closes at the end of the statement, which puts the bytes on disk before the app
    // starts.
    std::ofstream(resources / "assets/sounds/click.ogg", std::ios::binary) << "OggS click";
    App_setup setup;
    setup.resource_dir = resources;
    Test_app test(setup);
    App& app = test.start();

    const Result<Decoded_resource> damaged = load().stream("click");
    EXPECT_FALSE(damaged);
    EXPECT_NE(damaged.message().find("assets/sounds/click.ogg"), std::string::npos) << damaged.message();

    // An empty decoder takes the place of the one for this extension. The same name then yields
    // the file's plain bytes, so the earlier failure was not remembered.
    app.decoders().add(".ogg", {});
    const Result<Decoded_resource> raw = load().stream("click");
    ASSERT_TRUE(raw) << raw.message();
    ASSERT_NE(raw.value().get<std::string>(), nullptr);
    EXPECT_EQ(*raw.value().get<std::string>(), "OggS click");
}

TEST(LoadPackTest, PackPicturesReachTheRenderer) {
    App_setup setup;
    setup.record_drawing = true;
    Test_app test(setup);
    App& app = test.start();
    ASSERT_NE(app.renderer(), nullptr);
    // Width and height differ, so swapping them would show up in the final check.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 5, 3, 32, SDL_PIXELFORMAT_RGBA32);
    const Result<Byte_array> png = encode_png(*surface);
    // Freed before the assertion below, which could leave the test early and leak the surface.
    SDL_FreeSurface(surface);
    ASSERT_TRUE(png) << png.message();

    // Both building and opening the pack return results, which take() unwraps. The pack is mounted
    // after start-up, and the renderer must still find the picture in it.
    app.resources().mount(
        Resource_pack::open_memory(
            build_pack({{"ui/season/flower.png", std::string(png.value().begin(), png.value().end())}})
                .take())
            .take());
    EXPECT_EQ(app.renderer()->texture_size("ui/season/flower.png"), Vector2(5, 3));
}

}  // namespace
