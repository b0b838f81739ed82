/*
 * Checks how a resource tree answers reads, existence checks and listings from a folder on disk
 * with packs laid over it. The fixture writes two files into a base folder; the tests mount small
 * packs built in memory and ask the tree for paths found in either source, in both, or in neither.
 * The cases fix which source wins, how reads are capped, which paths are refused and how a listing
 * merges the sources.
 */
#include "engine/resources/resource_tree.h"

#include <gtest/gtest.h>

#include "tests/engine/os/test_folder.h"

namespace {

Resource_pack pack_of(const std::vector<Pack_file>& files) {
    return Resource_pack::open_memory(build_pack(files).take()).take();
}

class ResourceTreeTest : public testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::create_directories(base / "ui/menu");
        Test_folder::write(base / "title.txt", "base title");
        Test_folder::write(base / "ui/menu/play.txt", "base play");
    }

    // Must stay declared before the tree, whose initialiser takes this folder's path. SetUp runs
    // after both are built, so the tree has to find files written after its construction.
    Test_folder base;
    Resource_tree tree{base.path()};
};

TEST_F(ResourceTreeTest, PackFileReplacesBaseFileOfSamePath) {
    tree.mount(pack_of({{"title.txt", "spring title"}, {"ui/flower.txt", "flower"}}));
    EXPECT_EQ(tree.read("title.txt", 100).value(), "spring title");
    EXPECT_EQ(tree.read("ui/menu/play.txt", 100).value(), "base play");
    EXPECT_EQ(tree.read("ui/flower.txt", 100).value(), "flower");
    EXPECT_TRUE(tree.exists("ui/flower.txt"));
    EXPECT_TRUE(tree.exists("ui/menu/play.txt"));
    EXPECT_FALSE(tree.exists("ui/menu")) << "folders are not files";
    EXPECT_FALSE(tree.exists("nothing.txt"));
    EXPECT_EQ(tree.read("nothing.txt", 100).error(), Error::ERR_FILE_NOT_FOUND);
}

TEST_F(ResourceTreeTest, LaterMountsWin) {
    tree.mount(pack_of({{"title.txt", "first"}, {"only_first.txt", "1"}}));
    tree.mount(pack_of({{"title.txt", "second"}}));
    EXPECT_EQ(tree.read("title.txt", 100).value(), "second");
    EXPECT_EQ(tree.read("only_first.txt", 100).value(), "1");
}

TEST_F(ResourceTreeTest, ReadsAreCapped) {
    tree.mount(pack_of({{"big.txt", std::string(50, 'x')}}));
    EXPECT_EQ(tree.read("big.txt", 49).error(), Error::ERR_FILE_CANT_READ);
    // The cap is inclusive and holds for folder files too: "base title" has 10 bytes, so 9 is too
    // small, as 49 is for the 50-byte pack file.
    EXPECT_EQ(tree.read("title.txt", 9).error(), Error::ERR_FILE_CANT_READ);
    EXPECT_TRUE(tree.read("big.txt", 50));
}

TEST_F(ResourceTreeTest, PathsOutsideTheResourcesAreRefused) {
    // The file really exists beside the base folder, so the error below comes from the path itself
    // and not from a missing file.
    Test_folder::write(base.path().parent_path() / "outside.txt", "secret");
    for (const std::string path :
         {"../outside.txt", "ui/../../outside.txt", "/etc/hostname", "ui\\menu", ""}) {
        EXPECT_EQ(tree.read(path, 100).error(), Error::ERR_INVALID_PARAMETER) << path;
        EXPECT_FALSE(tree.exists(path)) << path;
    }
    EXPECT_EQ(tree.list("..").error(), Error::ERR_INVALID_PARAMETER);
    std::filesystem::remove(base.path().parent_path() / "outside.txt");
}

TEST_F(ResourceTreeTest, ListingMergesFolderAndPacks) {
    // play.txt is in both sources but must be listed once, and uix.txt shares the letters "ui"
    // without lying in that folder.
    tree.mount(pack_of({{"ui/menu/play.txt", "pack play"},
                        {"ui/menu/extra.txt", "x"},
                        {"ui/season/a.txt", "a"},
                        {"uix.txt", "not inside ui"}}));
    EXPECT_EQ(tree.list("ui/menu").value(), (std::vector<std::string>{"extra.txt", "play.txt"}));
    EXPECT_EQ(tree.list("ui").value(), (std::vector<std::string>{"menu/", "season/"}));
    EXPECT_EQ(tree.list("ui/season").value(), (std::vector<std::string>{"a.txt"})) << "only in a pack";
    // An empty path means the root when listing, although read and exists refuse it.
    EXPECT_EQ(tree.list("").value(), (std::vector<std::string>{"title.txt", "ui/", "uix.txt"}));
    EXPECT_EQ(tree.list("sounds").error(), Error::ERR_FILE_NOT_FOUND);
}

TEST_F(ResourceTreeTest, UnsoundPackFileIsNotMounted) {
    Test_folder::write(base / "bad.pck", "QPAK garbage");
    const Status status = tree.mount_file(base / "bad.pck");
    EXPECT_EQ(status.error, Error::ERR_FILE_CORRUPT);
    EXPECT_NE(status.message.find("bad.pck"), std::string::npos) << status.message;
    EXPECT_EQ(tree.mount_file(base / "none.pck").error, Error::ERR_FILE_NOT_FOUND);
    EXPECT_TRUE(tree.packs().empty());
}

}  // namespace
