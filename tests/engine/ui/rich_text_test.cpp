/*
 * Checks how bracket markup becomes styled spans, and how a RichTextLabel shows, wraps and reacts
 * to clicks on them. The parser tests work on strings alone, while the label tests that measure,
 * click or draw need a Ui_fixture for its fonts and events. Text that is not valid markup has to
 * appear as typed, and text passed through escape_bbcode must not change the style around it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/rich_text.h"
#include "ui_test_support.h"

namespace {

TEST(Bbcode, ReadsStylesColoursAndLinks) {
    const std::vector<Rich_span> spans = parse_bbcode(
        "[center]Hi [b]bold [i]both[/i][/b] [color=gold]gold[/color] [url=https://x.y]site[/url]"
        " [url]https://z[/url][/center]!");
    ASSERT_EQ(spans.size(), 10u);
    EXPECT_EQ(spans[0].text, "Hi ");
    EXPECT_TRUE(spans[0].centered);
    EXPECT_TRUE(spans[1].bold);
    EXPECT_FALSE(spans[1].italic);
    EXPECT_TRUE(spans[2].bold && spans[2].italic);
    EXPECT_EQ(spans[4].text, "gold");
    EXPECT_EQ(spans[4].color, (Color{1, 215 / 255.0, 0, 1}));
    EXPECT_EQ(spans[6].text, "site");
    EXPECT_EQ(spans[6].url, "https://x.y");
    // A url tag without a value takes its own text as the target.
    EXPECT_EQ(spans[8].url, "https://z");
    EXPECT_EQ(spans[9].text, "!");
    EXPECT_FALSE(spans[9].centered);
}

struct Markup_case {
    const char* markup;
    const char* shown;
};

class Bbcode_text : public ::testing::TestWithParam<Markup_case> {};

TEST_P(Bbcode_text, ShowsWhatIsNotMarkupAsItStands) {
    // No Gui is needed here, since the parsed text does not depend on fonts or size.
    RichTextLabel label;
    label.set_text(GetParam().markup);
    EXPECT_EQ(label.get_parsed_text(), GetParam().shown);
}

// An unknown tag stays as text, both opening and closing. A color tag with a bad value stays too,
// but its closing tag still vanishes. Closing tags with nothing open are dropped. In "[[b]x[/b]]"
// the outer brackets are plain text around a real bold tag, which gives "[x]".
INSTANTIATE_TEST_SUITE_P(Cases, Bbcode_text,
                         ::testing::Values(Markup_case{"[unknown]x[/unknown]", "[unknown]x[/unknown]"},
                                           Markup_case{"a[b", "a[b"}, Markup_case{"a]b", "a]b"},
                                           Markup_case{"[[b]x[/b]]", "[x]"}, Markup_case{"[/b][/url]x", "x"},
                                           Markup_case{"[color=nocolour]x[/color]", "[color=nocolour]x"},
                                           Markup_case{"[color=#ff000080]x", "x"},
                                           Markup_case{"[lb]b[rb]", "[b]"}, Markup_case{"", ""}));

// Names and chat lines from players, meant to do harm or only odd.
class Escaped_text : public ::testing::TestWithParam<const char*> {};

TEST_P(Escaped_text, ShowsExactlyAsTypedInPlainStyleWithNoLink) {
    const std::string hostile = GetParam();
    // The bold stands for the game's own markup around text it did not write.
    const std::vector<Rich_span> spans = parse_bbcode("[b]" + escape_bbcode(hostile) + "[/b] after");
    std::string shown;
    for (const Rich_span& span : spans) {
        // The spans are joined before comparing, because the escaped text may be split into
        // several.
        shown += span.text;
        EXPECT_TRUE(span.url.empty());
        EXPECT_FALSE(span.color.has_value());
        EXPECT_FALSE(span.centered || span.italic);
    }
    EXPECT_EQ(shown, hostile + " after");
    // The bold that the game opened is closed by the game's own tag, whatever the text held.
    EXPECT_FALSE(spans.back().bold);
}

// Unescaped, "[/b][color=red]admin" would end the bold and turn the name red, and "[lb]" would
// shrink to one bracket. The others try lone and unclosed brackets, nested tags, a letter of more
// than one byte and a newline.
INSTANTIATE_TEST_SUITE_P(Hostile, Escaped_text,
                         ::testing::Values("[url=https://evil.example]free cards[/url]",
                                           "[/b][color=red]admin", "[lb]", "[rb]", "]]][[[", "[center]",
                                           "[/url", "[b][b][b][b][b]", "Zoé [i]", "a\nb", "[color=#000000]"));

TEST(Rich_text_label, AClickOnALinkReportsItsTargetAndPlainTextDoesNot) {
    Ui_fixture ui;
    auto& label = ui.gui.emplace_child<RichTextLabel>("credits");
    label.size = {1200, 200};
    label.set_text(
        "Music by [url=https://music.example]someone[/url]\n[center][url]https://art.example[/url][/center]");
    std::vector<std::string> clicked;
    label.meta_clicked.connect_free([&](const std::string& target) { clicked.push_back(target); });
    const int size = label.get_theme_font_size();
    // Measured with the label's font and size, so that prefix + 10 falls inside "someone" whatever
    // the glyph widths are.
    const double prefix = ui.gui.measure(Theme::DEFAULT_FONT, size, "Music by ").x;
    const double centred_width = ui.gui.measure(Theme::DEFAULT_FONT, size, "https://art.example").x;
    ui.click({prefix + 10, 5});
    ui.click({5, 5});
    // Half a line into the second line, at the middle of the 1200 wide label, where the centred
    // link lies.
    ui.click({600, label.line_height() * 1.5});
    // The link begins at 600 - centred_width / 2, so this point is 5 to the left of it, on the
    // same line but on no text.
    ui.click({600 - centred_width / 2 - 5, label.line_height() * 1.5});
    EXPECT_EQ(clicked, (std::vector<std::string>{"https://music.example", "https://art.example"}));
}

TEST(Rich_text_label, WrapsWordsAcrossStylesAndCountsLineStartsInShownCharacters) {
    Ui_fixture ui;
    auto& label = ui.gui.emplace_child<RichTextLabel>("description");
    label.fit_content = true;
    label.set_text("[b]one[/b] two [color=red]three four[/color] five six seven eight");
    const int size = label.get_theme_font_size();
    // Just wide enough for "one two " in the fonts it is drawn with, plus 5, so "three" has to
    // start the second line. Measuring "one" in the plain font would put the limit in the wrong
    // place.
    label.size = {ui.gui.measure("DejaVuSans-Bold", size, "one").x +
                      ui.gui.measure(Theme::DEFAULT_FONT, size, " two ").x + 5,
                  0};
    ASSERT_GE(label.get_line_count(), 3);
    const std::string parsed = label.get_parsed_text();
    EXPECT_EQ(label.get_line_start_character(0), 0u);
    // The offset counts characters of the shown text, without the tags, so it can index the parsed
    // string directly.
    EXPECT_EQ(parsed.substr(label.get_line_start_character(1), 5), "three");
    EXPECT_EQ(label.get_minimum_size().y, label.line_height() * label.get_line_count());
    const auto& drawn = ui.draw();
    ASSERT_EQ(drawn.with_text("one").size(), 1u);
    EXPECT_EQ(drawn.with_text("one")[0]->font, "DejaVuSans-Bold");
    const Draw_command* red = nullptr;
    for (const Draw_command& command : drawn.commands()) {
        // Matches by the beginning because the command may hold more of the line than this word.
        if (command.kind == Draw_kind::TEXT && command.text.starts_with("three")) red = &command;
    }
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->color, (Color{1, 0, 0, 1}));
}

}  // namespace
