/*
 * Holds the picture files against the layout tables that say where things lie in them. The tests
 * load a picture, stop if its size is not what the table or its counterpart says, then count
 * opaque or differing pixels inside the tabled rectangles. Minimum counts show that something is
 * drawn, or that two drawings really differ, without fixing how they look. For the ground tiles,
 * pixels are sorted into grass, asphalt and outline, and the edges of neighbours are compared. The
 * tests share only the small helpers and can run in any order.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "art_image.h"
#include "tools/art/layouts.h"

using namespace art_test;
namespace toys = art::toys;
namespace playground = art::playground;

namespace {

// Rectangles are half-open, so touching edges count as apart: x 0 with width 10 and x 10 share no
// pixel, while x 9 would share a column.
bool apart(art::Rect a, art::Rect b) {
    return a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y;
}

// Walks the pictures that name regions and checks each region in turn: inside the picture, then
// drawn, then clear of the regions before it.
TEST(Art_playground, named_regions_lie_in_their_pictures_are_drawn_and_share_no_pixel) {
    int pictures_with_regions = 0;
    for (const art::Picture& picture : art::all_pictures) {
        const std::vector<art::Named_rect> regions = playground::named_regions(picture);
        if (regions.empty()) continue;
        // Counted so that the total at the end fails if pictures lose their regions; without it,
        // empty lists would skip every check and still pass.
        ++pictures_with_regions;
        const Image image = load_picture(picture);
        ASSERT_EQ(image.width, picture.width) << picture.path;
        ASSERT_EQ(image.height, picture.height) << picture.path;
        for (size_t i = 0; i < regions.size(); ++i) {
            const art::Rect r = regions[i].rect;
            // Fatal, unlike the checks after it, because the pixel count below must not be given a
            // rectangle that leaves the image.
            ASSERT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= picture.width && r.y + r.h <= picture.height)
                << picture.path << " " << regions[i].name;
            // More than one pixel in a hundred must be opaque: a 100 x 100 region needs at least
            // 101.
            EXPECT_GT(opaque_pixels(image, r), r.w * r.h / 100) << picture.path << " " << regions[i].name;
            // Comparing only with earlier regions meets each pair once: for three regions, 1 with
            // 0, 2 with 0, and 2 with 1.
            for (size_t j = 0; j < i; ++j)
                EXPECT_TRUE(apart(r, regions[j].rect))
                    << picture.path << " " << regions[i].name << " and " << regions[j].name;
        }
    }
    // The toys, the tiles with their three seasons, the school with its winter and its parts, fences,
    // supports, plants with their seasons, butterflies, leaves and decorations.
    EXPECT_EQ(pictures_with_regions, 17);
}

TEST(Art_toys, every_view_of_every_body_part_is_drawn) {
    const Image image = load_picture(toys::picture);
    ASSERT_EQ(image.width, toys::picture.width);
    // Collects the sheet rows first, so that one loop can check them all in every view. A new body
    // part needs its row added here to be covered.
    std::vector<int> rows{toys::yoyo_arm_spinning_row,
                          toys::yoyo_arm_stopped_row,
                          toys::wand_arm_r_row,
                          toys::wand_arm_l_row,
                          toys::wand_row,
                          toys::hug_arms_row,
                          toys::handle_row,
                          toys::rope_arm_r_row,
                          toys::rope_arm_l_row};
    // Animation frames lie in consecutive rows, so the frame number is added to the part's first
    // row. The variants below are found the same way.
    for (int frame = 0; frame < toys::console_frames; ++frame) {
        rows.push_back(toys::console_arm_row + frame);
        rows.push_back(toys::console_back_arm_row + frame);
    }
    for (int variant = 0; variant < toys::consoles; ++variant)
        rows.push_back(toys::console_row + variant);
    for (int variant = 0; variant < toys::cuddly_toys; ++variant)
        rows.push_back(toys::cuddly_toy_row + variant);
    for (int row : rows) {
        for (int view = 0; view < toys::views; ++view) {
            const art::Rect cell = toys::body_cell(row, view);
            EXPECT_GT(opaque_pixels(image, cell), 200) << "row " << row << " view " << view;
        }
    }
    for (int frame = 0; frame < toys::yoyo_frames; ++frame)
        EXPECT_GT(opaque_pixels(image, toys::yoyo_frame(frame)), 400) << "yoyo frame " << frame;
    // The hold points stay inside the cells they are measured in.
    for (const toys::Hold* hold :
         {&toys::wand_hand, &toys::rope_hand, &toys::rope_hand_l, &toys::yoyo_hand, &toys::console_hand,
          &toys::console_back_hand, &toys::hugged, &toys::held_console}) {
        // Offsets may be negative, so their size is held against half a cell; an offset of exactly
        // half a cell already fails.
        for (const art::pimlet_sheets::Offset& at : *hold) {
            EXPECT_LT(std::abs(at.x), toys::cell / 2);
            EXPECT_LT(std::abs(at.y), toys::cell / 2);
        }
    }
}

TEST(Art_toys, variants_frames_and_states_look_different) {
    const Image image = load_picture(toys::picture);
    ASSERT_EQ(image.width, toys::picture.width);
    // Two places in the toys picture that must not look alike, with the label printed when they
    // do.
    struct Pair {
        const char* what;
        art::Rect a;
        art::Rect b;
    };
    // Three variants need all three pairs: 0 differing from 1 and 1 from 2 does not prove that 0
    // differs from 2.
    const std::vector<Pair> pairs{
        {"consoles 0 and 1", toys::console_cell(0, 0), toys::console_cell(1, 0)},
        {"consoles 1 and 2", toys::console_cell(1, 0), toys::console_cell(2, 0)},
        {"consoles 0 and 2", toys::console_cell(0, 0), toys::console_cell(2, 0)},
        {"cuddly toys 0 and 1", toys::cuddly_toy_cell(0, 0), toys::cuddly_toy_cell(1, 0)},
        {"cuddly toys 1 and 2", toys::cuddly_toy_cell(1, 0), toys::cuddly_toy_cell(2, 0)},
        {"cuddly toys 0 and 2", toys::cuddly_toy_cell(0, 0), toys::cuddly_toy_cell(2, 0)},
        {"cuddly toy front and back", toys::cuddly_toy_cell(0, 0), toys::cuddly_toy_cell(0, 4)},
        {"yoyo arm spinning and stopped", toys::body_cell(toys::yoyo_arm_spinning_row, 0),
         toys::body_cell(toys::yoyo_arm_stopped_row, 0)},
        {"console arm frames", toys::body_cell(toys::console_arm_row, 2),
         toys::body_cell(toys::console_arm_row + 1, 2)},
        {"yoyo going down", toys::yoyo_frame(0), toys::yoyo_frame(3)},
        {"bubble and its burst", toys::bubble, toys::bubble_burst_0},
        {"burst frames", toys::bubble_burst_0, toys::bubble_burst_1},
    };
    for (const Pair& pair : pairs)
        EXPECT_GT(differing_pixels(image, pair.a, image, pair.b), 300) << pair.what;
}

// A pixel of the grass fill, of the asphalt, or of the outline between them (not counted).
enum class Ground { GRASS, ASPHALT, OUTLINE };
// Sorts a pixel by its colour bytes. Darkness is tested first, or the outline would pass for
// asphalt: 43, 43, 58 adds up to 144, below 300. Of the lighter pixels, 90, 170, 60 is grass
// because 170 exceeds 90 + 30, and 120, 120, 125 is asphalt.
Ground ground_at(const Image& image, int x, int y) {
    const uint8_t* p = image.pixel(x, y);
    if (p[0] + p[1] + p[2] < 300) return Ground::OUTLINE;
    return p[1] > p[0] + 30 ? Ground::GRASS : Ground::ASPHALT;
}

// Tries all 256 ordered pairs of corner masks. Where the corners on the common edge agree, the two
// pixel lines that meet there must agree as well.
TEST(Art_playground, grass_tiles_join_whichever_neighbour_shares_their_corners) {
    const Image image = load_picture(playground::tiles::picture);
    ASSERT_EQ(image.width, playground::tiles::picture.width);
    const int size = playground::tiles::size;
    // Gives 1 where the corner has grass: mask 6 has corners 1 and 2, so its right side is grass
    // and its left side asphalt.
    auto bit = [](int mask, int corner) { return (mask >> corner) & 1; };
    int pairs = 0;
    for (int a = 0; a < 16; ++a) {
        for (int b = 0; b < 16; ++b) {
            const art::Rect ra = playground::tiles::region(playground::tiles::grass_corners(a));
            const art::Rect rb = playground::tiles::region(playground::tiles::grass_corners(b));
            // Corners: 0 top left, 1 top right, 2 bottom right, 3 bottom left.
            const bool side_by_side = bit(a, 1) == bit(b, 0) && bit(a, 2) == bit(b, 3);
            const bool stacked = bit(a, 3) == bit(b, 0) && bit(a, 2) == bit(b, 1);
            int side_mismatches = 0;
            int stack_mismatches = 0;
            for (int t = 0; t < size; ++t) {
                const Ground ar = ground_at(image, ra.x + size - 1, ra.y + t);
                const Ground bl = ground_at(image, rb.x, rb.y + t);
                // Only grass against asphalt is a mismatch. Outline pixels are left out, so a
                // border that meets the edge slightly shifted does not count by itself.
                if (ar != Ground::OUTLINE && bl != Ground::OUTLINE && ar != bl) ++side_mismatches;
                const Ground ab = ground_at(image, ra.x + t, ra.y + size - 1);
                const Ground bt = ground_at(image, rb.x + t, rb.y);
                if (ab != Ground::OUTLINE && bt != Ground::OUTLINE && ab != bt) ++stack_mismatches;
            }
            if (side_by_side) {
                // Up to three pixels of the edge may disagree before the join counts as broken.
                EXPECT_LE(side_mismatches, 3) << a << " left of " << b;
                ++pairs;
            }
            if (stacked) {
                EXPECT_LE(stack_mismatches, 3) << a << " above " << b;
                ++pairs;
            }
        }
    }
    // For each a, two corners of b are fixed and two are free, so 4 of the 16 masks fit. With 16
    // masks and two directions that makes 128 pairs, which proves that the conditions above
    // selected what they should.
    EXPECT_EQ(pairs, 2 * 16 * 4);
    // The measure sees a seam that does not join: bare asphalt beside plain grass.
    int mismatches = 0;
    const art::Rect asphalt = playground::tiles::region(playground::tiles::grass_corners(0));
    const art::Rect grass = playground::tiles::region(playground::tiles::grass_corners(15));
    for (int t = 0; t < size; ++t)
        mismatches +=
            ground_at(image, asphalt.x + size - 1, asphalt.y + t) != ground_at(image, grass.x, grass.y + t);
    // Guards the measure itself: if ground_at gave one answer for everything, the joins above
    // would pass unnoticed.
    EXPECT_GT(mismatches, size / 2);
    // Bare asphalt and plain grass are what they say.
    const art::Rect bare = playground::tiles::region(playground::tiles::grass_corners(0));
    const art::Rect full = playground::tiles::region(playground::tiles::grass_corners(15));
    // The seam check only shows that the two tiles differ; these samples settle which is grass and
    // which is asphalt, so swapped tiles fail.
    EXPECT_EQ(ground_at(image, bare.x + 50, bare.y + 50), Ground::ASPHALT);
    EXPECT_EQ(ground_at(image, full.x + 3, full.y + 3), Ground::GRASS);
}

// Pins the order of the decorations, then checks their pixels. Index 15 is column 3 of row 3,
// which gives x = 3 * 3 = 9 and y = 12 + 3 * 3 = 21.
TEST(Art_playground, decorations_sit_where_the_ground_looks_for_them) {
    // x in 0, 3, 6, 9 inner, y in 12, 15, 18, 21 outer.
    EXPECT_EQ(playground::tiles::decoration(0).x, 0);
    EXPECT_EQ(playground::tiles::decoration(0).y, 12);
    EXPECT_EQ(playground::tiles::decoration(1).x, 3);
    EXPECT_EQ(playground::tiles::decoration(4).y, 15);
    EXPECT_EQ(playground::tiles::decoration(15).x, 9);
    EXPECT_EQ(playground::tiles::decoration(15).y, 21);
    const Image image = load_picture(playground::tiles::picture);
    ASSERT_EQ(image.width, playground::tiles::picture.width);
    for (int i = 0; i < playground::tiles::decorations; ++i) {
        // The span of 3 equals the step between decorations, so neighbouring regions touch without
        // overlapping.
        const art::Rect r = playground::tiles::region(playground::tiles::decoration(i), 3);
        // Drawn over the floor: the corners stay clear.
        EXPECT_EQ(image.alpha(r.x + 1, r.y + 1), 0) << playground::tiles::decoration_names[i];
        for (int j = 0; j < i; ++j) {
            EXPECT_GT(differing_pixels(image, r, image,
                                       playground::tiles::region(playground::tiles::decoration(j), 3)),
                      1000)
                << playground::tiles::decoration_names[i] << " and "
                << playground::tiles::decoration_names[j];
        }
    }
}

// Catches a season picture that is merely a copy of its base. Sizes must match too, since one
// rectangle, taken from the base, is used for both images.
TEST(Art_playground, each_season_pack_picture_differs_from_its_base) {
    for (const playground::Seasonal& seasonal : playground::by_season) {
        EXPECT_EQ(seasonal.picture.width, seasonal.base.width);
        EXPECT_EQ(seasonal.picture.height, seasonal.base.height);
        const Image base = load_picture(seasonal.base);
        const Image season = load_picture(seasonal.picture);
        ASSERT_EQ(base.width, season.width) << seasonal.picture.path;
        // More than a hundredth of the pixels must change: over 2000 for a 500 x 400 picture.
        EXPECT_GT(
            differing_pixels(base, {0, 0, base.width, base.height}, season, {0, 0, base.width, base.height}),
            base.width * base.height / 100)
            << seasonal.picture.path;
    }
}

// Both door layers must have the doorway's size, so that either can be drawn in the same place,
// and the doorway must end on the ground line.
TEST(Art_playground, the_door_layers_fit_the_doorway_and_the_bell_hangs_on_the_wall) {
    const art::Rect door = playground::school::door_place;
    EXPECT_EQ(door.w, playground::school::closed_door.w);
    EXPECT_EQ(door.h, playground::school::closed_door.h);
    EXPECT_EQ(door.w, playground::school::open_door.w);
    EXPECT_EQ(door.h, playground::school::open_door.h);
    EXPECT_EQ(door.y + door.h, playground::school::ground_line);
    const Image parts = load_picture(playground::school::parts);
    ASSERT_EQ(parts.width, playground::school::parts.width);
    // Over a quarter of the door's area must change between closed and open.
    EXPECT_GT(differing_pixels(parts, playground::school::closed_door, parts, playground::school::open_door),
              door.w * door.h / 4);
    const Image school = load_picture(playground::school::picture);
    ASSERT_EQ(school.width, playground::school::picture.width);
    for (auto at : {playground::school::bell_support_place, playground::school::bell_pivot}) {
        EXPECT_GT(school.alpha(at.x, at.y), 0);
        // The point is passed as a 1 x 1 rectangle so that apart can judge it: one lying on the
        // doorway's last column fails, the next column passes.
        EXPECT_TRUE(apart({at.x, at.y, 1, 1}, door));
    }
}

}  // namespace
