#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/error.h"
#include "engine/core/variant.h"

// The parts of a locale code such as "sr_Latn_RS@variant", in their usual letter case ("pt_br" reads as
// "pt_BR"). An empty language means the text was not a locale code.
struct Locale_parts {
    std::string language;  // "sr": 2 or 3 letters, lower case
    std::string script;    // "Latn": 4 letters, capitalised
    std::string country;   // "RS": 2 letters upper case, or 3 digits
    std::string variant;   // after "@", or a last "_" part that is neither script nor country

    bool valid() const { return !language.empty(); }
    std::string code() const;  // "sr_Latn_RS@variant"; "" when not valid

    // "-" counts as "_"; an encoding (".UTF-8") is dropped. Not valid on anything else than a locale code.
    static Locale_parts parse(std::string_view code);
};

// Texts shown to the player, by key, in every loaded language.
// Files are named "<locale>.txt" and hold "KEY = text" lines; "#" lines and blank lines are skipped; in texts
// "\n", "\t" and "\\" stand for a line break, a tab and a backslash.
class Translation_catalogue {
  public:
    Translation_catalogue();  // the locale starts as system_locale()

    // Adds the file's texts to its locale (a locale loaded again is merged, later texts win). Bad lines are
    // skipped and reported as "file:line: reason" in the returned status; the good ones still load.
    Status load_file(const std::filesystem::path& file);
    // Every *.txt in the folder, in name order. Reports all files' problems together.
    Status load_folder(const std::filesystem::path& folder);
    // The same as load_file, from memory; source_name is only for the messages.
    Status load_text(std::string_view locale, std::string_view text, std::string_view source_name);

    std::vector<std::string> loaded_locales() const;  // normalised codes, in load order

    void set_locale(std::string locale);  // kept as normalised when it is a locale code
    const std::string& locale() const { return locale_; }

    // From the loaded locales that share the current one's language, best match first (among equal scores
    // the one adding fewest parts, then the first loaded), then English, then the key itself, so a missing
    // text is visible but never blank.
    std::string tr(std::string_view key) const;
    // Also fills "{name}" with args["name"].to_text(). An unknown name stays as written; "{{" and "}}" give
    // "{" and "}". Filled-in values are never expanded again.
    std::string tr(std::string_view key, const Dictionary& args) const;
    bool has_key(std::string_view key) const;  // whether tr(key) finds a text rather than echoing the key

    // 0 when the languages differ (or either is not a locale code). Otherwise LANGUAGE_SCORE, plus the
    // weight of each of script, country and variant that both sides name alike, minus it where they differ;
    // a part only one side names counts nothing. Each weight outranks everything after it, and a
    // same-language match always stays above 0.
    static constexpr int LANGUAGE_SCORE = 20;
    static constexpr int SCRIPT_WEIGHT = 9;
    static constexpr int COUNTRY_WEIGHT = 3;
    static constexpr int VARIANT_WEIGHT = 1;
    static int compare_locales(std::string_view a, std::string_view b);

  private:
    using Texts = std::map<std::string, std::string, std::less<>>;
    struct Locale_texts {
        std::string locale;
        Texts texts;
    };

    Texts& texts_for(const std::string& locale);
    void update_lookup_order();
    const std::string* find(std::string_view key) const;

    std::string locale_;
    std::vector<Locale_texts> locales_;  // load order
    std::vector<size_t> lookup_order_;   // indices into locales_ that tr() searches, in step with locale_
};

// Fills "{name}" placeholders from args (see Translation_catalogue::tr).
std::string fill_placeholders(std::string_view pattern, const Dictionary& args);
