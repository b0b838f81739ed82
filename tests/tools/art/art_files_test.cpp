/*
 * Checks the generated pictures against the layout tables that describe them, then runs the
 * drawing tool itself. The picture tests load each sheet and count opaque or differing pixels
 * inside the rects of art::, so a layout change without a matching redraw shows up here. Sizes are
 * asserted before pixels are read, because the rects mean nothing on a sheet of another size. The
 * tool tests draw into the temporary directory and compare bytes with the stored resources.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "art_image.h"
#include "engine/os/os.h"
#include "tools/art/layouts.h"

namespace fs = std::filesystem;
using namespace art_test;

namespace {

const fs::path resource_dir = QUIMPA_RESOURCE_DIR;

art::Rect whole(const Image& image) {
    return {0, 0, image.width, image.height};
}

// A file that cannot be opened gives an empty string, not an error, so callers that compare two
// files must also check for emptiness.
std::string file_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class Generated_picture : public testing::TestWithParam<art::Picture> {};

TEST_P(Generated_picture, decodes_at_its_size_and_is_not_blank) {
    const art::Picture picture = GetParam();
    const Image image = load_picture(picture);
    EXPECT_EQ(image.width, picture.width) << picture.path;
    EXPECT_EQ(image.height, picture.height) << picture.path;
    if (image.width == picture.width && image.height == picture.height) {
        // More than a fiftieth must be opaque: a 100 by 100 picture needs at least 201 such
        // pixels.
        EXPECT_GT(opaque_pixels(image, whole(image)), image.width * image.height / 50) << picture.path;
    }
}

INSTANTIATE_TEST_SUITE_P(Art, Generated_picture, testing::ValuesIn(art::all_pictures),
                         [](const testing::TestParamInfo<art::Picture>& info) {
                             // The file name without folder or extension names the test.
                             // GoogleTest wants these names unique and made of letters, digits and
                             // underscores, so two pictures with the same stem in different
                             // folders would clash.
                             std::string name(fs::path(info.param.path).stem().string());
                             return name;
                         });

TEST(Art_regions, every_region_of_the_region_sheets_is_drawn) {
    struct Case {
        art::Picture picture;
        std::vector<art::Named_rect> regions;
    };
    // Key icons have fixed rects in a table, while the pad icons are worked out from layout and
    // column, so those are added one by one for all three layouts.
    std::vector<art::Named_rect> icons(art::input_icons::keys.begin(), art::input_icons::keys.end());
    for (auto layout : {art::input_icons::Pad_layout::XBOX, art::input_icons::Pad_layout::NINTENDO,
                        art::input_icons::Pad_layout::PLAYSTATION}) {
        for (int column = 0; column < static_cast<int>(art::input_icons::pad_columns.size()); ++column) {
            icons.push_back(
                {art::input_icons::pad_columns[column], art::input_icons::pad_icon(layout, column)});
        }
    }
    std::vector<art::Named_rect> title_icons;
    for (int i = 0; i < static_cast<int>(art::title_icons::titles.size()); ++i) {
        title_icons.push_back({art::title_icons::titles[i], art::title_icons::title(i)});
    }
    for (int i = 0; i < static_cast<int>(art::title_icons::achievements.size()); ++i) {
        title_icons.push_back({art::title_icons::achievements[i], art::title_icons::achievement(i)});
    }
    std::vector<art::Named_rect> hud(art::hud::symbols.begin(), art::hud::symbols.end());
    hud.insert(hud.end(), art::hud::notification_icons.begin(), art::hud::notification_icons.end());
    hud.insert(hud.end(), art::hud::face_buttons.begin(), art::hud::face_buttons.end());
    hud.insert(hud.end(), art::hud::regions.begin(), art::hud::regions.end());
    const std::vector<Case> cases{
        {art::buttons::picture, {art::buttons::regions.begin(), art::buttons::regions.end()}},
        {art::hud::picture, hud},
        {art::bars::picture, {art::bars::regions.begin(), art::bars::regions.end()}},
        {art::teleport::picture, {art::teleport::regions.begin(), art::teleport::regions.end()}},
        {art::panels::picture, {art::panels::regions.begin(), art::panels::regions.end()}},
        {art::input_icons::picture, icons},
        {art::title_icons::picture, title_icons},
        {art::support_button::picture,
         {{"normal", art::support_button::normal},
          {"hover", art::support_button::hover},
          {"pressed", art::support_button::pressed}}},
        {art::play_icons::picture, {art::play_icons::regions.begin(), art::play_icons::regions.end()}},
    };
    for (const Case& c : cases) {
        const Image image = load_picture(c.picture);
        ASSERT_EQ(image.width, c.picture.width);
        for (const art::Named_rect& region : c.regions) {
            const art::Rect r = region.rect;
            // Asserted rather than expected, so that pixels past the right or bottom edge are
            // never counted.
            ASSERT_LE(r.x + r.w, image.width) << region.name;
            ASSERT_LE(r.y + r.h, image.height) << region.name;
            // More than a tenth of the region must be opaque; a 64 by 64 region needs at least 410
            // pixels.
            EXPECT_GT(opaque_pixels(image, r), r.w * r.h / 10) << c.picture.path << " " << region.name;
        }
    }
}

TEST(Art_hud, regions_share_no_pixel_and_the_symbols_all_differ) {
    std::vector<art::Named_rect> all(art::hud::symbols.begin(), art::hud::symbols.end());
    all.insert(all.end(), art::hud::notification_icons.begin(), art::hud::notification_icons.end());
    all.insert(all.end(), art::hud::face_buttons.begin(), art::hud::face_buttons.end());
    all.insert(all.end(), art::hud::regions.begin(), art::hud::regions.end());
    for (size_t i = 0; i < all.size(); ++i) {
        const art::Rect a = all[i].rect;
        EXPECT_LE(a.x + a.w, art::hud::picture.width) << all[i].name;
        EXPECT_LE(a.y + a.h, art::hud::picture.height) << all[i].name;
        // Stopping at j < i visits each pair once and never compares a region with itself.
        for (size_t j = 0; j < i; ++j) {
            const art::Rect b = all[j].rect;
            // Rects that only touch count as apart: one that starts at x 0 with width 64 ends
            // where one at x 64 begins, and 64 <= 64 holds.
            const bool apart = a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y;
            EXPECT_TRUE(apart) << all[i].name << " and " << all[j].name;
        }
    }
    const Image image = load_picture(art::hud::picture);
    ASSERT_EQ(image.width, art::hud::picture.width);
    for (size_t i = 0; i < art::hud::symbols.size(); ++i) {
        for (size_t j = 0; j < i; ++j) {
            EXPECT_GT(differing_pixels(image, art::hud::symbols[i].rect, image, art::hud::symbols[j].rect),
                      art::hud::symbol_size * art::hud::symbol_size / 10)
                << art::hud::symbols[i].name << " and " << art::hud::symbols[j].name;
        }
    }
    EXPECT_EQ(art::hud::symbol("Merry_go_round").y, 800);
    // A name that is not in the table gives a rect of zero width, which is how a caller can tell.
    EXPECT_EQ(art::hud::symbol("Nothing").w, 0);
}

TEST(Art_regions, pad_layouts_draw_their_buttons_differently_but_directions_alike) {
    using art::input_icons::Pad_layout;
    const Image image = load_picture(art::input_icons::picture);
    ASSERT_EQ(image.width, art::input_icons::picture.width);
    // Both numbers are columns of pad_columns, so they must follow if that table is reordered.
    const int face_a = 3;
    const int dpad_up = 13;
    for (Pad_layout other : {Pad_layout::NINTENDO, Pad_layout::PLAYSTATION}) {
        EXPECT_GT(differing_pixels(image, art::input_icons::pad_icon(Pad_layout::XBOX, face_a), image,
                                   art::input_icons::pad_icon(other, face_a)),
                  500);
        EXPECT_EQ(differing_pixels(image, art::input_icons::pad_icon(Pad_layout::XBOX, dpad_up), image,
                                   art::input_icons::pad_icon(other, dpad_up)),
                  0);
    }
}

TEST(Art_doodles, the_ten_doodles_are_drawn_and_all_differ) {
    const Image image = load_picture(art::doodles::picture);
    // The doodles lie side by side in one row, one every `spacing` pixels, so the width fixes
    // their number.
    ASSERT_EQ(image.width, art::doodles::spacing * art::doodles::count);
    for (int i = 0; i < art::doodles::count; ++i) {
        const art::Rect cell = art::doodles::region(i);
        EXPECT_GT(opaque_pixels(image, cell), cell.w * cell.h / 20) << art::doodles::names[i];
        for (int j = 0; j < i; ++j) {
            EXPECT_GT(differing_pixels(image, cell, image, art::doodles::region(j)), cell.w * cell.h / 10)
                << art::doodles::names[i] << " and " << art::doodles::names[j];
        }
    }
}

TEST(Art_title, holiday_pictures_differ_from_the_scenes_own) {
    // Entry 0 is the baseline for the others. The loop visits it too, where it matches itself and
    // has no art of its own.
    const art::title::Holiday_art& usual = art::title::by_holiday[0];
    ASSERT_EQ(usual.holiday, "NONE");
    for (const art::title::Holiday_art& holiday : art::title::by_holiday) {
        const bool has_art =
            holiday.holiday == "EASTER" || holiday.holiday == "HALLOWEEN" || holiday.holiday == "CHRISTMAS";
        // Only background and pimlets are compared, as pairs of usual and holiday picture; the
        // ground may stay the same even for a holiday with art, as checked at the end.
        for (auto [own, shown] :
             {std::pair{usual.background, holiday.background}, std::pair{usual.pimlets, holiday.pimlets}}) {
            // This works both ways: a holiday with art that reuses a usual picture fails, and so
            // does another holiday that brings its own.
            EXPECT_EQ(own.path != shown.path, has_art) << holiday.holiday;
            if (own.path == shown.path) continue;
            const Image a = load_picture(own);
            const Image b = load_picture(shown);
            ASSERT_EQ(a.width, b.width);
            ASSERT_EQ(a.height, b.height);
            // Different paths could still hold the same drawing, so more than a hundredth of the
            // pixels must differ too.
            EXPECT_GT(differing_pixels(a, whole(a), b, whole(b)), a.width * a.height / 100) << shown.path;
        }
    }
    // Halloween keeps the usual ground.
    EXPECT_EQ(art::title::by_holiday[4].holiday, "HALLOWEEN");
    EXPECT_EQ(art::title::by_holiday[4].ground.path, usual.ground.path);
}

TEST(Art_cursors, each_pointer_is_a_third_smaller_than_the_last_and_covers_its_hotspot) {
    const auto& all = art::cursors::all;
    for (size_t i = 0; i < all.size(); ++i) {
        const Image image = load_picture(all[i].picture);
        ASSERT_EQ(image.width, all[i].picture.width);
        // The hotspot is a fraction and is cut to a whole pixel: 1.6 and 2.0 test pixel (1, 2),
        // which must not be fully transparent.
        EXPECT_GT(image.alpha(static_cast<int>(all[i].hotspot_x), static_cast<int>(all[i].hotspot_y)), 0)
            << all[i].picture.path;
        if (i == 0) continue;
        // Widths are whole pixels, so rounding can move them by up to half a pixel: 32 / 1.5 is
        // 21.33, and 21 passes. Hotspots are not rounded and must match exactly.
        EXPECT_NEAR(all[i - 1].picture.width / 1.5, all[i].picture.width, 0.6);
        EXPECT_DOUBLE_EQ(all[i - 1].hotspot_x / 1.5, all[i].hotspot_x);
    }
    EXPECT_DOUBLE_EQ(all[1].hotspot_x, 1.6);
    EXPECT_DOUBLE_EQ(all[1].hotspot_y, 2.0);
}

TEST(Art_tool, draws_the_same_bytes_again) {
    // Builds of other trees may run this test at the same time.
    const fs::path out = fs::temp_directory_path() / ("quimpa_art_again_" + std::to_string(process_id()));
    // A leftover folder from an earlier process with the same id could hide a picture that the
    // tool no longer draws.
    fs::remove_all(out);
    // The tool takes the output folder first and the path of the contact sheet second.
    const std::string command =
        std::string(QUIMPA_ART_TOOL) + " " + out.string() + " " + (out / "contact.png").string();
    ASSERT_EQ(std::system(command.c_str()), 0);
    for (const art::Picture& picture : art::all_pictures) {
        const std::string again = file_bytes(out / picture.path);
        // Without this, a picture missing from both folders would compare as equal.
        EXPECT_FALSE(again.empty()) << picture.path;
        // Compared inside EXPECT_TRUE, so that a failure prints the path and not the raw bytes of
        // two pictures.
        EXPECT_TRUE(again == file_bytes(resource_dir / picture.path)) << picture.path;
    }
    const std::optional<Image> contact = load(out / "contact.png");
    ASSERT_TRUE(contact);
    EXPECT_GT(contact->height, 1000);
    EXPECT_TRUE(file_bytes(out / "contact.png") == file_bytes(QUIMPA_ART_CONTACT_SHEET));
    fs::remove_all(out);
}

TEST(Art_tool, fails_when_it_cannot_write) {
    // An ordinary file takes the place of the output folder, so nothing can be created beneath it.
    // The inner scope closes the stream, which puts the file on disk before the tool runs.
    const fs::path blocker = fs::temp_directory_path() / "quimpa_art_blocker";
    { std::ofstream(blocker) << "a file where a folder should be"; }
    const std::string tool = QUIMPA_ART_TOOL;
    EXPECT_NE(
        std::system(
            (tool + " " + blocker.string() + " " + (blocker / "c.png").string() + " 2>/dev/null").c_str()),
        0);
    // Run without arguments, the tool must also report failure through its exit status.
    EXPECT_NE(std::system((tool + " 2>/dev/null").c_str()), 0);
    fs::remove(blocker);
}

}  // namespace
