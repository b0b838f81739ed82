// Binary form of a Variant: a version byte, then one value. A value is a tag byte and its payload;
// integers and counts are variable-length (signed ones zigzagged), reals are 8 little-endian bytes.
// Short arrays, dictionaries, texts and small integers carry their count or value in the tag itself.
#include <algorithm>
#include <bit>
#include <cstring>
#include <optional>

#include "engine/core/variant.h"

namespace {

// The numbers are part of the stored form, so changing one changes how existing data reads. The
// ranges touch without overlapping: 16 to 31 for short arrays, 32 to 47 for short dictionaries, 48
// to 95 for short texts, 96 to 255 for small integers. The reader tests them from the top down and
// relies on each long form lying below 16.
enum Binary_tag : uint8_t {
    TAG_NIL = 0,
    TAG_FALSE = 1,
    TAG_TRUE = 2,
    TAG_INT = 3,          // zigzag varint
    TAG_REAL = 4,         // 8 bytes
    TAG_TEXT = 5,         // varint length + UTF-8 bytes
    TAG_VECTOR2 = 6,      // 2 reals
    TAG_RECT2 = 7,        // 4 reals: position x, y, size x, y
    TAG_COLOR = 8,        // 4 reals: r, g, b, a
    TAG_ARRAY = 9,        // varint count + values
    TAG_DICTIONARY = 10,  // varint count + key, value pairs
    TAG_BYTE_ARRAY = 11,  // varint length + bytes
    // 12 to 15 are free for later types.
    TAG_SHORT_ARRAY = 16,       // + count 0 to 15
    TAG_SHORT_DICTIONARY = 32,  // + count 0 to 15
    TAG_SHORT_TEXT = 48,        // + length 0 to 47
    TAG_SMALL_INT = 96,         // 96 to 255: the int (tag - 128), -32 to 127
};

// These limits must agree with the gaps between the tags: 32 - 16 leaves room for 16 counts, 96 -
// 48 for 48 text lengths. With a larger limit a count would spill into the next range and be read
// as another type.
constexpr size_t SHORT_COUNTS = 16;
constexpr size_t SHORT_TEXT = 48;
constexpr int64_t SMALL_INT_MIN = -32;
constexpr int64_t SMALL_INT_MAX = 127;
// Ten groups of seven bits cover 64 bits; nine would hold only 63.
constexpr size_t MAX_VARINT = 10;

// Folds the sign into the lowest bit, so that small negative numbers stay short too. v >> 63 is
// all ones for a negative v and flips the shifted bits: -33 gives 65, one byte as a varint, and
// 128 gives 256, two bytes. The left shift is done unsigned so that the sign bit simply drops out.
uint64_t zigzag(int64_t v) {
    return (static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63);
}

// Undoes zigzag: the low bit becomes a mask of 0 or -1. For 65 that is 32 ^ -1 = -33.
int64_t unzigzag(uint64_t v) {
    return static_cast<int64_t>(v >> 1) ^ -static_cast<int64_t>(v & 1);
}

// The decoder takes only UTF-8, but a text may hold any bytes: each stray byte is written as U+FFFD so
// that what we write always reads back.
std::string repaired_utf8(std::string_view s) {
    std::string out;
    // A stray byte grows from one byte to three, so the 8 spare bytes pay for four of them.
    out.reserve(s.size() + 8);
    for (size_t i = 0; i < s.size();) {
        size_t len = static_cast<unsigned char>(s[i]) < 0x80 ? 1 : utf8_sequence_length(s, i);
        if (len == 0) {
            out += "\xef\xbf\xbd";
            // Steps over a single byte, so that a valid sequence right behind a stray byte is
            // still kept whole.
            ++i;
        } else {
            out.append(s, i, len);
            i += len;
        }
    }
    return out;
}

bool needs_repair(const Variant& v) {
    return v.is_text() && !is_valid_utf8(v.as_text());
}

// Keys that differ only in stray bytes become one key once repaired: the first one is kept.
Dictionary with_repaired_keys(const Dictionary& d) {
    Dictionary out;
    for (const auto& [k, v] : d) {
        Variant key = needs_repair(k) ? Variant(repaired_utf8(k.as_text())) : k;
        // Setting only absent keys keeps a later twin from replacing the first one's value.
        // Written twice, the same key would make the decoder refuse the whole form.
        if (!out.has(key)) out.set(std::move(key), v);
    }
    return out;
}

}  // namespace

// ---- encoding ----

Binary_writer::Binary_writer(Byte_array& out) : out_(out) {
    // Bytes already in the buffer stay, and the form goes behind them. From here until finish()
    // the buffer's size counts room that is not written yet, and at_ and end_ point into its
    // storage, so nobody else may read or resize it.
    const size_t used = out_.size();
    out_.resize(std::max(out_.capacity(), used + 256));
    at_ = out_.data() + used;
    end_ = out_.data() + out_.size();
    put_byte(BINARY_FORM_VERSION);
}

// Cuts the buffer if the caller has not done so. The writer holds only a reference, so the buffer
// must outlive it.
Binary_writer::~Binary_writer() {
    finish();
}

// Lets go of the buffer: whoever owns it may reuse it at once, even while the writer still exists.
void Binary_writer::finish() {
    // A null at_ marks a finished writer. Without this test the destructor's second call would cut
    // a buffer that its owner may have refilled since.
    if (!at_) return;
    out_.resize(static_cast<size_t>(at_ - out_.data()));
    at_ = end_ = nullptr;
}

// The buffer is grown to its whole capacity at once and filled through a pointer; finish() cuts it.
void Binary_writer::grow(size_t n) {
    // After finish() at_ is null and the buffer's size is its true end, so a later write carries
    // on from there, without a second version byte.
    const size_t used = at_ ? static_cast<size_t>(at_ - out_.data()) : out_.size();
    // Doubling keeps regrowth rare, and used + n covers a single item larger than that. The
    // storage may move, so both pointers are worked out again from the offset.
    out_.resize(std::max({out_.capacity(), used + n, out_.size() * 2, size_t{256}}));
    at_ = out_.data() + used;
    end_ = out_.data() + out_.size();
}

// Makes sure that n bytes fit at at_ but does not advance it: the caller writes, then moves at_
// itself. The buffer may move here, so a pointer from an earlier call must not be used afterwards.
inline uint8_t* Binary_writer::room(size_t n) {
    if (static_cast<size_t>(end_ - at_) < n) [[unlikely]]
        grow(n);
    return at_;
}

inline void Binary_writer::put_byte(uint8_t b) {
    *room(1) = b;
    ++at_;
}

// Writes seven bits a byte, lowest first, with the top bit set on all but the last byte: 300
// becomes 0xAC 0x02. Room for the longest case is taken once, so the loop needs no bounds check.
inline void Binary_writer::put_varint(uint64_t v) {
    uint8_t* p = room(MAX_VARINT);
    while (v >= 0x80) {
        *p++ = static_cast<uint8_t>(v | 0x80);
        v >>= 7;
    }
    *p++ = static_cast<uint8_t>(v);
    at_ = p;
}

// Takes room for the tag and its reals in one step, 33 bytes for a rectangle. The bits are stored
// as they are, so negative zero keeps its sign.
inline void Binary_writer::put_tagged_reals(uint8_t tag, const double* values, size_t count) {
    uint8_t* p = room(1 + 8 * count);
    *p++ = tag;
    // Little-endian memory already has the stored order and is copied whole; other machines take
    // each value apart, lowest byte first.
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(p, values, 8 * count);
    } else {
        for (size_t i = 0; i < count; ++i) {
            const auto bits = std::bit_cast<uint64_t>(values[i]);
            for (size_t b = 0; b < 8; ++b)
                p[8 * i + b] = static_cast<uint8_t>(bits >> (8 * b));
        }
    }
    at_ = p + 8 * count;
}

inline void Binary_writer::put_bytes(const uint8_t* data, size_t size) {
    // Empty data may come with a null pointer, which memcpy must not be given even for zero bytes.
    if (size == 0) return;
    std::memcpy(room(size), data, size);
    at_ += size;
}

// An array of 3 becomes the single byte 19; an array of 16 becomes tag 9 followed by the varint
// 16.
inline void Binary_writer::put_head(uint8_t short_tag, uint8_t long_tag, size_t count) {
    if (count < SHORT_COUNTS) {
        put_byte(static_cast<uint8_t>(short_tag + count));
    } else {
        put_byte(long_tag);
        put_varint(count);
    }
}

void Binary_writer::integer(int64_t v) {
    if (v >= SMALL_INT_MIN && v <= SMALL_INT_MAX) {
        // Adding 128 turns -32 into 96 and 127 into 255, so the result fits the byte and stays
        // clear of the text tags.
        put_byte(static_cast<uint8_t>(v + 128));
    } else {
        put_byte(TAG_INT);
        put_varint(zigzag(v));
    }
}

// Most texts are short and plain ASCII: checked here without a call.
static bool is_ascii_or_valid_utf8(std::string_view s) {
    // ORs all bytes together: the result is below 0x80 only if none has its top bit set. A short
    // text with such a byte, and any text of 32 bytes or more, gets the full check. Writer and
    // reader share this test, so they agree on what is valid.
    if (s.size() < 32) {
        uint8_t any_high = 0;
        for (char c : s)
            any_high |= static_cast<uint8_t>(c);
        if (any_high < 0x80) return true;
    }
    return is_valid_utf8(s);
}

// The repaired copy passes the check in text(), so the two call each other only once. The copy is
// a temporary that lives until text() returns, long enough for the view into it.
void Binary_writer::repaired_text(std::string_view s) {
    text(repaired_utf8(s));
}

// The length counts bytes, not characters, and is taken after any repair. "ab" becomes tag 50 and
// two bytes; a text of 48 bytes becomes tag 5, length 48 and the bytes.
void Binary_writer::text(std::string_view s) {
    if (!is_ascii_or_valid_utf8(s)) [[unlikely]] {
        repaired_text(s);
        return;
    }
    if (s.size() < SHORT_TEXT) {
        put_byte(static_cast<uint8_t>(TAG_SHORT_TEXT + s.size()));
    } else {
        put_byte(TAG_TEXT);
        put_varint(s.size());
    }
    put_bytes(reinterpret_cast<const uint8_t*>(s.data()), s.size());
}

// Writes the head alone. Exactly count values must follow, or the reader takes whatever comes next
// for the missing items.
void Binary_writer::array_head(size_t count) {
    put_head(TAG_SHORT_ARRAY, TAG_ARRAY, count);
}

void Binary_writer::array(const Array& items) {
    array_head(items.size());
    for (const Variant& item : items)
        value(item);
}

void Binary_writer::dictionary(const Dictionary& d) {
    // Keys are repaired before the head is written because merged keys lower the count. The usual
    // case costs one scan and no copy, and the inner call finds nothing left to repair. Text
    // values need no such pass, since text() repairs them on the way out.
    if (std::any_of(d.begin(), d.end(), [](const auto& e) { return needs_repair(e.first); })) [[unlikely]] {
        dictionary(with_repaired_keys(d));
        return;
    }
    put_head(TAG_SHORT_DICTIONARY, TAG_DICTIONARY, d.size());
    for (const auto& [key, item] : d) {
        value(key);
        value(item);
    }
}

// Each branch writes one complete value that tells its own extent, which lets containers nest
// without end marks. The order of the reals must match the order in which read_value takes them
// back.
void Binary_writer::value(const Variant& v) {
    switch (v.type()) {
        case Variant::Type::NIL: put_byte(TAG_NIL); break;
        case Variant::Type::BOOL: put_byte(v.as_bool() ? TAG_TRUE : TAG_FALSE); break;
        case Variant::Type::INT: integer(v.as_int()); break;
        case Variant::Type::REAL: {
            const double x = v.as_real();
            put_tagged_reals(TAG_REAL, &x, 1);
            break;
        }
        case Variant::Type::TEXT: text(v.as_text()); break;
        case Variant::Type::VECTOR2: {
            const Vector2 p = v.as_vector2();
            const double xs[2] = {p.x, p.y};
            put_tagged_reals(TAG_VECTOR2, xs, 2);
            break;
        }
        case Variant::Type::RECT2: {
            const Rect2 r = v.as_rect2();
            const double xs[4] = {r.position.x, r.position.y, r.size.x, r.size.y};
            put_tagged_reals(TAG_RECT2, xs, 4);
            break;
        }
        case Variant::Type::COLOR: {
            const Color c = v.as_color();
            const double xs[4] = {c.r, c.g, c.b, c.a};
            put_tagged_reals(TAG_COLOR, xs, 4);
            break;
        }
        case Variant::Type::ARRAY: array(v.as_array()); break;
        case Variant::Type::DICTIONARY: dictionary(v.as_dictionary()); break;
        case Variant::Type::BYTE_ARRAY: {
            const Byte_array& b = v.as_byte_array();
            // Raw bytes are neither checked nor repaired, and they have no short form: an empty
            // byte array is tag 11 and length 0.
            put_byte(TAG_BYTE_ARRAY);
            put_varint(b.size());
            put_bytes(b.data(), b.size());
            break;
        }
    }
}

// Appends to out. The writer is destroyed when this returns, and only then does out have its real
// size.
void encode_binary_into(const Variant& value, Byte_array& out) {
    Binary_writer writer(out);
    writer.value(value);
}

Byte_array encode_binary(const Variant& value) {
    Byte_array out;
    out.reserve(256);
    // The writer lives and dies inside this call, so out is already cut to size when it is
    // returned.
    encode_binary_into(value, out);
    return out;
}

// ---- decoding ----

namespace {

// Tells which tags may not start a dictionary key. Byte arrays count as containers here although
// they nest nothing.
bool is_container_tag(uint8_t tag) {
    return tag == TAG_ARRAY || tag == TAG_DICTIONARY || tag == TAG_BYTE_ARRAY ||
           (tag >= TAG_SHORT_ARRAY && tag < TAG_SHORT_TEXT);
}

// Every value is built where it finally lives: `put` constructs it from its parts, in an array's
// storage, a dictionary's entry or the result, and hands it back for containers to be filled in place.
struct Binary_reader {
    // Kept only to turn p into an offset for messages. Reads move p and check left() or end first,
    // so p never passes end.
    const uint8_t* begin;
    const uint8_t* p;
    const uint8_t* end;
    size_t max_depth;
    size_t budget;  // memory the decoded value may still take
    std::string error;

    // Returns false so that callers can return its result directly. The offset is that of p at
    // this moment, so a caller steps p back first when the error belongs to an earlier byte.
    bool fail(const char* message) {
        error = std::string(message) + " at byte " + std::to_string(p - begin);
        return false;
    }
    size_t left() const { return static_cast<size_t>(end - p); }

    // The budget only shrinks, across the whole input. It is needed because few bytes can ask for
    // much memory: an array of 1000 nils takes 1003 bytes but needs storage for 1000 Variants.
    // Comparing before subtracting keeps the unsigned budget from wrapping.
    bool charge(size_t bytes) {
        if (bytes > budget) return fail("value too large");
        budget -= bytes;
        return true;
    }

    // Gathers seven bits a byte from the lowest up: 0xAC 0x02 gives 44 + (2 << 7) = 300. On
    // failure p returns to the start, so the message names the number's first byte.
    bool read_varint(uint64_t& v) {
        v = 0;
        const uint8_t* start = p;
        for (size_t shift = 0; shift < 64; shift += 7) {
            if (p == end) {
                p = start;
                return fail("truncated");
            }
            const uint8_t b = *p++;
            // The tenth byte holds the top bit only.
            if (shift == 63 && b > 1) {
                p = start;
                return fail("integer wider than 64 bits");
            }
            v |= uint64_t{b & 0x7fu} << shift;
            if (b < 0x80) return true;
        }
        p = start;
        return fail("integer wider than 64 bits");
    }

    bool read_reals(double* out, size_t count) {
        if (left() < 8 * count) return fail("truncated");
        if constexpr (std::endian::native == std::endian::little) {
            std::memcpy(out, p, 8 * count);
        } else {
            for (size_t i = 0; i < count; ++i) {
                uint64_t bits = 0;
                for (int b = 7; b >= 0; --b)
                    bits = (bits << 8) | p[8 * i + static_cast<size_t>(b)];
                out[i] = std::bit_cast<double>(bits);
            }
        }
        p += 8 * count;
        return true;
    }

    // A length of raw bytes that must already be there in full.
    bool read_length(size_t& n) {
        const uint8_t* at = p;
        uint64_t v = 0;
        if (!read_varint(v)) return false;
        // Compared at 64 bits, before narrowing, so that a huge length cannot shrink into a small
        // one where size_t is narrower.
        if (v > left()) {
            p = at;
            return fail("length larger than the data left");
        }
        n = static_cast<size_t>(v);
        return charge(n);
    }

    // Every element takes at least one byte, every pair two: a count is checked against that before
    // anything is reserved for it.
    bool check_count(uint64_t n, size_t min_bytes_each, size_t item_size, const uint8_t* at) {
        // Dividing the bytes left, rather than multiplying n, cannot overflow. With 10 bytes left
        // a dictionary may claim at most 5 pairs.
        if (n > left() / min_bytes_each) {
            p = at;
            return fail("count larger than the data left");
        }
        return charge(static_cast<size_t>(n) * item_size);
    }

    // A short form carries its count in the tag, as in 35 - 32 = 3, and reads nothing more. For a
    // long form the varint replaces the value set here.
    bool read_count(uint8_t tag, uint8_t short_tag, size_t min_bytes_each, size_t item_size, size_t& n) {
        const uint8_t* at = p;
        uint64_t v = static_cast<uint64_t>(tag - short_tag);
        if (tag < TAG_SHORT_ARRAY && !read_varint(v)) return false;
        if (!check_count(v, min_bytes_each, item_size, at)) return false;
        n = static_cast<size_t>(v);
        return true;
    }

    // The caller must have checked that n bytes are left. The view points into the input, and on
    // bad text p stays at its first byte for the message.
    bool read_text(size_t n, std::string_view& text) {
        text = std::string_view(reinterpret_cast<const char*>(p), n);
        if (!is_ascii_or_valid_utf8(text)) return fail("invalid UTF-8 in text");
        p += n;
        return true;
    }

    // On success put has been called once for this value. Scalars are put only after all their
    // parts were read and checked, but containers are put empty and filled afterwards, so a
    // failure can leave a partial value behind and the whole result must be dropped. depth is the
    // number of containers around this value.
    template <class Put>
    bool read_value(Put&& put, size_t depth) {
        if (left() < 1) return fail("truncated");
        const uint8_t tag = *p++;
        if (tag >= TAG_SMALL_INT) {
            put(int64_t{tag} - 128);
            return true;
        }
        if (tag >= TAG_SHORT_TEXT) {
            const size_t n = tag - TAG_SHORT_TEXT;
            if (n > left()) return fail("truncated");
            if (!charge(n)) return false;
            std::string_view text;
            if (!read_text(n, text)) return false;
            put(text);
            return true;
        }
        if (tag >= TAG_SHORT_DICTIONARY) return read_dictionary(put, tag, TAG_SHORT_DICTIONARY, depth);
        if (tag >= TAG_SHORT_ARRAY) return read_array(put, tag, TAG_SHORT_ARRAY, depth);
        switch (tag) {
            case TAG_NIL: put(nullptr); return true;
            case TAG_FALSE: put(false); return true;
            case TAG_TRUE: put(true); return true;
            case TAG_INT: {
                uint64_t v = 0;
                if (!read_varint(v)) return false;
                put(unzigzag(v));
                return true;
            }
            case TAG_REAL: {
                double v = 0;
                if (!read_reals(&v, 1)) return false;
                put(v);
                return true;
            }
            case TAG_TEXT: {
                size_t n = 0;
                std::string_view text;
                if (!read_length(n) || !read_text(n, text)) return false;
                put(text);
                return true;
            }
            case TAG_VECTOR2: {
                double v[2] = {};
                if (!read_reals(v, 2)) return false;
                put(Vector2{v[0], v[1]});
                return true;
            }
            case TAG_RECT2: {
                double v[4] = {};
                if (!read_reals(v, 4)) return false;
                put(Rect2{{v[0], v[1]}, {v[2], v[3]}});
                return true;
            }
            case TAG_COLOR: {
                double v[4] = {};
                if (!read_reals(v, 4)) return false;
                put(Color{v[0], v[1], v[2], v[3]});
                return true;
            }
            case TAG_BYTE_ARRAY: {
                size_t n = 0;
                if (!read_length(n)) return false;
                put(Byte_array(p, p + n));
                p += n;
                return true;
            }
            case TAG_ARRAY: return read_array(put, tag, TAG_ARRAY, depth);
            case TAG_DICTIONARY: return read_dictionary(put, tag, TAG_DICTIONARY, depth);
            default: break;
        }
        // Steps back onto the tag so that the message names it. The free tags 12 to 15 end up
        // here.
        --p;
        return fail("unknown tag");
    }

    template <class Put>
    bool read_array(Put&& put, uint8_t tag, uint8_t short_tag, size_t depth) {
        // With max_depth 2, an array inside an array passes at depths 0 and 1, and a third level
        // fails at 2. This also bounds the recursion.
        if (depth >= max_depth) return fail("nested too deep");
        size_t n = 0;
        if (!read_count(tag, short_tag, 1, sizeof(Variant), n)) return false;
        // put returns the Variant at its final place, and the items are then read straight into
        // the array it holds.
        return fill_array(*put(Array{}).array_ptr(), n, depth);
    }

    template <class Put>
    bool read_dictionary(Put&& put, uint8_t tag, uint8_t short_tag, size_t depth) {
        if (depth >= max_depth) return fail("nested too deep");
        size_t n = 0;
        if (!read_count(tag, short_tag, 2, sizeof(Dictionary::Entry), n)) return false;
        return fill_dictionary(*put(Dictionary{}).dictionary_ptr(), n, depth);
    }

    bool fill_array(Array& items, size_t n, size_t depth) {
        items.reserve(n);
        auto emplace = [&items](auto&&... parts) -> Variant& {
            return items.emplace_back(std::forward<decltype(parts)>(parts)...);
        };
        for (size_t i = 0; i < n; ++i) {
            if (!read_value(emplace, depth + 1)) return false;
        }
        return true;
    }

    bool fill_dictionary(Dictionary& dict, size_t n, size_t depth) {
        dict.reserve(n);
        // Holds a key until its value is put: put_item moves it out, and the next put_key replaces
        // it. It is local to the call, so a nested dictionary has its own.
        std::optional<Variant> key;
        auto put_key = [&key](auto&&... parts) -> Variant& {
            return key.emplace(std::forward<decltype(parts)>(parts)...);
        };
        // Runs before a container value is filled. Reading the nested items does not touch this
        // dictionary, so the returned reference stays good meanwhile.
        auto put_item = [&dict, &key](auto&&... parts) -> Variant& {
            return dict.append_new(std::move(*key), std::forward<decltype(parts)>(parts)...);
        };
        for (size_t i = 0; i < n; ++i) {
            const uint8_t* key_at = p;
            // Looks at the next tag without taking it, so a container key is refused before any of
            // it is built. With no bytes left the test is skipped and read_value reports the
            // truncation.
            if (left() >= 1 && is_container_tag(*p)) return fail("dictionary key must be a scalar");
            if (!read_value(put_key, depth + 1)) return false;
            // Checked before the value is read, so append_new is only given keys that are new to
            // this dictionary.
            if (dict.has(*key)) {
                p = key_at;
                return fail("duplicate dictionary key");
            }
            if (!read_value(put_item, depth + 1)) return false;
        }
        return true;
    }
};

}  // namespace

Result<Variant> decode_binary(const uint8_t* data, size_t size, const Decode_limits& limits) {
    if (size > limits.max_size) return {Error::ERR_INVALID_DATA, "input larger than the size limit"};
    // Must come before data[0] is read, as empty input has no first byte.
    if (size == 0) return {Error::ERR_INVALID_DATA, "no data"};
    if (data[0] != BINARY_FORM_VERSION) {
        return {Error::ERR_INVALID_DATA, "unknown binary form version " + std::to_string(data[0])};
    }
    // Reading starts behind the version byte, but offsets count it, so the first tag is byte 1.
    // The one max_size bounds both the input and the memory charged for the result.
    Binary_reader reader{data, data + 1, data + size, limits.max_depth, limits.max_size, {}};
    std::optional<Variant> value;
    auto put = [&value](auto&&... parts) -> Variant& {
        return value.emplace(std::forward<decltype(parts)>(parts)...);
    };
    if (!reader.read_value(put, 0)) return {Error::ERR_INVALID_DATA, reader.error};
    if (reader.p != reader.end) {
        reader.fail("trailing bytes");
        return {Error::ERR_INVALID_DATA, reader.error};
    }
    // read_value returned true, so put has run and the optional is filled.
    return std::move(*value);
}

Result<Variant> decode_binary(const Byte_array& bytes, const Decode_limits& limits) {
    return decode_binary(bytes.data(), bytes.size(), limits);
}
