/*
 * Compares the built season packs on disk with the sources they are made from, then mounts each
 * one over the real resources. The parameter names the season, and it serves as source folder
 * name, pack name and expected placeholder text. Paths come from build-time macros, so the packs
 * must have been built before these tests run.
 */
#include <gtest/gtest.h>

#include "engine/i18n/translation.h"
#include "engine/os/file.h"
#include "engine/resources/pack_location.h"
#include "engine/resources/resource_tree.h"

namespace {

namespace fs = std::filesystem;

const fs::path resource_dir = QUIMPA_RESOURCE_DIR;

fs::path pack_sources(const std::string& season) {
    // Not from __FILE__: a compiler cache may make it relative to the build folder.
    return fs::path(QUIMPA_SOURCE_DIR) / "assets" / "packs" / season;
}

// Builds a fresh catalogue on each call, so a text changed by a mount shows up when the function
// is called again. The season file is loaded after the general one, and both must be readable in
// the tree even with no pack mounted.
std::string english_text(const Resource_tree& tree, const std::string& key) {
    Translation_catalogue catalogue;
    for (const char* file : {"translations/en.txt", "translations/season/en.txt"}) {
        const Result<std::string> text = tree.read(file, 1 << 20);
        EXPECT_TRUE(text) << text.message();
        catalogue.load_text("en", text.value(), file);
    }
    catalogue.set_locale("en");
    return catalogue.tr(key);
}

class SeasonPackTest : public testing::TestWithParam<std::string> {};

TEST_P(SeasonPackTest, BuiltPackHoldsItsSourcesAndChangesTexts) {
    const std::string season = GetParam();
    Pack_location development;
    development.release = false;
    development.resource_dir = resource_dir;
    const fs::path file = resource_pack_file(development, season);
    Result<Resource_pack> pack = Resource_pack::open_file(file);
    ASSERT_TRUE(pack) << pack.message();

    // The authored files and the season's generated pictures.
    std::vector<Pack_file> sources;
    // Paths are made relative to each folder in turn, so both source folders share one root inside
    // the pack. Directory iteration has no specified order, so the byte comparison below must not
    // depend on the order of collection.
    for (const fs::path& folder : {pack_sources(season), fs::path(QUIMPA_SEASON_ART_DIR) / season}) {
        for (const auto& item : fs::recursive_directory_iterator(folder)) {
            if (!item.is_regular_file()) continue;
            sources.push_back(
                {fs::relative(item.path(), folder).generic_string(), read_file(item.path()).value()});
        }
    }
    EXPECT_GT(sources.size(), 2u) << "the season brings pictures";
    // Equal counts together with a successful read of each source path show that the pack holds no
    // extra entries.
    ASSERT_EQ(pack.value().entries().size(), sources.size());
    for (const Pack_file& source : sources)
        EXPECT_EQ(pack.value().read(source.path, 1 << 24).value(), source.contents) << source.path;
    EXPECT_EQ(read_file(file).value(), build_pack(sources).value()) << "the same sources give the same pack";
    Pack_location release_desktop;
    release_desktop.resource_dir = resource_dir;
    EXPECT_EQ(read_file(resource_pack_file(release_desktop, season)).value(), read_file(file).value())
        << "a release build finds it in its default pack folder";

    Resource_tree tree(resource_dir);
    const std::string base_text = english_text(tree, "DEFAULT_DESCR");
    ASSERT_TRUE(tree.exists("translations/season/en.txt")) << "the base stands where the pack's file goes";
    // take() hands the pack over to the tree, so the checks that use pack.value() have to come
    // first.
    tree.mount(pack.take());
    EXPECT_NE(english_text(tree, "DEFAULT_DESCR"), base_text);
    EXPECT_EQ(tree.read("ui/season/placeholder.txt", 100).value(), season + "\n");
}

INSTANTIATE_TEST_SUITE_P(Seasons, SeasonPackTest, testing::Values("spring", "fall", "winter"));

TEST(SeasonPackSourcesTest, StayOutOfTheBaseResources) {
    EXPECT_FALSE(fs::exists(resource_dir / "packs"));
}

}  // namespace
