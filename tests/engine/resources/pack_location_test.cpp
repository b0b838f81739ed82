/*
 * Pins down which pack file each kind of build reads: a desktop release looks in the configured
 * pack folder, or in the resource folder if none is set, while mobile and non-release builds use
 * asset_packs under the resource folder and ignore the pack path.
 */
#include "engine/resources/pack_location.h"

#include <gtest/gtest.h>

namespace {

TEST(PackLocationTest, ReleaseDesktopReadsThePackFolder) {
    struct Case {
        bool release;
        bool mobile;
        std::string pack_path;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {true, false, "/packs/", "/packs/quimpa-fall-resource-pack.pck"},
        {true, false, "/packs", "/packs/quimpa-fall-resource-pack.pck"},
        {true, false, "", "/res/quimpa-fall-resource-pack.pck"},
        {true, false, "/res/", "/res/quimpa-fall-resource-pack.pck"},
        {true, true, "/packs/", "/res/asset_packs/fall.pck"},
        {false, false, "/packs/", "/res/asset_packs/fall.pck"},
        {false, true, "", "/res/asset_packs/fall.pck"},
    };
    for (const Case& c : cases) {
        const Pack_location where{
            .release = c.release, .mobile = c.mobile, .pack_path = c.pack_path, .resource_dir = "/res"};
        // Compared as paths, element by element, so a doubled slash would not count as a
        // difference.
        EXPECT_EQ(resource_pack_file(where, "fall"), std::filesystem::path(c.expected))
            << c.release << c.mobile << " " << c.pack_path;
    }
}

}  // namespace
