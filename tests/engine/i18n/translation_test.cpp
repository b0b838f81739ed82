/*
 * Checks the translation catalogue from raw text to finished sentence. The first tests cover
 * loading: single lines, files and folders, where a problem is reported with its line while the
 * rest still loads. Then come lookup and its fallbacks, the parsing and scoring of locale names on
 * which the choice of language rests, and last the filling of placeholders. Tests that need real
 * files use a fixture with its own temporary folder; the others pass text directly, with a made-up
 * source name that appears in messages.
 */
#include "engine/i18n/translation.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <optional>

namespace {

namespace fs = std::filesystem;

// A fresh folder per test, removed afterwards.
class Translation_files : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and the test's full name keep runs in parallel from sharing a folder.
        folder_ = fs::temp_directory_path() / ("quimpa-i18n-" + std::to_string(getpid()) + "-" +
                                               info->test_suite_name() + "-" + info->name());
        // A run that was killed never reached TearDown, and process ids are reused, so leftovers
        // are cleared first.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    fs::path write(const std::string& name, const std::string& contents) {
        const fs::path file = folder_ / name;
        // Binary mode keeps the bytes and line ends exactly as given. The stream is a temporary,
        // closed at the end of this statement, so the file is complete before a test loads it.
        std::ofstream(file, std::ios::binary) << contents;
        return file;
    }

    fs::path folder_;
};

// A failed status does not mean that nothing was loaded. The good lines A, B and D are kept, and
// only the third and sixth lines are named. The locale comes from the file name, fr.
TEST_F(Translation_files, MalformedLinesAreReportedWithTheirLineAndTheRestLoads) {
    const fs::path file = write("fr.txt",
                                "# a comment\n"
                                "A = premier\n"
                                "no equals sign here\n"
                                "\n"
                                "B = second\n"
                                "C = bad \\q escape\n"
                                "D = dernier");  // no final line break
    Translation_catalogue catalogue;
    catalogue.set_locale("fr");
    const Status status = catalogue.load_file(file);

    EXPECT_EQ(status.error, Error::ERR_PARSE_ERROR);
    EXPECT_NE(status.message.find(file.string() + ":3:"), std::string::npos) << status.message;
    EXPECT_NE(status.message.find(file.string() + ":6:"), std::string::npos) << status.message;
    // The comment on the first line is not a problem and must not be reported as one. Comments and
    // blank lines still count, or the numbers 3 and 6 above would be off.
    EXPECT_EQ(status.message.find(":1:"), std::string::npos) << status.message;
    EXPECT_EQ(catalogue.tr("A"), "premier");
    EXPECT_EQ(catalogue.tr("B"), "second");
    EXPECT_FALSE(catalogue.has_key("C"));
    EXPECT_EQ(catalogue.tr("D"), "dernier");
}

// One line of catalogue text, whether it loads without complaint, and what it leaves behind.
struct Line_case {
    const char* line;
    bool ok;
    std::optional<std::string> text;  // what key K reads as afterwards; nullopt when it must not exist
};

TEST(Translation_lines, EachLineReadsAsExpected) {
    // The first "=" splits the line and blanks around both sides are dropped, so "K = a = b" gives
    // "a = b". Escapes are read from left to right: three backslashes and an n make one backslash
    // and a line break. A key without text is an error, and so is text that is not valid UTF-8.
    const std::vector<Line_case> cases = {
        {"K = hello", true, "hello"},
        {"K=hello", true, "hello"},
        {"   K   =   spaced out   ", true, "spaced out"},
        {"\tK\t=\ttabs\t", true, "tabs"},
        {"K = a = b", true, "a = b"},
        {"K = # not a comment", true, "# not a comment"},
        {"K = line\\nbreak", true, "line\nbreak"},
        {"K = tab\\there", true, "tab\there"},
        {"K = back\\\\slash", true, "back\\slash"},
        {"K = back\\\\n", true, "back\\n"},  // an escaped backslash followed by n, not a line break
        {"K = \\\\\\n", true, "\\\n"},
        {"K = windows\r", true, "windows"},
        {"K = caf\xc3\xa9 \xe2\x9c\x93", true, "caf\xc3\xa9 \xe2\x9c\x93"},
        {"MODE.NAME_2 = dotted", true, std::nullopt},
        {"# K = commented out", true, std::nullopt},
        {"", true, std::nullopt},
        {"K = bad \\q", false, std::nullopt},
        {"K = ends with \\", false, std::nullopt},
        {"just some words", false, std::nullopt},
        {" = no key", false, std::nullopt},
        {"K =", false, std::nullopt},
        {"K =    ", false, std::nullopt},
        {"K K = space in key", false, std::nullopt},
        {"K = \xff\xfe", false, std::nullopt},
        {"K = \xc0\xaf", false, std::nullopt},      // overlong "/"
        {"K = \xed\xa0\x80", false, std::nullopt},  // a lone surrogate
        {"K = cut \xe2\x9c", false, std::nullopt},  // truncated sequence
    };
    for (const Line_case& c : cases) {
        // A new catalogue for each row, since a K left over from an earlier row would hide a line
        // that loads nothing.
        Translation_catalogue catalogue;
        catalogue.set_locale("en");
        const Status status = catalogue.load_text("en", c.line, "test.txt");
        EXPECT_EQ(status.ok(), c.ok) << "line: " << c.line << "\n" << status.message;
        if (!c.ok) {
            EXPECT_NE(status.message.find("test.txt:1:"), std::string::npos) << status.message;
        }
        // Being accepted and defining K are separate things: a comment, an empty line and a line
        // with another key are fine but leave no K.
        EXPECT_EQ(catalogue.has_key("K"), c.text.has_value()) << "line: " << c.line;
        if (c.text) {
            EXPECT_EQ(catalogue.tr("K"), *c.text) << "line: " << c.line;
        }
    }
}

// Some editors put these three bytes at the start of a UTF-8 file. Taken as text, they would
// become part of the first key and K would not be found.
TEST(Translation_lines, ByteOrderMarkIsSkipped) {
    Translation_catalogue catalogue;
    catalogue.set_locale("en");
    EXPECT_TRUE(catalogue.load_text("en", "\xef\xbb\xbfK = v\n", "bom.txt").ok());
    EXPECT_EQ(catalogue.tr("K"), "v");
}

TEST(Translation_lines, KeyGivenTwiceIsReportedAndTheLaterTextKept) {
    Translation_catalogue catalogue;
    catalogue.set_locale("en");
    const Status status = catalogue.load_text("en", "K = one\nK = two\n", "twice.txt");
    EXPECT_FALSE(status.ok());
    EXPECT_NE(status.message.find("twice.txt:2:"), std::string::npos) << status.message;
    EXPECT_EQ(catalogue.tr("K"), "two");
}

// Ten thousand bad lines must not give ten thousand messages. The status stays under 2000 bytes
// and says that there were more.
TEST(Translation_lines, ManyProblemsGiveABoundedMessage) {
    std::string text;
    for (int i = 0; i < 10000; ++i)
        text += "broken line\n";
    Translation_catalogue catalogue;
    const Status status = catalogue.load_text("en", text, "many.txt");
    EXPECT_FALSE(status.ok());
    EXPECT_LT(status.message.size(), 2000u);
    EXPECT_NE(status.message.find("more"), std::string::npos);
}

TEST_F(Translation_files, FolderLoadsEveryTxtInNameOrderAndReportsBadNames) {
    // Written out of order on purpose. A directory listing comes in no set order, so the loader
    // has to sort the names to give the same result on each machine.
    write("fr_CA.txt", "K = canadien\n");
    write("en.txt", "K = english\n");
    write("pt-br.txt", "K = brasileiro\n");
    write("fr.txt", "K = français\n");
    write("notes.md", "K = not a catalogue\n");
    write("readme.txt", "K = not a locale name\n");
    fs::create_directories(folder_ / "de.txt");  // a folder, not a file

    Translation_catalogue catalogue;
    const Status status = catalogue.load_folder(folder_);

    EXPECT_FALSE(status.ok());
    EXPECT_NE(status.message.find("readme.txt"), std::string::npos) << status.message;
    // The name readme is not a locale, so the folder's status fails, but the good files are loaded
    // all the same. The folder called de.txt is passed over, and pt-br is listed in its normal
    // form.
    EXPECT_EQ(catalogue.loaded_locales(), (std::vector<std::string>{"en", "fr", "fr_CA", "pt_BR"}));
}

// A locale keeps the place of its first load. The second French text replaces B, adds C and leaves
// A alone, without a second "fr" in the list.
TEST_F(Translation_files, LoadOrderIsKeptAndReloadingMerges) {
    Translation_catalogue catalogue;
    catalogue.set_locale("fr");
    ASSERT_TRUE(catalogue.load_file(write("fr.txt", "A = un\nB = deux\n")).ok());
    ASSERT_TRUE(catalogue.load_file(write("en.txt", "A = one\n")).ok());
    ASSERT_TRUE(catalogue.load_text("fr", "B = DEUX\nC = trois\n", "more-fr").ok());

    EXPECT_EQ(catalogue.loaded_locales(), (std::vector<std::string>{"fr", "en"}));
    EXPECT_EQ(catalogue.tr("A"), "un");
    EXPECT_EQ(catalogue.tr("B"), "DEUX");
    EXPECT_EQ(catalogue.tr("C"), "trois");
}

// A load that fails outright must not register the locale: an empty xx would otherwise appear
// among the loaded ones.
TEST_F(Translation_files, MissingFileOrFolderFails) {
    Translation_catalogue catalogue;
    EXPECT_EQ(catalogue.load_file(folder_ / "xx.txt").error, Error::ERR_FILE_NOT_FOUND);
    EXPECT_FALSE(catalogue.load_folder(folder_ / "nowhere").ok());
    EXPECT_TRUE(catalogue.loaded_locales().empty());
}

// Where nothing is found, the expected text is the key itself.
struct Lookup_case {
    const char* locale;
    const char* key;
    const char* expected;
};

// Fallback works key by key, not file by file. For fr_CA, A comes from the Canadian file, B from
// general French, C from English, and D comes back as its own name.
TEST(Translation_lookup, FallsBackThroughLanguageThenEnglishThenKey) {
    Translation_catalogue catalogue;
    ASSERT_TRUE(catalogue.load_text("en", "A = en-A\nB = en-B\nC = en-C\n", "en").ok());
    ASSERT_TRUE(catalogue.load_text("fr_CA", "A = ca-A\n", "fr_CA").ok());  // before "fr" on purpose
    ASSERT_TRUE(catalogue.load_text("fr", "A = fr-A\nB = fr-B\n", "fr").ok());
    ASSERT_TRUE(catalogue.load_text("pt_BR", "A = br-A\n", "pt_BR").ok());
    ASSERT_TRUE(catalogue.load_text("en_GB", "A = gb-A\n", "en_GB").ok());

    // Another country's file of the same language is used only when there is no general one: fr_FR
    // takes fr over fr_CA, but pt_PT takes pt_BR, as there is no plain pt. A name that is not a
    // locale goes straight to English.
    const std::vector<Lookup_case> cases = {
        {"fr_CA", "A", "ca-A"},  // exact
        {"fr_CA", "B", "fr-B"},  // the language's general file fills what the country's lacks
        {"fr_CA", "C", "en-C"},
        {"fr_CA", "D", "D"},
        {"fr", "A", "fr-A"},     // not the Canadian one, though it was loaded first
        {"fr_FR", "A", "fr-A"},  // general French beats another country's
        {"fr_BE@variant", "A", "fr-A"},
        {"fr-ca", "A", "ca-A"},
        {"pt_PT", "A", "br-A"},  // the same language from elsewhere beats English
        {"pt_PT", "B", "en-B"},
        {"en_US", "A", "en-A"},
        {"en_GB", "A", "gb-A"},
        {"en_GB", "B", "en-B"},
        {"de_DE", "A", "en-A"},
        {"de_DE", "Z", "Z"},
        {"not a locale!", "A", "en-A"},
        {"", "B", "en-B"},
    };
    // The same catalogue serves all the rows, so changing the locale must also drop any choice
    // made for the one before.
    for (const Lookup_case& c : cases) {
        catalogue.set_locale(c.locale);
        EXPECT_EQ(catalogue.tr(c.key), c.expected) << "locale " << c.locale << ", key " << c.key;
        // has_key follows the same fallbacks as tr, so a text found only in English counts. No
        // text above equals its own key, which lets the comparison tell a hit from a miss.
        EXPECT_EQ(catalogue.has_key(c.key), std::string(c.expected) != c.key);
    }
}

// Simplified and traditional Chinese are written differently, so for zh_Hans_CN the Hans text from
// Singapore beats zh_CN, which names no script. When the wanted locale names none, the country
// decides, and zh_TW finds the Taiwanese text.
TEST(Translation_lookup, ScriptMattersMoreThanCountry) {
    Translation_catalogue catalogue;
    ASSERT_TRUE(catalogue.load_text("zh_Hant_TW", "K = hant-tw\n", "a").ok());
    ASSERT_TRUE(catalogue.load_text("zh_CN", "K = cn\n", "b").ok());
    ASSERT_TRUE(catalogue.load_text("zh_Hans_SG", "K = hans-sg\n", "c").ok());
    catalogue.set_locale("zh_Hans_CN");
    EXPECT_EQ(catalogue.tr("K"), "hans-sg");
    catalogue.set_locale("zh_TW");
    EXPECT_EQ(catalogue.tr("K"), "hant-tw");
}

// Only the wanted language and English are tried. French being the sole language loaded does not
// make it a substitute for German.
TEST(Translation_lookup, WithoutEnglishAMissingLanguageGivesTheKey) {
    Translation_catalogue catalogue;
    ASSERT_TRUE(catalogue.load_text("fr", "K = texte\n", "fr").ok());
    catalogue.set_locale("de");
    EXPECT_EQ(catalogue.tr("K"), "K");
    EXPECT_FALSE(catalogue.has_key("K"));
}

// set_locale must not fix the list of texts to search at the moment it is called. Each later load
// can bring a better match, so English serves only until French arrives.
TEST(Translation_lookup, LoadingAfterChoosingTheLocaleIsSeen) {
    Translation_catalogue catalogue;
    catalogue.set_locale("fr");
    ASSERT_TRUE(catalogue.load_text("en", "K = english\n", "en").ok());
    EXPECT_EQ(catalogue.tr("K"), "english");
    ASSERT_TRUE(catalogue.load_text("fr", "K = français\n", "fr").ok());
    EXPECT_EQ(catalogue.tr("K"), "français");
}

// If a catalogue remembers where its chosen texts lie, a copy must point into its own storage and
// not the original's. The loads into the copy change or move that storage, which would show up in
// either lookup.
TEST(Translation_lookup, CopiesLookUpTheirOwnTexts) {
    Translation_catalogue original;
    original.set_locale("fr");
    ASSERT_TRUE(original.load_text("fr", "K = un\n", "fr").ok());
    Translation_catalogue copy = original;
    ASSERT_TRUE(copy.load_text("fr", "K = deux\n", "fr").ok());
    ASSERT_TRUE(copy.load_text("en", "K = two\n", "en").ok());  // may move the copy's storage
    EXPECT_EQ(original.tr("K"), "un");
    EXPECT_EQ(copy.tr("K"), "deux");
}

// Language and variant go to lower case, the script gets a capital and the country goes to upper
// case, joined by underscores.
TEST(Translation_lookup, LocaleIsNormalised) {
    Translation_catalogue catalogue;
    catalogue.set_locale("pt-br");
    EXPECT_EQ(catalogue.locale(), "pt_BR");
    catalogue.set_locale("sr_latn_rs@Variant");
    EXPECT_EQ(catalogue.locale(), "sr_Latn_RS@variant");
}

// The environment belongs to the whole process, so the three variables are saved, changed and put
// back for the tests that follow.
TEST(Translation_lookup, LocaleDefaultsToTheEnvironment) {
    const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::vector<std::optional<std::string>> saved;
    for (const char* name : names) {
        const char* value = std::getenv(name);
        // Copies the text, because the pointer from getenv may stop being valid once the variable
        // is changed.
        saved.push_back(value ? std::optional<std::string>(value) : std::nullopt);
    }
    setenv("LC_ALL", "de_AT.UTF-8", 1);
    const std::string chosen = Translation_catalogue().locale();
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    unsetenv("LANG");
    // With none of the three set, the default is English.
    const std::string unset = Translation_catalogue().locale();
    // Restored before anything is checked. A variable that was not set at first needs no work, as
    // all three have just been removed.
    for (size_t i = 0; i < saved.size(); ++i) {
        if (saved[i]) setenv(names[i], saved[i]->c_str(), 1);
    }
    EXPECT_EQ(chosen, "de_AT");
    EXPECT_EQ(unset, "en");
}

// A locale name and the parts it should split into; an empty language means that the name is
// refused.
struct Parse_case {
    const char* code;
    Locale_parts expected;
};

// Parts are told apart by shape: four letters are a script, two letters or three digits a country,
// so zh-hans has no country and es_419 does. The encoding after the dot is dropped.
TEST(Locale_parts_parse, ReadsEachPart) {
    // One bad part spoils the whole name: "fr_FR@eu ro" gives nothing at all, not plain French. C
    // and POSIX are valid settings on Unix but name no language, so they come out empty too.
    const std::vector<Parse_case> cases = {
        {"en", {"en", "", "", ""}},
        {"fr_FR", {"fr", "", "FR", ""}},
        {"pt-br", {"pt", "", "BR", ""}},
        {"zh_Hans_CN", {"zh", "Hans", "CN", ""}},
        {"zh-hans", {"zh", "Hans", "", ""}},
        {"sr_Latn_RS@variant", {"sr", "Latn", "RS", "variant"}},
        {"ca_ES@valencia", {"ca", "", "ES", "valencia"}},
        {"de_DE.UTF-8", {"de", "", "DE", ""}},
        {"de_DE.UTF-8@euro", {"de", "", "DE", "euro"}},
        {"es_419", {"es", "", "419", ""}},
        {"fil_PH", {"fil", "", "PH", ""}},
        {"en_US_posix", {"en", "", "US", "posix"}},
        {"", {}},
        {"C", {}},
        {"POSIX", {}},
        {"english", {}},
        {"e1", {}},
        {"en__US", {}},
        {"en_", {}},
        {"en@", {}},
        {"en_US_a_b", {}},
        {"fr_FR@eu ro", {}},
        {"fr FR", {}},
    };
    for (const Parse_case& c : cases) {
        const Locale_parts parts = Locale_parts::parse(c.code);
        EXPECT_EQ(parts.language, c.expected.language) << c.code;
        EXPECT_EQ(parts.script, c.expected.script) << c.code;
        EXPECT_EQ(parts.country, c.expected.country) << c.code;
        EXPECT_EQ(parts.variant, c.expected.variant) << c.code;
        EXPECT_EQ(parts.valid(), !c.expected.language.empty()) << c.code;
        // The written form reads back the same.
        EXPECT_EQ(Locale_parts::parse(parts.code()).code(), parts.code()) << c.code;
    }
}

struct Unrelated_case {
    const char* a;
    const char* b;
};

// Zero means no match at all, which keeps a text in another language from being chosen because the
// country agrees, as with fr_FR and en_FR. Names that are not locales score zero even against
// themselves, and pt does not match ptx by its beginning.
TEST(Compare_locales, DifferentLanguagesOrNonLocalesScoreZero) {
    const std::vector<Unrelated_case> cases = {
        {"en", "fr"}, {"fr_FR", "en_FR"}, {"zh_Hans_CN", "ja_Hans_CN"}, {"", ""},      {"", "en"},
        {"C", "C"},   {"english", "en"},  {"fr_FR", "fr FR"},           {"pt", "ptx"},
    };
    for (const Unrelated_case& c : cases) {
        EXPECT_EQ(Translation_catalogue::compare_locales(c.a, c.b), 0) << c.a << " / " << c.b;
        EXPECT_EQ(Translation_catalogue::compare_locales(c.b, c.a), 0) << c.b << " / " << c.a;
    }
}

// For the wanted locale, the second name must score strictly higher than the third.
struct Preference_case {
    const char* wanted;
    const char* better;
    const char* worse;
};

// Language counts first, then script, country and variant, and a higher part outweighs all the
// lower ones together. A part left out is better than one that differs: for fr_FR, plain fr beats
// fr_CA. So "sr_Latn@other" beats "sr_Latn_BA@variant", as its missing country outweighs the
// variant that matches.
TEST(Compare_locales, CloserMatchesScoreHigher) {
    const std::vector<Preference_case> cases = {
        {"fr_FR", "fr_FR", "fr_CA"},
        {"fr_FR", "fr_FR", "fr"},
        {"fr_FR", "fr", "fr_CA"},
        {"fr_FR", "fr_CA", "en"},
        {"fr", "fr", "en"},
        {"zh_Hans_CN", "zh_Hans_CN", "zh_Hans"},
        {"zh_Hans_CN", "zh_Hans_TW", "zh_CN"},  // script outranks country
        {"zh_Hans_CN", "zh_CN", "zh_Hant_CN"},
        {"zh_Hans_CN", "zh_Hant_TW", "en"},
        {"sr_Latn_RS@variant", "sr_Latn_RS@variant", "sr_Latn_RS"},
        {"sr_Latn_RS@variant", "sr_Latn_RS", "sr_Latn_RS@other"},
        {"sr_Latn_RS@variant", "sr_Latn@other", "sr_Latn_BA@variant"},  // country outranks variant
        {"sr_Latn_RS@variant", "sr_Cyrl_BA@other", "hr_Latn_RS@variant"},
    };
    for (const Preference_case& c : cases) {
        const int better = Translation_catalogue::compare_locales(c.wanted, c.better);
        const int worse = Translation_catalogue::compare_locales(c.wanted, c.worse);
        EXPECT_GT(better, worse) << c.wanted << ": " << c.better << " should beat " << c.worse;
        // The better one must also be above zero, or it would count as unrelated.
        EXPECT_GT(better, 0) << c.wanted << " / " << c.better;
        EXPECT_EQ(better, Translation_catalogue::compare_locales(c.better, c.wanted)) << "not symmetric";
    }
}

// Both names are normalised before scoring, so case, dashes and an encoding do not lower the score
// of an exact match.
TEST(Compare_locales, SpellingDoesNotMatter) {
    EXPECT_EQ(Translation_catalogue::compare_locales("pt-br", "pt_BR"),
              Translation_catalogue::compare_locales("pt_BR", "pt_BR"));
    EXPECT_EQ(Translation_catalogue::compare_locales("en_US.UTF-8", "en_US"),
              Translation_catalogue::compare_locales("en_US", "en_US"));
}

struct Fill_case {
    const char* pattern;
    const char* expected;
};

// Unknown names, unclosed braces and names with spaces inside stay as they are, so a mistake
// remains visible in the text. Doubled braces give single ones: "{{{name}}}" is a literal brace,
// the filled name and another literal brace.
TEST(Translation_placeholders, FillsKnownNamesOnly) {
    // Two values look like patterns themselves, "{name}" and "%s". Both must come out unchanged,
    // since the result is neither scanned again nor used as a printf format.
    const Dictionary args{{"name", "Ana"},      {"count", 3},      {"ratio", 2.5},
                          {"sneaky", "{name}"}, {"percent", "%s"}, {"empty", ""}};
    const std::vector<Fill_case> cases = {
        {"Hello {name}!", "Hello Ana!"},
        {"{name}{count}{name}", "Ana3Ana"},
        {"{count} of {ratio}", "3 of 2.5"},
        {"{missing}", "{missing}"},
        {"{name} and {missing}", "Ana and {missing}"},
        {"{{name}}", "{name}"},
        {"{{{name}}}", "{Ana}"},
        {"{{", "{"},
        {"a } b", "a } b"},
        {"{name", "{name"},
        {"name}", "name}"},
        {"{}", "{}"},
        {"{ name }", "{ name }"},
        {"{a{name}}", "{aAna}"},
        {"[{sneaky}]", "[{name}]"},  // a filled-in value is not expanded again
        {"%s %d %n {percent}", "%s %d %n %s"},
        {"<{empty}>", "<>"},
        {"", ""},
    };
    for (const Fill_case& c : cases) {
        EXPECT_EQ(fill_placeholders(c.pattern, args), c.expected) << "pattern: " << c.pattern;
    }
}

// Searching from each open brace to the far closing one would take time that grows with the square
// of the length, about a million braces over two megabytes. The filler needs to stay close to one
// pass.
TEST(Translation_placeholders, LongLinesOfUnclosedBracesFillCompletely) {
    // Two megabytes that a pack's catalogue could bring: braces that never close, around real placeholders.
    std::string unclosed;
    for (int i = 0; i < 500'000; ++i)
        unclosed += "{a";
    // The only known placeholder sits in the middle. The final brace closes the last "{a", but a
    // is not among the arguments, so that part stays as written.
    const std::string line = unclosed + "{name}" + unclosed + "}";
    Translation_catalogue catalogue;
    catalogue.set_locale("en");
    ASSERT_TRUE(catalogue.load_text("en", "HUGE = " + line + "\n", "pack").ok());
    EXPECT_EQ(catalogue.tr("HUGE", Dictionary{{"name", "Ana"}}), unclosed + "Ana" + unclosed + "}");

    // An odd count: 2,000,001 braces form a million pairs, each giving one literal brace, and the
    // one left over opens {name}.
    const std::string open_only(2'000'001, '{');
    EXPECT_EQ(fill_placeholders(open_only + "name}", Dictionary{{"name", "Ana"}}),
              std::string(1'000'000, '{') + "Ana");
}

// The text is chosen by locale first and filled afterwards, so both languages share the name
// reason while the wording around it differs.
TEST(Translation_placeholders, TrFillsTheTranslatedText) {
    Translation_catalogue catalogue;
    catalogue.set_locale("fr");
    ASSERT_TRUE(catalogue.load_text("en", "FAIL = Could not connect: {reason}\n", "en").ok());
    ASSERT_TRUE(catalogue.load_text("fr", "FAIL = Connexion impossible : {reason}\n", "fr").ok());
    EXPECT_EQ(catalogue.tr("FAIL", Dictionary{{"reason", "délai dépassé"}}),
              "Connexion impossible : délai dépassé");
    catalogue.set_locale("en");
    // An empty set of arguments leaves the placeholder in the text; it is not replaced by nothing.
    EXPECT_EQ(catalogue.tr("FAIL", Dictionary{}), "Could not connect: {reason}");
}

}  // namespace
