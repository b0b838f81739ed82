/*
 * Checks log_text, which turns text from outside into something fit for a log: printable, valid
 * UTF-8 and limited in length. A table pairs each hostile input with its exact output, and a
 * second test passes a small cap of its own. Control characters vanish, broken bytes become
 * replacement characters, and a mark is added only when text was really cut.
 */
#include "engine/core/log_text.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/variant.h"

namespace {

// U+FFFD, the Unicode replacement character, as its three UTF-8 bytes.
const std::string REPLACEMENT = "\xEF\xBF\xBD";

}  // namespace

TEST(Log_text, hostile_texts_come_out_printable_whole_and_bounded) {
    struct Case {
        const char* what;
        std::string text;
        std::string logged;
    };
    const std::string cut(LOG_TEXT_CUT);
    // Each broken byte gets its own replacement, so a three-byte surrogate gives three. The cap
    // counts what is kept: line breaks after a full text are dropped and cause no cut mark. Some
    // literals are split because a hex escape would otherwise swallow the digits or letters after
    // it.
    const std::vector<Case> cases = {
        {"plain", "peer 2 broke", "peer 2 broke"},
        {"accents and emoji kept", "\xC3\xA9t\xC3\xA9 \xF0\x9F\x98\x80",
         "\xC3\xA9t\xC3\xA9 \xF0\x9F\x98\x80"},
        {"forged log line", "x\n[t=0]: REMOTE ASSERTION FAILED: y\r", "x[t=0]: REMOTE ASSERTION FAILED: y"},
        {"terminal escape", "\x1B[2J\x1B]0;title\x07red", "[2J]0;titlered"},
        {"tab, nul, delete", std::string("a\tb\0c\x7F", 6) + "d", "abcd"},
        {"C1 controls",
         "a\xC2\x9B"
         "31m\xC2\x85"
         "b\xC2\xA0",
         "a31mb\xC2\xA0"},
        {"stray continuation byte", "a\x80z", "a" + REPLACEMENT + "z"},
        {"truncated sequence", "a\xE2\x82", "a" + REPLACEMENT + REPLACEMENT},
        {"overlong form of a slash", "\xC0\xAF", REPLACEMENT + REPLACEMENT},
        {"surrogate", "\xED\xA0\x80", REPLACEMENT + REPLACEMENT + REPLACEMENT},
        {"past U+10FFFF", "\xF4\x90\x80\x80", REPLACEMENT + REPLACEMENT + REPLACEMENT + REPLACEMENT},
        {"exactly at the cap", std::string(LOG_TEXT_MAX_CHARS, 'x'), std::string(LOG_TEXT_MAX_CHARS, 'x')},
        {"controls past the cap are no text", std::string(LOG_TEXT_MAX_CHARS, 'x') + "\n\n",
         std::string(LOG_TEXT_MAX_CHARS, 'x')},
        {"100 KB", std::string(100 * 1024, 'y'), std::string(LOG_TEXT_MAX_CHARS, 'y') + cut},
        {"100 KB of two-byte characters",
         [] {
             std::string s;
             for (int i = 0; i < 50 * 1024; ++i)
                 s += "\xC3\xA9";
             return s;
         }(),
         [&] {
             std::string s;
             // The cap counts characters, so the expected text holds twice as many bytes.
             for (size_t i = 0; i < LOG_TEXT_MAX_CHARS; ++i)
                 s += "\xC3\xA9";
             return s + cut;
         }()},
        {"100 KB of broken bytes", std::string(100 * 1024, '\xFF'),
         [&] {
             std::string s;
             for (size_t i = 0; i < LOG_TEXT_MAX_CHARS; ++i)
                 s += REPLACEMENT;
             return s + cut;
         }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string logged = log_text(c.text);
        EXPECT_EQ(logged, c.logged);
        // Holds for broken input too, and shows that no cut falls inside a character.
        EXPECT_TRUE(is_valid_utf8(logged));
    }
}

TEST(Log_text, a_smaller_cap_counts_characters_not_bytes) {
    // Six bytes are three characters; two of them, four bytes, stay before the mark.
    EXPECT_EQ(log_text("\xC3\xA9\xC3\xA9\xC3\xA9", 2), "\xC3\xA9\xC3\xA9" + std::string(LOG_TEXT_CUT));
    // Exactly at the cap nothing is lost, so no mark appears.
    EXPECT_EQ(log_text("ab", 2), "ab");
    EXPECT_EQ(log_text("", 2), "");
}
