/*
 * Exercises text measuring and rendering from font files without opening a window. Measurements
 * are held to loose ranges and comparisons rather than exact pixels, except in the fallback
 * estimate, whose numbers are fixed. Rendered surfaces and the recording renderer must agree with
 * the same measurements, since layout depends on them.
 */
#include "engine/render/fonts.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/render/recording_renderer.h"

namespace {

TEST(Font_library, MeasuresTextWithoutAWindow) {
    Font_library fonts;
    ASSERT_TRUE(fonts.has_fonts());
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);

    const Vector2 hello = fonts.measure("DejaVuSans", 23, "Hello");
    EXPECT_GT(hello.x, 23 * 2);
    EXPECT_LT(hello.x, 23 * 5);
    EXPECT_GE(hello.y, 23);
    EXPECT_LT(hello.y, 23 * 2);

    // Longer text is wider; a larger size is larger both ways; bold is wider.
    EXPECT_GT(fonts.measure("DejaVuSans", 23, "Hello there").x, hello.x);
    const Vector2 large = fonts.measure("DejaVuSans", 38, "Hello");
    EXPECT_GT(large.x, hello.x);
    EXPECT_GT(large.y, hello.y);
    EXPECT_GT(fonts.measure("DejaVuSans-Bold", 23, "Hello").x, hello.x);

    // Empty text has no width but keeps the line's full height, so an empty label still takes up
    // its row.
    EXPECT_EQ(fonts.measure("DejaVuSans", 23, "").x, 0);
    EXPECT_EQ(fonts.measure("DejaVuSans", 23, "").y, hello.y);
}

TEST(Font_library, NamesAndSizesOutOfRangeStillMeasure) {
    Font_library fonts;
    EXPECT_EQ(Font_library::file_name("assets/fonts/PTN77F"), "DejaVuSans-Bold.ttf");
    EXPECT_EQ(Font_library::file_name("no such font"), "DejaVuSans.ttf");
    EXPECT_EQ(fonts.measure("no such font", 23, "abc"), fonts.measure("DejaVuSans", 23, "abc"));
    // Sizes outside the range are clamped to its nearest end rather than refused.
    EXPECT_EQ(fonts.measure("DejaVuSans", 0, "abc"),
              fonts.measure("DejaVuSans", Font_library::MIN_SIZE, "abc"));
    EXPECT_EQ(fonts.measure("DejaVuSans", 100000, "abc"),
              fonts.measure("DejaVuSans", Font_library::MAX_SIZE, "abc"));
    EXPECT_GT(fonts.measure("DejaVuSans", 23, "\xc3\xa9t\xc3\xa9").x, 0);  // UTF-8
}

TEST(Font_library, MissingFontFilesFallBackToAnEstimate) {
    Font_library fonts("/nonexistent");
    const Vector2 size = fonts.measure("DejaVuSans", 20, "ab\xc3\xa9");  // three characters
    // The estimate is 0.6 of the size per character and 1.2 for the height: 3 * 20 * 0.6 = 36.
    // Counting the 4 bytes instead would give 48.
    EXPECT_DOUBLE_EQ(size.x, 36);
    EXPECT_DOUBLE_EQ(size.y, 24);
    EXPECT_EQ(fonts.render("DejaVuSans", 20, "ab"), nullptr);
}

TEST(Font_library, RendersWhiteTextOfTheMeasuredSize) {
    Font_library fonts;
    Surface_ptr text = fonts.render("DejaVuSans", 30, "Tag");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(Vector2(double(text->w), double(text->h)), fonts.measure("DejaVuSans", 30, "Tag"));
    // Empty text can be measured but gives no surface, so callers must accept null here.
    EXPECT_EQ(fonts.render("DejaVuSans", 30, ""), nullptr);
}

TEST(Recording_renderer, MeasuresTextLikeTheFonts) {
    Recording_renderer renderer;
    Font_library fonts;
    EXPECT_EQ(renderer.text_size("DejaVuSans", 23, "Recess"), fonts.measure("DejaVuSans", 23, "Recess"));
}

}  // namespace
