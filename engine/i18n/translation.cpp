/*
 * Reads "KEY = text" catalogues into one key-to-text map per normalised locale code and answers
 * key lookups across those maps. load_folder hands files to load_file, which hands the contents to
 * load_text with the file's stem as the locale. Bad lines are collected and reported at the end
 * while the good ones are stored. Loading a valid locale or setting the current one rebuilds
 * lookup_order_, a ranked list of indices into locales_. Lookups walk that list and take the first
 * map that holds the key, so whatever adds to locales_ or changes locale_ must rebuild it.
 */
#include "engine/i18n/translation.h"

#include <algorithm>
#include <system_error>

#include "engine/os/os.h"

namespace {

// Our catalogues are a few kilobytes; anything this big is not one.
constexpr uintmax_t MAX_CATALOGUE_BYTES = 8 * 1024 * 1024;
// Past this many problems in one file, more lines of them help nobody.
constexpr size_t MAX_REPORTED_PROBLEMS = 20;

// A plain range test does not depend on the C locale, and a byte of a multi-byte UTF-8 character
// simply fails it.
bool is_ascii_letter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool is_ascii_digit(char c) {
    return c >= '0' && c <= '9';
}
char to_lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
char to_upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// Empty input has to be refused explicitly, because std::all_of is true for an empty range.
// Locale_parts::parse relies on that to reject empty pieces, as in "pt_".
bool all_letters(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), is_ascii_letter);
}
bool all_digits(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), is_ascii_digit);
}
bool all_alnum(std::string_view s) {
    return !s.empty() &&
           std::all_of(s.begin(), s.end(), [](char c) { return is_ascii_letter(c) || is_ascii_digit(c); });
}

std::string lowered(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = to_lower(c);
    return out;
}

// Returns a view into the caller's buffer, so it lives no longer than that text. Dropping '\r'
// lets files with CRLF line ends read the same as those with LF.
std::string_view trimmed(std::string_view s) {
    const auto is_blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!s.empty() && is_blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && is_blank(s.back()))
        s.remove_suffix(1);
    return s;
}

// Decodes each sequence to its code point, because the bit patterns alone would let through
// overlong forms, surrogates and values past 0x10ffff.
bool valid_utf8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
        const unsigned char lead = byte(i);
        size_t length = 0;
        uint32_t code = 0;
        uint32_t lowest = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if ((lead & 0xe0) == 0xc0) {
            // lowest is the smallest code point that needs this many bytes. The bytes C0 80 decode
            // to 0, which is below 0x80, so they are refused as overlong.
            length = 2, code = lead & 0x1f, lowest = 0x80;
        } else if ((lead & 0xf0) == 0xe0) {
            length = 3, code = lead & 0x0f, lowest = 0x800;
        } else if ((lead & 0xf8) == 0xf0) {
            length = 4, code = lead & 0x07, lowest = 0x10000;
        } else {
            return false;
        }
        // Catches a sequence cut off by the end of the text, and keeps the reads below within
        // bounds. i is less than the size here, so the subtraction cannot wrap.
        if (length > s.size() - i) return false;
        for (size_t k = 1; k < length; ++k) {
            if ((byte(i + k) & 0xc0) != 0x80) return false;
            // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
            code = (code << 6) | (byte(i + k) & 0x3f);
        }
        if (code < lowest || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return false;
        i += length;
    }
    return true;
}

// Keys are ASCII without blanks or "=", so the first "=" on a line is sure to end the key.
bool valid_key(std::string_view key) {
    return !key.empty() && std::all_of(key.begin(), key.end(), [](char c) {
        return is_ascii_letter(c) || is_ascii_digit(c) || c == '_' || c == '.' || c == '-';
    });
}

// Returns false (and says why) on an escape we do not know, rather than guessing what was meant.
bool unescape(std::string_view text, std::string& out, std::string& why) {
    // The caller reuses one string for every line, so the previous text must go first. After a
    // failure out holds only the part before the bad escape.
    out.clear();
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        if (i + 1 == text.size()) {
            why = "a lone \\ at the end of the text (write \\\\ for a backslash)";
            return false;
        }
        // Consuming both characters at once keeps an escaped backslash from starting another
        // escape: \\n gives a backslash and an "n", not a line break.
        const char next = text[++i];
        switch (next) {
            case 'n': out += '\n'; break;
            case 't': out += '\t'; break;
            case '\\': out += '\\'; break;
            default:
                why = std::string("unknown escape \\") + next + " (write \\\\ for a backslash)";
                return false;
        }
    }
    return true;
}

// Collects the problems of one source. count covers them all while lines stops at the cap, so a
// hopeless file costs little memory and still gets an honest total.
struct Problem_list {
    std::string source;
    std::vector<std::string> lines;
    size_t count = 0;

    void add(size_t line_number, const std::string& why) {
        ++count;
        if (lines.size() < MAX_REPORTED_PROBLEMS) {
            lines.push_back(source + ":" + std::to_string(line_number) + ": " + why);
        }
    }
    std::string text() const {
        std::string out;
        for (const std::string& line : lines) {
            if (!out.empty()) out += '\n';
            out += line;
        }
        // With 25 problems and a cap of 20, the text ends in "5 more".
        if (count > lines.size())
            out += "\n" + source + ": " + std::to_string(count - lines.size()) + " more";
        return out;
    }
};

void append_problem(std::string& messages, const std::string& message) {
    if (!messages.empty()) messages += '\n';
    messages += message;
}

// A part that either side leaves out is neutral rather than a mismatch, so "pt" still ranks above
// "pt_PT" when "pt_BR" is wanted.
int part_score(const std::string& a, const std::string& b, int weight) {
    if (a.empty() || b.empty()) return 0;
    return a == b ? weight : -weight;
}

}  // namespace

// Cuts off the "@" modifier, then the encoding, and sorts the remaining pieces by their length and
// character class. Any piece that fits nowhere makes the whole code invalid; no partial result is
// returned.
Locale_parts Locale_parts::parse(std::string_view code) {
    Locale_parts parts;
    std::string_view modifier;
    // The modifier has to come off before the encoding: in "de_DE.UTF-8@euro", cutting at the dot
    // first would lose "euro".
    if (const size_t at = code.find('@'); at != std::string_view::npos) {
        modifier = code.substr(at + 1);
        code = code.substr(0, at);
        // "de@" is refused here, so from now on an empty modifier means there was no "@" at all.
        if (!all_alnum(modifier)) return {};
    }
    if (const size_t dot = code.find('.'); dot != std::string_view::npos) code = code.substr(0, dot);

    std::vector<std::string_view> pieces;
    size_t start = 0;
    // Running one step past the last character closes the final piece. It also gives at least one
    // piece for empty input, so pieces[0] exists.
    for (size_t i = 0; i <= code.size(); ++i) {
        if (i == code.size() || code[i] == '_' || code[i] == '-') {
            pieces.push_back(code.substr(start, i - start));
            start = i + 1;
        }
    }

    // Turns away system names such as "C" and "POSIX", which are too short or too long for a
    // language.
    if (pieces[0].size() < 2 || pieces[0].size() > 3 || !all_letters(pieces[0])) return {};
    parts.language = lowered(pieces[0]);
    for (size_t i = 1; i < pieces.size(); ++i) {
        const std::string_view piece = pieces[i];
        const bool last = i + 1 == pieces.size();
        // A script counts only before the country. In "sr_RS_Latn" the last piece therefore falls
        // through and becomes the variant "latn".
        if (parts.script.empty() && parts.country.empty() && piece.size() == 4 && all_letters(piece)) {
            parts.script = lowered(piece);
            parts.script[0] = to_upper(parts.script[0]);
        } else if (parts.country.empty() &&
                   ((piece.size() == 2 && all_letters(piece)) || (piece.size() == 3 && all_digits(piece)))) {
            parts.country = std::string(piece);
            for (char& c : parts.country)
                c = to_upper(c);
        } else if (last && modifier.empty() && all_alnum(piece)) {
            parts.variant = lowered(piece);
        } else {
            return {};
        }
    }
    if (!modifier.empty()) parts.variant = lowered(modifier);
    return parts;
}

// Gives one spelling per locale: "ca_ES_valencia" and "ca_ES@valencia" both become
// "ca_ES@valencia". texts_for compares codes as strings and depends on this. Parsing the result
// again yields the same parts.
std::string Locale_parts::code() const {
    if (!valid()) return {};
    std::string out = language;
    if (!script.empty()) out += "_" + script;
    if (!country.empty()) out += "_" + country;
    if (!variant.empty()) out += "@" + variant;
    return out;
}

Translation_catalogue::Translation_catalogue() {
    set_locale(system_locale());
}

Status Translation_catalogue::load_file(const std::filesystem::path& file) {
    const std::string source = file.string();
    std::error_code size_error;
    // Checked first so that a huge file is not read into memory. A failure to get the size is
    // passed over here, leaving read_file to report what is wrong.
    const uintmax_t size = std::filesystem::file_size(file, size_error);
    if (!size_error && size > MAX_CATALOGUE_BYTES) {
        return Status::failure(Error::ERR_FILE_CORRUPT, source + ": too big for a translation catalogue");
    }
    Result<std::string> contents = read_file(file);
    if (!contents.ok()) return Status::failure(contents.error(), source + ": " + contents.message());
    // The size may have been unavailable above, or the file may have grown since.
    if (contents.value().size() > MAX_CATALOGUE_BYTES) {
        return Status::failure(Error::ERR_FILE_CORRUPT, source + ": too big for a translation catalogue");
    }
    return load_text(file.stem().string(), contents.value(), source);
}

Status Translation_catalogue::load_folder(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::directory_iterator it(folder, error);
    if (error) {
        return Status::failure(Error::ERR_FILE_CANT_OPEN, folder.string() + ": " + error.message());
    }
    std::vector<std::filesystem::path> files;
    // When increment fails it sets error and turns the iterator into the end one, so the loop
    // stops and the check after it reports the failure.
    for (const auto end = std::filesystem::directory_iterator(); it != end; it.increment(error)) {
        // An entry whose type cannot be read is skipped, without disturbing the error that belongs
        // to the iteration.
        std::error_code type_error;
        if (it->path().extension() == ".txt" && it->is_regular_file(type_error)) files.push_back(it->path());
    }
    if (error) return Status::failure(Error::ERR_FILE_CANT_READ, folder.string() + ": " + error.message());
    // Directory order differs between machines; load order decides ties, so make it the same everywhere.
    std::sort(files.begin(), files.end());

    Status result;
    for (const auto& file : files) {
        Status status = load_file(file);
        if (status.ok()) continue;
        // The first failing file decides the error code; later ones only add their messages. Files
        // after a failing one are still loaded.
        if (result.ok()) result.error = status.error;
        append_problem(result.message, status.message);
    }
    return result;
}

Status Translation_catalogue::load_text(std::string_view locale, std::string_view text,
                                        std::string_view source_name) {
    const Locale_parts parts = Locale_parts::parse(locale);
    if (!parts.valid()) {
        return Status::failure(
            Error::ERR_INVALID_PARAMETER,
            std::string(source_name) + ": \"" + std::string(locale) + "\" is not a locale code");
    }
    // This adds the locale even if no line turns out good, so it can appear in loaded_locales()
    // with no texts. The reference stays valid through the loop because nothing else is added to
    // locales_ meanwhile.
    Texts& texts = texts_for(parts.code());

    if (text.substr(0, 3) == "\xef\xbb\xbf") text.remove_prefix(3);  // editors on some systems add a BOM
    Problem_list problems{std::string(source_name), {}, 0};
    Texts seen;  // only to spot a key given twice in the same file
    std::string value;
    std::string why;
    size_t line_number = 0;
    size_t start = 0;
    // With "<=", text ending in a line break yields one more empty line, which is skipped. start
    // then becomes size + 1 and ends the loop.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = trimmed(text.substr(start, end - start));
        start = end + 1;
        ++line_number;

        if (line.empty() || line.front() == '#') continue;
        // Checked before the line is taken apart, so keys quoted in later messages are valid
        // UTF-8. Comment lines have been skipped already and may hold any bytes.
        if (!valid_utf8(line)) {
            problems.add(line_number, "not valid UTF-8");
            continue;
        }
        // Only the first "=" separates, so "A = b = c" gives key "A" and text "b = c".
        const size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            problems.add(line_number, "expected KEY = text");
            continue;
        }
        const std::string_view key = trimmed(line.substr(0, equals));
        if (!valid_key(key)) {
            problems.add(line_number,
                         key.empty() ? "missing key before =" : "bad key \"" + std::string(key) + "\"");
            continue;
        }
        // Blanks are trimmed before escapes are resolved, so plain spaces at the ends are lost but
        // a written \t or \n there survives.
        const std::string_view raw = trimmed(line.substr(equals + 1));
        if (raw.empty()) {
            // Shown blank it would hide the fallback language's text.
            problems.add(line_number, "empty text for " + std::string(key));
            continue;
        }
        if (!unescape(raw, value, why)) {
            problems.add(line_number, why);
            continue;
        }
        // seen starts empty on each call, so a key already loaded from another file is an ordinary
        // merge and not a problem. A line rejected above does not count as the first use of its
        // key.
        if (!seen.emplace(std::string(key), std::string()).second) {
            problems.add(line_number, std::string(key) + " given twice (this later one is kept)");
        }
        texts.insert_or_assign(std::string(key), value);
    }

    // Needed even when there were problems: the good lines are stored, and texts_for may have
    // added a locale that the order does not contain yet.
    update_lookup_order();
    if (problems.count > 0) return Status::failure(Error::ERR_PARSE_ERROR, problems.text());
    return Status::success();
}

std::vector<std::string> Translation_catalogue::loaded_locales() const {
    std::vector<std::string> out;
    out.reserve(locales_.size());
    for (const Locale_texts& entry : locales_)
        out.push_back(entry.locale);
    return out;
}

void Translation_catalogue::set_locale(std::string locale) {
    const Locale_parts parts = Locale_parts::parse(locale);
    // A name that is no locale code is kept as given. It matches no loaded locale, which leaves
    // only English in the lookup order.
    locale_ = parts.valid() ? parts.code() : std::move(locale);
    update_lookup_order();
}

// Expects a normalised code, as it compares strings. Adding a locale may move the vector's
// elements, so a reference must not be kept across another call. Entries go at the end, so the
// indices in lookup_order_ keep their meaning.
Translation_catalogue::Texts& Translation_catalogue::texts_for(const std::string& locale) {
    for (Locale_texts& entry : locales_) {
        if (entry.locale == locale) return entry.texts;
    }
    locales_.push_back({locale, {}});
    return locales_.back().texts;
}

// Ranks the loaded locales against the current one, then appends the English ones. For "pt_BR"
// with en, pt_PT, pt and pt_BR loaded, the scores are 23 for pt_BR, 20 for pt and 17 for pt_PT,
// and en comes last.
void Translation_catalogue::update_lookup_order() {
    struct Candidate {
        size_t index;
        int score;
        int extra_parts;  // parts the wanted locale leaves open: "fr" wants "fr" before "fr_CA"
    };
    const auto ranked = [this](std::string_view wanted) {
        const Locale_parts want = Locale_parts::parse(wanted);
        // Breaks ties the score cannot see: for "fr", both "fr" and "fr_CA" score 20, but the
        // latter has one extra part and goes second.
        const auto extra = [](const std::string& mine, const std::string& theirs) {
            return mine.empty() && !theirs.empty() ? 1 : 0;
        };
        std::vector<Candidate> out;
        for (size_t i = 0; i < locales_.size(); ++i) {
            const int score = compare_locales(wanted, locales_[i].locale);
            if (score <= 0) continue;
            const Locale_parts have = Locale_parts::parse(locales_[i].locale);
            out.push_back({i, score,
                           extra(want.script, have.script) + extra(want.country, have.country) +
                               extra(want.variant, have.variant)});
        }
        // Stable: between equally good matches the first loaded wins.
        std::stable_sort(out.begin(), out.end(), [](const Candidate& a, const Candidate& b) {
            if (a.score != b.score) return a.score > b.score;
            return a.extra_parts < b.extra_parts;
        });
        return out;
    };

    lookup_order_.clear();
    for (const Candidate& c : ranked(locale_))
        lookup_order_.push_back(c.index);
    for (const Candidate& c : ranked("en")) {
        // If the current locale is itself English, the first pass has already placed these
        // entries, and better ranked. The check keeps each index in the list once.
        if (std::find(lookup_order_.begin(), lookup_order_.end(), c.index) == lookup_order_.end()) {
            lookup_order_.push_back(c.index);
        }
    }
}

// The pointer leads into the catalogue's own map, so use it before loading more texts. nullptr
// means that no locale in the order has the key, even if a locale of some other language does.
const std::string* Translation_catalogue::find(std::string_view key) const {
    for (const size_t index : lookup_order_) {
        const Texts& texts = locales_[index].texts;
        if (const auto it = texts.find(key); it != texts.end()) return &it->second;
    }
    return nullptr;
}

std::string Translation_catalogue::tr(std::string_view key) const {
    const std::string* text = find(key);
    return text ? *text : std::string(key);
}

std::string Translation_catalogue::tr(std::string_view key, const Dictionary& args) const {
    // Filling happens after the lookup, so a key echoed for want of a text goes through the same
    // replacement.
    return fill_placeholders(tr(key), args);
}

bool Translation_catalogue::has_key(std::string_view key) const {
    return find(key) != nullptr;
}

int Translation_catalogue::compare_locales(std::string_view a, std::string_view b) {
    const Locale_parts left = Locale_parts::parse(a);
    const Locale_parts right = Locale_parts::parse(b);
    if (!left.valid() || !right.valid() || left.language != right.language) return 0;
    // Totals run from 20 - 9 - 3 - 1 = 7 to 20 + 9 + 3 + 1 = 33. Against "sr_Latn_RS",
    // "sr_Latn_ME" gets 26 and "sr_Cyrl_RS" 14, so a shared script beats a shared country.
    return LANGUAGE_SCORE + part_score(left.script, right.script, SCRIPT_WEIGHT) +
           part_score(left.country, right.country, COUNTRY_WEIGHT) +
           part_score(left.variant, right.variant, VARIANT_WEIGHT);
}

// Makes one pass from left to right. Values go straight to out and are not scanned again, so
// braces inside a value stay as they are.
std::string fill_placeholders(std::string_view pattern, const Dictionary& args) {
    const auto is_name_char = [](char c) { return is_ascii_letter(c) || is_ascii_digit(c) || c == '_'; };
    std::string out;
    out.reserve(pattern.size());
    size_t i = 0;
    while (i < pattern.size()) {
        const char c = pattern[i];
        const bool doubled = i + 1 < pattern.size() && pattern[i + 1] == c;
        // Pairs are taken before placeholders are looked for: "{{name}}" gives "{name}", while
        // "{{{name}}}" gives the value in braces.
        if ((c == '{' || c == '}') && doubled) {
            out += c;
            i += 2;
            continue;
        }
        if (c == '{') {
            // Only name characters may follow up to the "}"; stopping at the first other one keeps the
            // whole pass linear however many "{" are never closed.
            size_t close = i + 1;
            while (close < pattern.size() && is_name_char(pattern[close]))
                ++close;
            // The last condition leaves "{}" as written, since it holds no name.
            if (close < pattern.size() && pattern[close] == '}' && close > i + 1) {
                const std::string_view name = pattern.substr(i + 1, close - i - 1);
                if (const Variant* value = args.find(Variant(name))) {
                    out += value->to_text();
                    i = close + 1;
                    continue;
                }
            }
        }
        // A brace that opened no known placeholder also lands here. Only the brace is copied, and
        // the following characters go through the loop as usual.
        out += c;
        ++i;
    }
    return out;
}
