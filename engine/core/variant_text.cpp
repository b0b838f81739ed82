// Display text and the exact storage text of a Variant.
#include <charconv>
#include <cstring>
#include <limits>

#include "engine/core/variant.h"

// Splits the code point into a lead byte and six-bit groups: U+20AC becomes E2 82 AC. The range is
// not checked here; parse_quoted passes only values up to 0x10FFFF without surrogates, as anything
// else would give invalid UTF-8.
static void append_utf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// ---- writing ----

static const char hex_digits[] = "0123456789abcdef";

static void append_int(std::string& out, int64_t v) {
    // The longest value, -9223372036854775808, takes 20 characters, so the conversion cannot run
    // out of room and its result needs no check. to_chars writes no terminator, hence the append
    // up to r.ptr.
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

// Shortest digits that read back to the same double; always recognisable as a real.
static void append_real(std::string& out, double v) {
    // Spelled out here so that the word is exactly the one the parser knows. The sign and the
    // other bits of a NaN are not kept.
    if (std::isnan(v)) {
        out += "nan";
        return;
    }
    if (std::isinf(v)) {
        out += v < 0 ? "-inf" : "inf";
        return;
    }
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    std::string_view digits(buf, r.ptr - buf);
    out += digits;
    // 1.0 comes out of to_chars as "1" and is completed to "1.0", while 1e+20 already has its e.
    // Without the suffix the parser would read an int, and -0.0 would come back as the int 0, its
    // sign lost.
    if (digits.find_first_of(".e") == std::string_view::npos) out += ".0";
}

// Quoted and escaped; stays on one line and is valid UTF-8 whatever bytes the text holds.
static void append_quoted(std::string& out, std::string_view s) {
    out += '"';
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c >= 0x80) {
            size_t len = utf8_sequence_length(s, i);
            if (len == 0) {
                out += "\\x";
                out += hex_digits[c >> 4];
                out += hex_digits[c & 15];
                ++i;
            } else {
                out.append(s, i, len);
                i += len;
            }
            continue;
        }
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            default:
                if (c < 0x20 || c == 0x7F) {
                    out += "\\u00";
                    out += hex_digits[c >> 4];
                    out += hex_digits[c & 15];
                } else {
                    out += static_cast<char>(c);
                }
        }
        ++i;
    }
    out += '"';
}

static void append_reals(std::string& out, std::initializer_list<double> values) {
    bool first = true;
    for (double v : values) {
        if (!first) out += ", ";
        first = false;
        append_real(out, v);
    }
}

// A character's position is its six-bit value. Writer and parser share this one table, so its
// order fixes the stored form.
static const char base64_alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Packs three bytes into 24 bits and writes them as four characters: 4D 61 6E gives TWFu. A
// shorter tail is padded: 4D 61 gives TWE= and 4D alone gives TQ==.
static void append_base64(std::string& out, const Byte_array& bytes) {
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        uint32_t n = (uint32_t{bytes[i]} << 16) | (uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
        for (int shift = 18; shift >= 0; shift -= 6)
            out += base64_alphabet[(n >> shift) & 63];
    }
    size_t rest = bytes.size() - i;
    if (rest == 0) return;
    // The missing bytes stay zero, and so do the unused low bits of the last character written.
    // parse_base64 insists on that.
    uint32_t n = uint32_t{bytes[i]} << 16;
    if (rest == 2) n |= uint32_t{bytes[i + 1]} << 8;
    out += base64_alphabet[(n >> 18) & 63];
    out += base64_alphabet[(n >> 12) & 63];
    out += rest == 2 ? base64_alphabet[(n >> 6) & 63] : '=';
    out += '=';
}

// DISPLAY is for people and may drop the type; STORAGE is the spelling that Storage_text_parser
// reads back. A change to one of the STORAGE spellings needs the same change there.
enum class Text_style { DISPLAY, STORAGE };

// Appends one value and recurses into containers in the same style. top is true only for the
// outermost value and matters only for display text.
static void append_value(std::string& out, const Variant& v, Text_style style, bool top) {
    bool display = style == Text_style::DISPLAY;
    switch (v.type()) {
        case Variant::Type::NIL: out += display ? "<null>" : "null"; break;
        case Variant::Type::BOOL: out += v.as_bool() ? "true" : "false"; break;
        case Variant::Type::INT: append_int(out, v.as_int()); break;
        case Variant::Type::REAL: append_real(out, v.as_real()); break;
        case Variant::Type::TEXT:
            // A text shown on its own appears bare. Inside a container it is quoted, or an array
            // of the one text "a, b" would look like an array of two items.
            if (display && top) {
                out += v.as_text();
            } else {
                append_quoted(out, v.as_text());
            }
            break;
        case Variant::Type::VECTOR2: {
            Vector2 p = v.as_vector2();
            out += display ? "(" : "Vector2(";
            append_reals(out, {p.x, p.y});
            out += ')';
            break;
        }
        case Variant::Type::RECT2: {
            Rect2 r = v.as_rect2();
            if (display) {
                out += "[P: (";
                append_reals(out, {r.position.x, r.position.y});
                out += "), S: (";
                append_reals(out, {r.size.x, r.size.y});
                out += ")]";
            } else {
                out += "Rect2(";
                append_reals(out, {r.position.x, r.position.y, r.size.x, r.size.y});
                out += ')';
            }
            break;
        }
        case Variant::Type::COLOR: {
            Color c = v.as_color();
            out += display ? "(" : "Color(";
            append_reals(out, {c.r, c.g, c.b, c.a});
            out += ')';
            break;
        }
        case Variant::Type::ARRAY: {
            out += '[';
            bool first = true;
            for (const Variant& e : v.as_array()) {
                if (!first) out += ", ";
                first = false;
                append_value(out, e, style, false);
            }
            out += ']';
            break;
        }
        case Variant::Type::DICTIONARY: {
            const Dictionary& d = v.as_dictionary();
            // The opening already ends in a space, so an empty dictionary closes without another
            // one and shows as "{ }".
            out += display ? "{ " : "{";
            bool first = true;
            for (const auto& [key, value] : d) {
                if (!first) out += ", ";
                first = false;
                append_value(out, key, style, false);
                out += ": ";
                append_value(out, value, style, false);
            }
            out += display ? (d.empty() ? "}" : " }") : "}";
            break;
        }
        case Variant::Type::BYTE_ARRAY: {
            const Byte_array& b = v.as_byte_array();
            // Shown like an array of integers, so the display does not tell the two types apart;
            // the storage form does.
            if (display) {
                out += '[';
                for (size_t i = 0; i < b.size(); ++i) {
                    if (i) out += ", ";
                    append_int(out, b[i]);
                }
                out += ']';
            } else {
                out += "Bytes(\"";
                append_base64(out, b);
                out += "\")";
            }
            break;
        }
    }
}

std::string Variant::to_text() const {
    std::string out;
    append_value(out, *this, Text_style::DISPLAY, true);
    return out;
}

std::string Variant::to_storage_text() const {
    std::string out;
    // top makes no difference here, since the storage style quotes text at every level.
    append_value(out, *this, Text_style::STORAGE, true);
    return out;
}

// ---- parsing ----

struct Storage_text_parser {
    // A view of the caller's text, which must stay alive while the parser runs. pos is an offset
    // into it, and the parse methods share it: each starts at pos and leaves it behind what it
    // took.
    std::string_view s;
    size_t pos = 0;
    std::string error;

    // Keeps the first error, the one closest to the cause, and returns false so that callers can
    // pass it straight on. The offset is taken from pos now, so a caller that wants an earlier
    // place must move pos back first.
    bool fail(std::string message) {
        if (error.empty()) error = std::move(message) + " at offset " + std::to_string(pos);
        return false;
    }
    bool at_end() const { return pos >= s.size(); }
    // Gives a zero character at the end, so callers can compare without testing the end first. A
    // zero byte in the input looks the same; at_end() tells them apart.
    char peek() const { return at_end() ? '\0' : s[pos]; }

    void skip_space() {
        while (!at_end() && (s[pos] == ' ' || s[pos] == '\t' || s[pos] == '\n' || s[pos] == '\r'))
            ++pos;
    }

    // Skips white space before the character but not after it.
    bool expect(char c) {
        skip_space();
        if (peek() != c) return fail(std::string("expected '") + c + "'");
        ++pos;
        return true;
    }

    static bool is_word_char(char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    }

    // Returns an empty view, and moves nothing, when no word starts here. Digits count as word
    // characters, so "Vector2" comes back whole.
    std::string_view read_word() {
        size_t start = pos;
        while (!at_end() && is_word_char(s[pos]))
            ++pos;
        return s.substr(start, pos - start);
    }

    static bool is_digit(char c) { return c >= '0' && c <= '9'; }

    // Called with pos at a minus sign or a digit. It first walks over the number to check its
    // spelling, which is stricter than from_chars alone, then converts the whole stretch at once,
    // sign included. A dot or an exponent makes it a real, otherwise it is an int: "2" and "2.0"
    // give different types.
    bool parse_number(Variant& out) {
        size_t start = pos;
        if (peek() == '-') ++pos;
        // The callers come here only on a minus sign or a digit, so a match means "-inf"; plain
        // "inf" is handled as a word elsewhere. The check on the next character keeps "-info" from
        // passing as infinity.
        if (s.substr(pos, 3) == "inf" && !is_word_char(pos + 3 < s.size() ? s[pos + 3] : '\0')) {
            pos += 3;
            out = -std::numeric_limits<double>::infinity();
            return true;
        }
        size_t int_start = pos;
        while (is_digit(peek()))
            ++pos;
        size_t int_digits = pos - int_start;
        if (int_digits == 0) return fail("bad number");
        // "0" and "0.5" pass, "007" does not.
        if (int_digits > 1 && s[int_start] == '0') return fail("leading zero in number");
        bool real = false;
        if (peek() == '.') {
            real = true;
            ++pos;
            size_t frac_start = pos;
            while (is_digit(peek()))
                ++pos;
            // "1." is refused: a dot needs at least one digit after it.
            if (pos == frac_start) return fail("bad number");
        }
        if (peek() == 'e' || peek() == 'E') {
            real = true;
            ++pos;
            if (peek() == '+' || peek() == '-') ++pos;
            size_t exp_start = pos;
            while (is_digit(peek()))
                ++pos;
            if (pos == exp_start) return fail("bad number");
        }
        // Refuses a number that runs into letters, such as "12ab", here rather than leaving "ab"
        // to confuse the next step.
        if (is_word_char(peek())) return fail("bad number");
        const char* first = s.data() + start;
        const char* last = s.data() + pos;
        if (real) {
            double v = 0;
            auto r = std::from_chars(first, last, v);
            // A value such as 1e999 is an error and does not turn into infinity.
            if (r.ec != std::errc() || r.ptr != last) return fail("real out of range");
            out = v;
        } else {
            int64_t v = 0;
            auto r = std::from_chars(first, last, v);
            // 9223372036854775808, one above the largest int, is refused rather than read as a
            // real.
            if (r.ec != std::errc() || r.ptr != last) return fail("int out of range");
            out = v;
        }
        return true;
    }

    // Reads exactly the given number of digits, in either case: "1f" gives 1 * 16 + 15 = 31. At
    // the end of the input peek() gives a zero character, which fails like any other non-digit.
    bool parse_hex(size_t digits, uint32_t& out) {
        out = 0;
        for (size_t i = 0; i < digits; ++i) {
            char c = peek();
            uint32_t d;
            if (c >= '0' && c <= '9') {
                d = c - '0';
            } else if (c >= 'a' && c <= 'f') {
                d = c - 'a' + 10;
            } else if (c >= 'A' && c <= 'F') {
                d = c - 'A' + 10;
            } else {
                return fail("bad hex escape");
            }
            out = out * 16 + d;
            ++pos;
        }
        return true;
    }

    // Appends the unescaped text to out and leaves pos behind the closing quote. It handles the
    // bytes in order: closing quote, raw control characters, multi-byte sequences, plain
    // characters, then escapes.
    bool parse_quoted(std::string& out) {
        if (!expect('"')) return false;
        while (true) {
            if (at_end()) return fail("unterminated text");
            unsigned char c = static_cast<unsigned char>(s[pos]);
            if (c == '"') {
                ++pos;
                return true;
            }
            if (c < 0x20 || c == 0x7F) return fail("control character in text");
            if (c >= 0x80) {
                size_t len = utf8_sequence_length(s, pos);
                // Raw bytes must be valid UTF-8; any other byte can be given only through the \x
                // escape.
                if (len == 0) return fail("invalid UTF-8 in text");
                out.append(s, pos, len);
                pos += len;
                continue;
            }
            ++pos;
            if (c != '\\') {
                out += static_cast<char>(c);
                continue;
            }
            if (at_end()) return fail("unterminated text");
            char e = s[pos++];
            switch (e) {
                case '"': out += '"'; break;
                case '\\': out += '\\'; break;
                // Accepted on reading only; append_quoted writes a slash as it is.
                case '/': out += '/'; break;
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                // Adds one raw byte, not a code point, so the result need not be valid UTF-8. This
                // brings back the stray bytes that append_quoted wrote.
                case 'x': {
                    uint32_t byte = 0;
                    if (!parse_hex(2, byte)) return false;
                    out += static_cast<char>(byte);
                    break;
                }
                case 'u': {
                    uint32_t cp = 0;
                    if (!parse_hex(4, cp)) return false;
                    // A low half may only follow a high half, and is then taken by the branch
                    // below; met here it stands alone.
                    if (cp >= 0xDC00 && cp <= 0xDFFF) return fail("lone surrogate escape");
                    if (cp >= 0xD800 && cp <= 0xDBFF) {
                        uint32_t low = 0;
                        // The second escape must follow at once, with nothing in between.
                        if (s.substr(pos, 2) != "\\u") return fail("lone surrogate escape");
                        pos += 2;
                        if (!parse_hex(4, low)) return false;
                        if (low < 0xDC00 || low > 0xDFFF) return fail("lone surrogate escape");
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                    }
                    append_utf8(out, cp);
                    break;
                }
                default: return fail("unknown escape in text");
            }
        }
    }

    // Works on text that is already unquoted, and does not move pos, so its errors point just
    // behind the closing quote. No white space is allowed inside, and the length must be a
    // multiple of four, so padding is required.
    bool parse_base64(std::string_view text, Byte_array& out) {
        if (text.size() % 4 != 0) return fail("bad base64 length");
        // An upper bound: padding can make the result one or two bytes shorter.
        out.reserve(text.size() / 4 * 3);
        for (size_t i = 0; i < text.size(); i += 4) {
            bool last_group = i + 4 == text.size();
            uint32_t n = 0;
            int padding = 0;
            for (size_t k = 0; k < 4; ++k) {
                char c = text[i + k];
                // Padding is taken only as the last character, or the last two, of the final
                // group. Anywhere else the equals sign goes on to the table search, is not found
                // there and fails.
                if (c == '=' && last_group && k >= 2 && (k == 3 || text[i + 3] == '=')) {
                    ++padding;
                    n <<= 6;
                    continue;
                }
                const char* found = c ? std::strchr(base64_alphabet, c) : nullptr;
                if (!found || padding) return fail("bad base64");
                n = (n << 6) | static_cast<uint32_t>(found - base64_alphabet);
            }
            // Leftover bits must be zero, so each byte array has exactly one spelling.
            if ((padding == 1 && (n & 0xFF)) || (padding == 2 && (n & 0xFFFF))) return fail("bad base64");
            // Each padding character stands for one missing byte. TQ== gives n = 0x4D0000 and only
            // the byte 4D; TR== has 0x1000 left over and was refused above.
            out.push_back(static_cast<uint8_t>(n >> 16));
            if (padding < 2) out.push_back(static_cast<uint8_t>(n >> 8));
            if (padding < 1) out.push_back(static_cast<uint8_t>(n));
        }
        return true;
    }

    // Reads count numbers between parentheses, separated by commas; too few or too many fail at
    // the comma or the closing parenthesis. A negative infinity starts with a minus sign and
    // therefore goes through parse_number.
    bool parse_components(double* out, size_t count) {
        if (!expect('(')) return false;
        for (size_t i = 0; i < count; ++i) {
            if (i && !expect(',')) return false;
            skip_space();
            Variant v;
            char c = peek();
            if (c == 'n' || c == 'i') {
                std::string_view word = read_word();
                if (word == "nan") {
                    v = std::numeric_limits<double>::quiet_NaN();
                } else if (word == "inf") {
                    v = std::numeric_limits<double>::infinity();
                } else {
                    return fail("expected a number");
                }
            } else if (c == '-' || is_digit(c)) {
                if (!parse_number(v)) return false;
            } else {
                return fail("expected a number");
            }
            out[i] = v.as_real();
        }
        return expect(')');
    }

    // Chooses by the first character: a quote, a number, a bracket or brace, and otherwise a whole
    // word, matched with its case. depth is the number of containers around the value. out is
    // assigned only once the value is complete.
    bool parse_value(Variant& out, size_t depth) {
        skip_space();
        char c = peek();
        if (c == '"') {
            std::string text;
            if (!parse_quoted(text)) return false;
            out = std::move(text);
            return true;
        }
        if (c == '-' || is_digit(c)) return parse_number(out);
        if (c == '[' || c == '{') {
            // The outermost container is met at depth 0, so storage_text_max_depth is the number
            // of levels allowed. The limit keeps the recursion bounded.
            if (depth >= Variant::storage_text_max_depth) return fail("nested too deep");
            // Steps over the bracket or brace, so the two methods called below start behind it.
            ++pos;
            return c == '[' ? parse_array_rest(out, depth + 1) : parse_dictionary_rest(out, depth + 1);
        }
        std::string_view word = read_word();
        if (word == "null") {
            out = Variant();
        } else if (word == "true" || word == "false") {
            out = word == "true";
        } else if (word == "inf") {
            out = std::numeric_limits<double>::infinity();
        } else if (word == "nan") {
            out = std::numeric_limits<double>::quiet_NaN();
        } else if (word == "Vector2") {
            double v[2] = {};
            if (!parse_components(v, 2)) return false;
            out = Vector2{v[0], v[1]};
        } else if (word == "Rect2") {
            double v[4] = {};
            if (!parse_components(v, 4)) return false;
            out = Rect2{{v[0], v[1]}, {v[2], v[3]}};
        } else if (word == "Color") {
            double v[4] = {};
            if (!parse_components(v, 4)) return false;
            out = Color{v[0], v[1], v[2], v[3]};
        } else if (word == "Bytes") {
            std::string text;
            Byte_array bytes;
            // The order matters: the text must be unquoted before it can be decoded, and the first
            // step that fails stops the rest and leaves its message.
            if (!expect('(') || !parse_quoted(text) || !parse_base64(text, bytes) || !expect(')'))
                return false;
            out = std::move(bytes);
        } else {
            return fail(at_end() ? "expected a value" : "unexpected input");
        }
        return true;
    }

    bool parse_array_rest(Variant& out, size_t depth) {
        Array items;
        skip_space();
        // Empty arrays are settled here, because the loop below always expects an item. For the
        // same reason "[1,]" is refused: after the comma another value must come.
        if (peek() == ']') {
            ++pos;
            out = std::move(items);
            return true;
        }
        while (true) {
            Variant item;
            if (!parse_value(item, depth)) return false;
            items.push_back(std::move(item));
            skip_space();
            if (peek() == ']') break;
            if (!expect(',')) return false;
        }
        ++pos;
        // Handed over only when the closing bracket was seen; on failure the items read so far are
        // dropped with the local array.
        out = std::move(items);
        return true;
    }

    bool parse_dictionary_rest(Variant& out, size_t depth) {
        Dictionary dict;
        skip_space();
        if (peek() == '}') {
            ++pos;
            out = std::move(dict);
            return true;
        }
        while (true) {
            skip_space();
            // Taken after the white space, so that errors about the key point at its first
            // character.
            size_t key_pos = pos;
            Variant key, value;
            if (!parse_value(key, depth)) return false;
            // The key is parsed like any value and judged afterwards, so a container used as a key
            // is read in full before it is refused.
            if (!key.is_scalar()) {
                pos = key_pos;
                return fail("dictionary key must be a scalar");
            }
            // A repeated key is an error, not a replacement, and is found before its value is
            // parsed.
            if (dict.has(key)) {
                pos = key_pos;
                return fail("duplicate dictionary key");
            }
            if (!expect(':') || !parse_value(value, depth)) return false;
            dict.set(std::move(key), std::move(value));
            skip_space();
            if (peek() == '}') break;
            if (!expect(',')) return false;
        }
        ++pos;
        out = std::move(dict);
        return true;
    }
};

Result<Variant> Variant::parse_storage_text(std::string_view text) {
    Storage_text_parser parser{text, 0, {}};
    Variant value;
    if (!parser.parse_value(value, 0)) return {Error::ERR_PARSE_ERROR, parser.error};
    parser.skip_space();
    // White space may follow the value, but nothing else: "1 2" is refused at offset 2. No error
    // has been recorded after a successful parse, so fail() keeps this message.
    if (!parser.at_end()) {
        parser.fail("trailing input");
        return {Error::ERR_PARSE_ERROR, parser.error};
    }
    return value;
}
