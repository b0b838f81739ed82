/*
 * Checks the translation files that ship with the game, not the loader. The fixture loads the
 * whole folder into a catalogue for each test. Two small readers, keys_in and placeholders_in,
 * look at the files and texts on their own, because the catalogue falls back to English and would
 * hide a missing key. The tests then compare each language with en.txt and look up the keys and
 * placeholder names listed here.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "engine/i18n/translation.h"

namespace {

namespace fs = std::filesystem;

fs::path translations_folder() {
    // Not from __FILE__: ccache may have made it relative to the build folder.
    return fs::path(QUIMPA_SOURCE_DIR) / "assets" / "translations";
}

// Keys as written in a catalogue file, comments and blank lines skipped.
std::vector<std::string> keys_in(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> keys;
    std::string line;
    while (std::getline(in, line)) {
        const size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        const size_t equals = line.find('=');
        if (equals == std::string::npos) continue;
        std::string key = line.substr(first, equals - first);
        // For "  DUO = Split screen" the cut above gives "DUO " and this drops the trailing blank.
        // An empty key stays empty, since npos + 1 wraps to 0.
        key.erase(key.find_last_not_of(" \t") + 1);
        keys.push_back(key);
    }
    return keys;
}

// Returns a set, so a translation may reorder or repeat its placeholders without counting as
// different.
std::set<std::string> placeholders_in(const std::string& text) {
    std::set<std::string> names;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '{') continue;
        // A doubled brace stands for a literal one. Skipping its second half keeps "{{a}}" from
        // being taken for a placeholder named a.
        if (i + 1 < text.size() && text[i + 1] == '{') {
            ++i;
            continue;
        }
        const size_t close = text.find('}', i);
        if (close != std::string::npos) names.insert(text.substr(i + 1, close - i - 1));
    }
    return names;
}

class Game_catalogues : public ::testing::Test {
  protected:
    void SetUp() override {
        // A single bad line or file name makes the status fail, and a fatal failure in SetUp keeps
        // the test body from running.
        const Status status = catalogue_.load_folder(translations_folder());
        ASSERT_TRUE(status.ok()) << status.message;
    }
    // Leaves the catalogue on the given locale, so a test that calls the catalogue directly
    // afterwards must choose its own.
    std::string text(const char* locale, const std::string& key) {
        catalogue_.set_locale(locale);
        return catalogue_.tr(key);
    }

    Translation_catalogue catalogue_;
};

TEST_F(Game_catalogues, EnglishAndFrenchAreBothThere) {
    const std::vector<std::string> locales = catalogue_.loaded_locales();
    EXPECT_NE(std::find(locales.begin(), locales.end(), "en"), locales.end());
    EXPECT_NE(std::find(locales.begin(), locales.end(), "fr"), locales.end());
    EXPECT_EQ(text("en", "DUO"), "Split screen");
    // There is a French text for fr_FR even if only a general French file exists.
    EXPECT_EQ(text("fr_FR", "DUO"), "Écran partagé");
}

TEST_F(Game_catalogues, EveryLanguageHasEveryKeyWithTheSamePlaceholders) {
    const std::vector<std::string> english = keys_in(translations_folder() / "en.txt");
    ASSERT_FALSE(english.empty());
    for (const fs::directory_entry& entry : fs::directory_iterator(translations_folder())) {
        if (entry.path().extension() != ".txt") continue;
        // Goes through the parser so that a file named pt-br.txt is looked up as pt_BR.
        const std::string locale = Locale_parts::parse(entry.path().stem().string()).code();
        const std::vector<std::string> keys = keys_in(entry.path());
        // Compared as sets, this catches missing and surplus keys alike, whatever their order.
        EXPECT_EQ(std::set<std::string>(keys.begin(), keys.end()),
                  std::set<std::string>(english.begin(), english.end()))
            << entry.path();
        for (const std::string& key : english) {
            // A key the language lacks would be read from English and match itself, so this check
            // relies on the one above.
            EXPECT_EQ(placeholders_in(text(locale.c_str(), key)), placeholders_in(text("en", key)))
                << locale << " " << key;
        }
    }
}

TEST_F(Game_catalogues, TheGameFindsTheKeysItUses) {
    const std::vector<std::string> keys = {
        "GAME_NAME",
        "QUIMPA",
        "SOLO",
        "DUO",
        "NETWORK",
        "CONNECTION_LOST",
        "CONNECTION_FAIL",
        "CANT_HOST",
        "GAME_ABOUT_TO_START",
        "SERVER_PLAYING",
        "VERSION_MISMATCH",
    };
    for (const std::string& key : keys)
        EXPECT_TRUE(catalogue_.has_key(key)) << key;
    // Each mode needs two texts, its name and a description under the same key with _DESCR added.
    for (const char* mode : {"DEFAULT", "TEAM", "BULLDOG", "CFS", "TAG", "FAMILY_TAG", "FREEZE_TAG"}) {
        EXPECT_TRUE(catalogue_.has_key(mode)) << mode;
        EXPECT_TRUE(catalogue_.has_key(std::string(mode) + "_DESCR")) << mode;
    }
    EXPECT_EQ(text("en", "DEFAULT"), "Recess");
    EXPECT_EQ(text("en", "CFS"), "Chicken, fox, snake");
    EXPECT_EQ(placeholders_in(text("en", "CONNECTION_FAIL")), (std::set<std::string>{"reason"}));
    EXPECT_EQ(placeholders_in(text("en", "VERSION_MISMATCH")), (std::set<std::string>{"server", "client"}));

    // The calls to text() above changed the locale, so it is set again here. The two versions
    // differ so that the order of the numbers shows which came first: the server's.
    catalogue_.set_locale("en");
    const std::string mismatch = catalogue_.tr("VERSION_MISMATCH", Dictionary{{"server", 4}, {"client", 3}});
    EXPECT_LT(mismatch.find('4'), mismatch.find('3')) << mismatch;
}

}  // namespace
