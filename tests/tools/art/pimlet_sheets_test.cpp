/*
 * Holds the drawn pimlet and teacher sheets against the strip tables that cut them and the style
 * tables of Pimlet_config. A strip names a sheet, a row, a part and a style; strip_cell and
 * strip_rect turn it into regions, on which the tests count opaque pixels, differences and
 * colours. The pimlet sheets are decoded once and shared by the tests through image_of, while the
 * teacher sheet is loaded by its own test. Numeric thresholds separate a real drawing or
 * difference from a few stray pixels.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <vector>

#include "art_image.h"
#include "pimlet/pimlet_config.h"
#include "tools/art/layouts.h"

using namespace art_test;
namespace sheets = art::pimlet_sheets;
using sheets::Part;

namespace {

const std::vector<Image>& pimlet_images() {
    // Filled on first use and kept for the whole run, in the order of sheets::pictures, so that a
    // strip's sheet number is its index. A picture that fails to load is reported only in the test
    // that comes here first; later tests just get the empty image.
    static const std::vector<Image> images = [] {
        std::vector<Image> loaded;
        for (const art::Picture& picture : sheets::pictures)
            loaded.push_back(load_picture(picture));
        return loaded;
    }();
    return images;
}

// The reference points into the static vector and stays valid between tests. The sheet number is
// not range checked.
const Image& image_of(const sheets::Strip& strip) {
    return pimlet_images()[strip.sheet];
}

std::string describe(const sheets::Strip& strip) {
    return std::string(sheets::pictures[strip.sheet].path) + " row " + std::to_string(strip.row);
}

// The whole strip as the rig cuts it.
art::Rect strip_rect(const sheets::Strip& strip) {
    // Widens the first cell to the number of columns of the part, which relies on the cells of a
    // strip lying side by side without gaps.
    art::Rect r = sheets::strip_cell(strip, 0);
    r.w = sheets::columns(strip.part) * sheets::cell;
    return r;
}

// Cells left empty on purpose: the far ear in profile and the eyes of the masks.
bool blank_by_design(const sheets::Strip& strip, int column) {
    if (strip.part == Part::EYES && strip.style == sheets::special::no_eyes) return true;
    // The division turns the pixel position where the left ear's cells begin into a column, and 2
    // more gives its third view. With a start of 300 and cells of 100, say, that is column 5.
    return strip.part == Part::EARS && column == sheets::left_ear_x / sheets::cell + 2;
}

TEST(Pimlet_sheets, every_style_of_the_tables_has_its_strip) {
    struct Table {
        Part part;
        std::vector<Pimlet_style> rows;
    };
    const std::vector<Table> tables{
        {Part::HAIR, {Pimlet_config::HAIR_SKIN_ROWS.begin(), Pimlet_config::HAIR_SKIN_ROWS.end()}},
        {Part::HEAD, {Pimlet_config::POSSIBLE_HEAD_SKINS.begin(), Pimlet_config::POSSIBLE_HEAD_SKINS.end()}},
        {Part::EYES, {Pimlet_config::POSSIBLE_EYES_SKINS.begin(), Pimlet_config::POSSIBLE_EYES_SKINS.end()}},
        {Part::TSHIRT, {Pimlet_config::TSHIRT_SKIN_ROWS.begin(), Pimlet_config::TSHIRT_SKIN_ROWS.end()}},
        {Part::PANTS,
         {Pimlet_config::POSSIBLE_PANTS_SKINS.begin(), Pimlet_config::POSSIBLE_PANTS_SKINS.end()}},
        {Part::SHOES,
         {Pimlet_config::POSSIBLE_SHOES_SKINS.begin(), Pimlet_config::POSSIBLE_SHOES_SKINS.end()}},
    };
    for (const Table& table : tables) {
        for (size_t index = 0; index < table.rows.size(); ++index) {
            const Pimlet_style& row = table.rows[index];
            // The search goes by sheet and row alone, so the part and style it finds are
            // independent facts to check against the table.
            const auto found = std::find_if(sheets::strips.begin(), sheets::strips.end(), [&](const auto& s) {
                return s.sheet == static_cast<int>(row.picture) && s.row == row.row;
            });
            // Must be an ASSERT, because the lines below dereference found.
            ASSERT_NE(found, sheets::strips.end())
                << "style " << index << " of part " << static_cast<int>(table.part);
            EXPECT_EQ(found->part, table.part) << describe(*found);
            // Styles are drawn in table order, so that a style's drawing is its index.
            EXPECT_EQ(found->style, static_cast<int>(index)) << describe(*found);
        }
    }
    // The config's paths carry no extension. The order matters as much as the names, since a
    // style's picture value is compared with a strip's sheet number above.
    for (size_t i = 0; i < Pimlet_config::PICTURE_PATHS.size(); ++i)
        EXPECT_EQ(std::string(Pimlet_config::PICTURE_PATHS[i]) + ".png", sheets::pictures[i].path);
}

TEST(Pimlet_sheets, strips_lie_on_their_sheet_and_never_overlap) {
    std::map<std::pair<int, int>, const sheets::Strip*> taken;
    for (const sheets::Strip& strip : sheets::strips) {
        const art::Rect r = strip_rect(strip);
        EXPECT_LE(r.x + r.w, sheets::pictures[strip.sheet].width) << describe(strip);
        EXPECT_LE(r.y + r.h, sheets::pictures[strip.sheet].height) << describe(strip);
        // A strip takes its whole sheet row, so a repeated pair of sheet and row is an overlap
        // whatever the columns. emplace leaves the first entry in place and returns false for the
        // second.
        EXPECT_TRUE(taken.emplace(std::pair{static_cast<int>(strip.sheet), strip.row}, &strip).second)
            << describe(strip) << " is taken twice";
    }
    // Effects share the base sheet's last rows with nothing else.
    for (const sheets::Strip& strip : sheets::strips) {
        if (strip.sheet == sheets::BASE) {
            EXPECT_LT(strip.row, sheets::effects_row) << describe(strip);
        }
    }
}

TEST(Pimlet_sheets, every_cell_the_rig_shows_is_drawn) {
    for (const sheets::Strip& strip : sheets::strips) {
        const Image& image = image_of(strip);
        ASSERT_EQ(image.width, sheets::pictures[strip.sheet].width);
        for (int column = 0; column < sheets::columns(strip.part); ++column) {
            const int opaque = opaque_pixels(image, sheets::strip_cell(strip, column));
            // Cells meant to be blank must hold no pixel at all, so a drawing that strays into one
            // fails as surely as a missing drawing elsewhere.
            if (blank_by_design(strip, column)) {
                EXPECT_EQ(opaque, 0) << describe(strip) << " column " << column;
            } else {
                // A mouth is a stroke or two.
                EXPECT_GT(opaque, 40) << describe(strip) << " column " << column;
            }
        }
    }
    const Image& base = pimlet_images()[sheets::BASE];
    EXPECT_GT(opaque_pixels(base, sheets::boom), sheets::boom.w * sheets::boom.h / 3);
    EXPECT_GT(opaque_pixels(base, sheets::cloud), sheets::cloud.w * sheets::cloud.h / 3);
    for (const art::Named_rect& particle : sheets::particles)
        EXPECT_GT(opaque_pixels(base, particle.rect), 300) << particle.name;
}

// Opaque pixels on the outermost ring of a cell, side by side: a drawing that runs past its cell is cut
// off there.
std::string pixels_on_the_edge(const Image& image, art::Rect r) {
    const int top = opaque_pixels(image, {r.x, r.y, r.w, 1});
    const int bottom = opaque_pixels(image, {r.x, r.y + r.h - 1, r.w, 1});
    // The side columns leave out the first and last row, which top and bottom have already
    // counted. A cell of 100 by 100 thus has 100 + 100 + 98 + 98 = 396 ring pixels, each counted
    // once.
    const int left = opaque_pixels(image, {r.x, r.y + 1, 1, r.h - 2});
    const int right = opaque_pixels(image, {r.x + r.w - 1, r.y + 1, 1, r.h - 2});
    // An empty text stands for an untouched ring. Comparing text instead of a number makes a
    // failure show which side is hit and by how much.
    if (top + bottom + left + right == 0) return "";
    return "top " + std::to_string(top) + ", bottom " + std::to_string(bottom) + ", left " +
           std::to_string(left) + ", right " + std::to_string(right);
}

TEST(Pimlet_sheets, no_drawing_is_cut_off_at_the_edge_of_its_cell) {
    for (const sheets::Strip& strip : sheets::strips) {
        for (int column = 0; column < sheets::columns(strip.part); ++column) {
            EXPECT_EQ(pixels_on_the_edge(image_of(strip), sheets::strip_cell(strip, column)), "")
                << describe(strip) << " column " << column;
        }
    }
}

TEST(Pimlet_sheets, every_style_differs_from_the_others_of_its_part) {
    for (const sheets::Strip& a : sheets::strips) {
        for (const sheets::Strip& b : sheets::strips) {
            // Requiring a's style to be the lower one visits each pair once and keeps a strip from
            // being compared with itself.
            if (a.part != b.part || a.style >= b.style || a.style == sheets::special::no_eyes ||
                b.style == sheets::special::no_eyes)
                continue;
            const art::Rect ra = strip_rect(a);
            // Strips of the same part have the same number of columns, so both regions are equally
            // large, as differing_pixels needs.
            const int differ = differing_pixels(image_of(a), ra, image_of(b), strip_rect(b));
            // At least a print's worth of pixels.
            EXPECT_GT(differ, 300) << describe(a) << " and " << describe(b);
        }
    }
}

TEST(Pimlet_sheets, views_and_expressions_differ) {
    for (const sheets::Strip& strip : sheets::strips) {
        if (strip.part == Part::EYES && strip.style == sheets::special::no_eyes) continue;
        const Image& image = image_of(strip);
        // Eyes and mouths repeat their few face views for every expression, so only the first
        // group is walked here; other parts have the full set of views.
        const int count =
            strip.part == Part::EYES || strip.part == Part::MOUTH ? sheets::faces : sheets::views;
        // The views of a part: each unlike its neighbour.
        for (int column = 1; column < count; ++column) {
            EXPECT_GT(differing_pixels(image, sheets::strip_cell(strip, column - 1), image,
                                       sheets::strip_cell(strip, column)),
                      40)
                << describe(strip) << " view " << column;
        }
        if (strip.part != Part::EYES && strip.part != Part::MOUTH) continue;
        // Expressions, seen from the front.
        for (int group = 1; group < sheets::expressions; ++group) {
            // Each expression takes a run of faces columns, and its first column is the front
            // view. With 3 faces the compared columns would be 0 and 3, then 3 and 6.
            EXPECT_GT(differing_pixels(image, sheets::strip_cell(strip, (group - 1) * sheets::faces), image,
                                       sheets::strip_cell(strip, group * sheets::faces)),
                      20)
                << describe(strip) << " expression " << group;
        }
    }
}

// The fill of a part: its opaque pixels but the dark outlines and prints.
struct Colour_stats {
    double fill_share = 0;
    double luminance = 0;
    double chroma = 0;  // max minus min channel, 0 for greys
};

// Sums luminance and chroma over the fill pixels and divides at the end. When no pixel counts as
// fill, all three values stay 0, which also avoids dividing by zero; a test with a lower bound
// then fails as it should.
Colour_stats colour_of(const Image& image, art::Rect r) {
    Colour_stats stats;
    int opaque = 0;
    int fill = 0;
    for (int y = r.y; y < r.y + r.h; ++y) {
        for (int x = r.x; x < r.x + r.w; ++x) {
            const uint8_t* p = image.pixel(x, y);
            if (p[3] < 250) continue;
            ++opaque;
            // Weights the stored channel values by how bright each looks, green most. Grey 200
            // gives 0.78, but pure red gives only 0.21 and is dropped as dark by the next line.
            const double luminance = (0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2]) / 255;
            if (luminance < 0.3) continue;
            stats.luminance += luminance;
            // Pixel 230, 60, 60 has a luminance of 0.38, so it is fill, and adds 170 / 255 = 0.67
            // here.
            stats.chroma += (std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]})) / 255.0;
            ++fill;
        }
    }
    if (fill > 0) {
        // The share is taken of the opaque pixels, not of the region, so empty space around a
        // drawing does not lower it.
        stats.fill_share = static_cast<double>(fill) / opaque;
        stats.luminance /= fill;
        stats.chroma /= fill;
    }
    return stats;
}

TEST(Pimlet_sheets, tinted_parts_are_light_greys_and_the_others_keep_their_colours) {
    for (const sheets::Strip& strip : sheets::strips) {
        if (!strip.tinted) continue;
        const Colour_stats stats = colour_of(image_of(strip), strip_rect(strip));
        EXPECT_GT(stats.fill_share, 0.4) << describe(strip);
        // A mean of 0.8 corresponds to grey 204, and a chroma of 0.04 to about 10 steps between
        // the channels. A tint multiplied onto such a fill keeps nearly its own colour.
        EXPECT_GT(stats.luminance, 0.8) << describe(strip);
        EXPECT_LT(stats.chroma, 0.04) << describe(strip);
    }
    // The team shirts and the white-tinted heads read by their own colours.
    for (int style : {sheets::special::red_team_shirt, sheets::special::blue_team_shirt,
                      sheets::special::fox_head, sheets::special::snake_head, sheets::white_hair_style}) {
        // Takes the first untinted shirt or hair strip with the style number; the animal heads are
        // looked up among the hair strips as well.
        const auto strip = std::find_if(sheets::strips.begin(), sheets::strips.end(), [&](const auto& s) {
            return s.style == style && (s.part == Part::TSHIRT || s.part == Part::HAIR) && !s.tinted;
        });
        ASSERT_NE(strip, sheets::strips.end()) << style;
        EXPECT_GT(colour_of(image_of(*strip), strip_rect(*strip)).chroma, 0.1) << describe(*strip);
    }
}

TEST(Teacher_sheet, every_view_of_every_part_is_drawn_in_the_teachers_colour) {
    namespace teacher = art::teacher_sheet;
    const Image image = load_picture(teacher::picture);
    ASSERT_EQ(image.width, teacher::picture.width);
    for (int row : teacher::view_rows) {
        for (int view = 0; view < art::pimlet_sheets::views; ++view) {
            // The sheet is a plain grid: the view picks the column and the part's row the line.
            const art::Rect cell{view * teacher::cell, row * teacher::cell, teacher::cell, teacher::cell};
            const int opaque = opaque_pixels(image, cell);
            // Nobody sees the face from behind.
            if (row == teacher::face_row && view >= 3) {
                EXPECT_EQ(opaque, 0) << view;
            } else {
                EXPECT_GT(opaque, 200) << "row " << row << " view " << view;
            }
        }
    }
    EXPECT_GT(opaque_pixels(image, teacher::arm_hold), 400);
    EXPECT_GT(opaque_pixels(image, teacher::arm_scold), 400);
    // Measures only the first 500 pixels of the torso row. The high bound on chroma asks for a
    // clearly coloured garment, not a grey one waiting for a tint.
    EXPECT_GT(colour_of(image, {0, teacher::torso_row * teacher::cell, 500, teacher::cell}).chroma, 0.3);
}

}  // namespace
