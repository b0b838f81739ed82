/*
 * Holds the drawn playground equipment against the layout tables: regions must fit their sheet,
 * stay apart, contain a drawing and join up at the places the layouts give. The general tests walk
 * the list from equipment_sheets, while the later ones name single parts and measure them through
 * opaque_rows, alpha_at and end_width. Each test decodes its own images and asserts their width
 * before it reads pixels, because a picture that failed to load arrives as an empty image and
 * pixel access is unchecked. Coordinates grow to the right and downwards, so a negative y from a
 * pivot lies above it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "art_image.h"
#include "tools/art/layouts.h"

using namespace art_test;
using art::equipment::Part;

namespace {

struct Sheet {
    art::Picture picture;
    std::vector<Part> parts;
};

std::vector<Sheet> equipment_sheets() {
    namespace sr = art::spring_rider;
    // The seat designs are added to the listed parts as one back and one front cell each, turning
    // about the shared seat pivot, so the general tests cover them too.
    std::vector<Part> spring_rider(sr::parts.begin(), sr::parts.end());
    for (int i = 0; i < static_cast<int>(sr::designs.size()); ++i) {
        spring_rider.push_back({sr::design_names[i], sr::back(i), sr::seat_pivot});
        spring_rider.push_back({sr::design_names[i], sr::front(i), sr::seat_pivot});
    }
    return {
        {art::equipment::hints::picture,
         {art::equipment::hints::parts.begin(), art::equipment::hints::parts.end()}},
        {art::swing::picture, {art::swing::parts.begin(), art::swing::parts.end()}},
        {art::see_saw::picture, {art::see_saw::parts.begin(), art::see_saw::parts.end()}},
        {sr::picture, spring_rider},
        {art::merry_go_round::picture,
         {art::merry_go_round::parts.begin(), art::merry_go_round::parts.end()}},
    };
}

// The right and lower bounds are exclusive: a region with x 300 and w 100 still fits a sheet 400
// wide. Zero or negative sizes are refused, since loops over such a region would pass without
// looking at a pixel.
bool inside(art::Rect r, int width, int height) {
    return r.x >= 0 && r.y >= 0 && r.w > 0 && r.h > 0 && r.x + r.w <= width && r.y + r.h <= height;
}

// Rows of a region's topmost and lowest opaque pixels, from its pivot; the top below the bottom when empty.
struct Rows {
    int top = 1;
    int bottom = -1;
};
// Scans the region in its own coordinates and shifts the result to the pivot at the end. With
// drawn rows 10 to 50 and a pivot at y 20 it returns -10 and 30. An empty region keeps the
// starting values, so its top stays below its bottom.
Rows opaque_rows(const Image& image, const Part& part) {
    Rows rows{part.rect.h, -1};
    for (int y = 0; y < part.rect.h; ++y) {
        for (int x = 0; x < part.rect.w; ++x) {
            // Faint edge pixels under half opacity do not count, so soft outlines do not stretch
            // the measured drawing.
            if (image.alpha(part.rect.x + x, part.rect.y + y) < 128) continue;
            rows.top = std::min(rows.top, y);
            rows.bottom = std::max(rows.bottom, y);
        }
    }
    return {rows.top - part.pivot.y, rows.bottom - part.pivot.y};
}

// Adds three offsets: the region on the sheet, the pivot in the region and the point from the
// pivot. The sum is not checked against the region, so a point too far out reads a neighbouring
// drawing or leaves the image.
uint8_t alpha_at(const Image& image, const Part& part, art::equipment::Point from_pivot) {
    return image.alpha(part.rect.x + part.pivot.x + from_pivot.x, part.rect.y + part.pivot.y + from_pivot.y);
}

TEST(Art_equipment, every_part_lies_in_its_sheet_is_drawn_and_turns_about_a_point_inside_it) {
    for (const Sheet& sheet : equipment_sheets()) {
        const Image image = load_picture(sheet.picture);
        // ASSERT rather than EXPECT: it leaves the test at once, before the loops below index an
        // image of the wrong size.
        ASSERT_EQ(image.width, sheet.picture.width) << sheet.picture.path;
        ASSERT_EQ(image.height, sheet.picture.height) << sheet.picture.path;
        for (const Part& part : sheet.parts) {
            const art::Rect r = part.rect;
            ASSERT_TRUE(inside(r, image.width, image.height)) << sheet.picture.path << " " << part.name;
            EXPECT_TRUE(part.pivot.x >= 0 && part.pivot.x < r.w && part.pivot.y >= 0 && part.pivot.y < r.h)
                << sheet.picture.path << " " << part.name;
            // The bound scales with the region: 60 by 50 pixels need more than 100 that are not
            // fully transparent. That is low enough for thin parts in roomy regions.
            EXPECT_GT(opaque_pixels(image, r), r.w * r.h / 30) << sheet.picture.path << " " << part.name;
        }
    }
}

// A drawing that runs into its region's edge is cut off there in a straight line.
TEST(Art_equipment, no_part_is_cut_off_at_its_region_edge) {
    for (const Sheet& sheet : equipment_sheets()) {
        const Image image = load_picture(sheet.picture);
        ASSERT_EQ(image.width, sheet.picture.width);
        for (const Part& part : sheet.parts) {
            const art::Rect r = part.rect;
            int edge = 0;
            // Any alpha above zero counts here, even a faint one. Corners are counted by both
            // loops, which does no harm because the only accepted total is zero.
            for (int x = r.x; x < r.x + r.w; ++x)
                edge += (image.alpha(x, r.y) > 0) + (image.alpha(x, r.y + r.h - 1) > 0);
            for (int y = r.y; y < r.y + r.h; ++y)
                edge += (image.alpha(r.x, y) > 0) + (image.alpha(r.x + r.w - 1, y) > 0);
            EXPECT_EQ(edge, 0) << sheet.picture.path << " " << part.name;
        }
    }
}

TEST(Art_equipment, the_parts_of_a_sheet_share_no_pixel) {
    for (const Sheet& sheet : equipment_sheets()) {
        for (size_t i = 0; i < sheet.parts.size(); ++i) {
            const art::Rect a = sheet.parts[i].rect;
            for (size_t j = 0; j < i; ++j) {
                const art::Rect b = sheet.parts[j].rect;
                // Regions are half open, so touching is allowed: one with x 0 and w 100 is apart
                // from one with x 100. A gap along either axis is enough.
                const bool apart =
                    a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y;
                EXPECT_TRUE(apart) << sheet.picture.path << ": " << sheet.parts[i].name << " and "
                                   << sheet.parts[j].name;
            }
        }
    }
}

TEST(Art_equipment, spring_rider_designs_are_where_the_seat_designs_point_and_all_differ) {
    namespace sr = art::spring_rider;
    // The sheet positions of the four seat backs, as the spring rider draws them.
    const std::vector<art::equipment::Point> backs{{400, 500}, {800, 500}, {1200, 500}, {400, 700}};
    ASSERT_EQ(sr::designs.size(), backs.size());
    const Image image = load_picture(sr::picture);
    ASSERT_EQ(image.width, sr::picture.width);
    for (int i = 0; i < static_cast<int>(backs.size()); ++i) {
        EXPECT_EQ(sr::back(i).x, backs[i].x);
        EXPECT_EQ(sr::back(i).y, backs[i].y);
        EXPECT_EQ(sr::front(i).x, backs[i].x + 200);
        EXPECT_EQ(sr::front(i).y, backs[i].y);
        for (int j = 0; j < i; ++j) {
            // Backs are compared with backs and fronts with fronts, so two designs that share
            // either half fail. More than a tenth of the cell's pixels must differ.
            for (auto cell : {sr::back, sr::front}) {
                EXPECT_GT(differing_pixels(image, cell(i), image, cell(j)),
                          sr::design_size * sr::design_size / 10)
                    << sr::design_names[i] << " and " << sr::design_names[j];
            }
        }
    }
}

TEST(Art_equipment, merry_go_round_arm_frames_are_in_the_quarter_steps_columns_and_differ) {
    namespace m = art::merry_go_round;
    EXPECT_EQ(m::arm_front.rect.x, 1400);
    EXPECT_EQ(m::arm_back.rect.x, 1500);
    // Both frames need the same row and height, because differing_pixels walks the first region's
    // size over both.
    ASSERT_EQ(m::arm_front.rect.y, m::arm_back.rect.y);
    ASSERT_EQ(m::arm_front.rect.h, m::arm_back.rect.h);
    const Image image = load_picture(m::picture);
    ASSERT_EQ(image.width, m::picture.width);
    EXPECT_GT(differing_pixels(image, m::arm_front.rect, image, m::arm_back.rect), 20);
    // The pivot and the marker point must be fully opaque in both frames, so that both offsets
    // land on the drawn arm whichever frame is shown.
    for (const Part& arm : {m::arm_front, m::arm_back}) {
        EXPECT_EQ(alpha_at(image, arm, {0, 0}), 255) << arm.name;
        EXPECT_EQ(alpha_at(image, arm, m::arm_marker), 255) << arm.name;
    }
}

// What the game tints must be white to grey, so that the tint multiplies to its colour; outlines stay dark.
TEST(Art_equipment, tinted_parts_are_white_to_grey) {
    namespace m = art::merry_go_round;
    namespace ss = art::see_saw;
    struct Case {
        art::Picture picture;
        Part part;
    };
    const std::vector<Case> cases{
        {art::swing::picture, art::swing::holder},
        {art::swing::picture, art::swing::bar},
        {ss::picture, ss::bar},
        {ss::picture, ss::triangle_back},
        {ss::picture, ss::triangle_front},
        {ss::picture, ss::holder},
        {art::spring_rider::picture, art::spring_rider::spring},
        {m::picture, m::circle},
        {m::picture, m::quarter},
        {m::picture, m::holder_out},
        {m::picture, m::holder_center},
        {m::picture, m::arm_front},
        {m::picture, m::arm_back},
    };
    for (const Case& c : cases) {
        const Image image = load_picture(c.picture);
        ASSERT_EQ(image.width, c.picture.width);
        int opaque = 0;
        int coloured = 0;
        int light = 0;
        const art::Rect r = c.part.rect;
        for (int y = r.y; y < r.y + r.h; ++y) {
            for (int x = r.x; x < r.x + r.w; ++x) {
                const uint8_t* p = image.pixel(x, y);
                // Partly transparent edge pixels are left out; only fully opaque ones tell the
                // colour of the drawing.
                if (p[3] < 255) continue;
                ++opaque;
                // The initializer list makes minmax return its two values by copy, so low and high
                // do not dangle.
                const auto [low, high] = std::minmax({p[0], p[1], p[2]});
                // A spread of up to 40 between the channels still passes as grey: 200, 190, 170
                // spreads by 30 and is not counted as coloured.
                coloured += high - low > 40;
                light += low >= 0xb0;
            }
        }
        ASSERT_GT(opaque, 0) << c.part.name;
        // About one percent of stray colour is tolerated: 5000 opaque pixels give a bound of 51,
        // so 50 may be coloured. The added 1 lets a part with fewer than 100 opaque pixels pass
        // when none is coloured.
        EXPECT_LT(coloured, opaque / 100 + 1) << c.picture.path << " " << c.part.name;
        EXPECT_GT(light, opaque / 4) << c.picture.path << " " << c.part.name;
    }
}

// Opaque pixels across the last few lines of a region's drawing on one side: narrow at an arrow's tip, as
// wide as its shaft at its tail.
int end_width(const Image& image, const Part& part, int dx, int dy) {
    // Exactly one of dx and dy is expected to be nonzero; its sign picks the side to measure from.
    // The region is then read as lines lying across that direction.
    const art::Rect r = part.rect;
    const int length = dx != 0 ? r.w : r.h;
    const int across = dx != 0 ? r.h : r.w;
    const auto opaque = [&](int along, int a) {
        const int step = dx + dy > 0 ? length - 1 - along : along;
        const int x = dx != 0 ? step : a;
        const int y = dx != 0 ? a : step;
        return image.alpha(r.x + x, r.y + y) >= 128;
    };
    int first = 0;
    // Skips blank margin so that the count starts at the drawing itself. In an empty region first
    // reaches length and the result is 0.
    while (first < length && [&] {
        for (int a = 0; a < across; ++a)
            if (opaque(first, a)) return false;
        return true;
    }())
        ++first;
    int count = 0;
    for (int along = first; along < std::min(length, first + 6); ++along)
        for (int a = 0; a < across; ++a)
            count += opaque(along, a);
    return count;
}

TEST(Art_equipment, hints_point_the_way_they_are_named_and_mirror_each_other) {
    namespace h = art::equipment::hints;
    const Image image = load_picture(h::picture);
    ASSERT_EQ(image.width, h::picture.width);
    struct Case {
        Part part;
        int dx;
        int dy;
    };
    for (const Case& c : {Case{h::arrow_left, -1, 0}, Case{h::arrow_right, 1, 0}, Case{h::arrow_up, 0, -1},
                          Case{h::arrow_down, 0, 1}, Case{h::arrow, 1, 0}}) {
        // The negated direction measures the tail. The tip must have less than half of the tail's
        // pixels: 20 against 41 passes, 20 against 40 does not.
        EXPECT_LT(2 * end_width(image, c.part, c.dx, c.dy), end_width(image, c.part, -c.dx, -c.dy))
            << c.part.name;
    }
    const art::Rect l = h::arrow_left.rect;
    const art::Rect r = h::arrow_right.rect;
    ASSERT_EQ(l.w, r.w);
    int different = 0;
    // Column 0 of the left arrow is held against the last column of the right one, and so on
    // inwards. Alpha may differ by 64 per pixel, and just under two percent of the pixels may
    // differ by more, which leaves room for edge smoothing.
    for (int y = 0; y < l.h; ++y) {
        for (int x = 0; x < l.w; ++x)
            different +=
                std::abs(image.alpha(l.x + x, l.y + y) - image.alpha(r.x + r.w - 1 - x, r.y + y)) > 64;
    }
    EXPECT_LT(different, l.w * l.h / 50);
}

// The places of the layouts put drawn parts together: what stands reaches the ground, what hangs meets.
TEST(Art_equipment, places_join_the_drawn_parts) {
    namespace s = art::swing;
    namespace ss = art::see_saw;
    namespace sr = art::spring_rider;
    const Image swing = load_picture(s::picture);
    const Image see_saw = load_picture(ss::picture);
    const Image spring = load_picture(sr::picture);
    ASSERT_EQ(swing.width, s::picture.width);
    ASSERT_EQ(see_saw.width, ss::picture.width);
    ASSERT_EQ(spring.width, sr::picture.width);

    // The swing: the beam rests on both frame tops and its halves meet in the middle; the ropes reach the
    // seat, which hangs clear of the ground under its bar.
    EXPECT_EQ(alpha_at(swing, s::holder, {0, 0}), 255);
    EXPECT_EQ(s::bar_l.x - s::holder_l.x, s::holder_r.x - s::bar_r.x);
    EXPECT_EQ(s::bar_l.y - s::holder_l.y, s::holder_r.y - s::bar_r.y);
    // With the outer step equal on both sides, the distance between the bar places must be two
    // steps. For example, holders at 0 and 200 need bars at 50 and 150, so each half spans one
    // step either way.
    EXPECT_EQ(s::bar_r.x - s::bar_l.x, 2 * (s::bar_l.x - s::holder_l.x));
    EXPECT_EQ(s::bar_r.y - s::bar_l.y, 2 * (s::bar_l.y - s::holder_l.y));
    const Rows rope = opaque_rows(swing, s::rope);
    EXPECT_LE(rope.top, 0);
    EXPECT_NEAR(rope.bottom, s::rope_length, 6);
    // The seat's offset is taken from the right rope: with ropes at -30 and 30 it is -30, which
    // leads back to the middle at 0.
    EXPECT_EQ(s::seat_on_rope.x, (s::rope_l.x - s::rope_r.x) / 2);
    EXPECT_EQ(s::seat_on_rope.y, s::rope_length + (s::rope_l.y - s::rope_r.y) / 2);
    EXPECT_EQ(alpha_at(swing, s::seat, {0, 0}), 255);
    for (art::equipment::Point bar : {s::bar_l, s::bar_r}) {
        // Sums the offsets down the chain from bar to right rope to seat. The ground is at y 0, so
        // the seat must come out negative, yet by less than 200.
        const int seat_y = bar.y + s::rope_r.y + s::seat_on_rope.y;
        EXPECT_LT(seat_y, 0);
        EXPECT_GT(seat_y, -200);
    }

    // The see-saw: the stand reaches from the axle to the ground, and a plank turned by `tilt_on_tire`
    // lays its end on the tyre.
    for (const Part& triangle : {ss::triangle_back, ss::triangle_front})
        EXPECT_NEAR(opaque_rows(see_saw, triangle).bottom, -ss::axle.y, 8) << triangle.name;
    const int tire_top = opaque_rows(see_saw, ss::tire).top;
    const int plank_half = opaque_rows(see_saw, ss::bar).bottom;
    // The plank's end sinks by the sine of the tilt times its distance from the axle, and the
    // underside lies plank_half lower. With made-up values of axle -60, distance 100, tilt 0.3 and
    // half thickness 8, that is -60 + 29.6 + 8 = -22.4.
    const double end_underside = ss::axle.y + std::sin(ss::tilt_on_tire) * -ss::seat_l.x + plank_half;
    EXPECT_NEAR(end_underside, ss::tire_l.y + tire_top, 10);
    EXPECT_EQ(ss::tire_l.x, ss::seat_l.x);

    // The spring rider: each coil's top is where the next one stands.
    const Rows coil = opaque_rows(spring, sr::spring);
    // A coil must reach the next one's place and may overshoot it by up to 16 pixels: for a step
    // of -40 its top may lie from -56 to -40.
    EXPECT_LE(coil.top, sr::spring_step.y);
    EXPECT_GE(coil.top, sr::spring_step.y - 16);
    EXPECT_GE(coil.bottom, 0);
    EXPECT_EQ(alpha_at(spring, sr::support, sr::spring1), 255);
}

}  // namespace
