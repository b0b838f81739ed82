// Binary form of a Variant: one tag byte then a little-endian payload.
// This is a file and wire format: tag numbers and layouts must never change.
#include <algorithm>
#include <bit>
#include <cstring>

#include "engine/core/variant.h"

enum class Binary_tag : uint8_t {
    NIL = 0,
    BOOL = 1,         // 1 byte, 0 or 1
    INT32 = 2,        // int that fits in 32 bits
    INT64 = 3,        // any other int
    REAL = 4,         // IEEE double
    TEXT = 5,         // u32 length + UTF-8 bytes
    VECTOR2 = 6,      // 2 doubles
    RECT2 = 7,        // 4 doubles: position x, y, size x, y
    COLOR = 8,        // 4 doubles: r, g, b, a
    ARRAY = 9,        // u32 count + values
    DICTIONARY = 10,  // u32 count + key, value pairs
    BYTE_ARRAY = 11,  // u32 length + bytes
};

// ---- encoding ----

static void put_tag(Byte_array& out, Binary_tag tag) {
    out.push_back(static_cast<uint8_t>(tag));
}

static void put_u32(Byte_array& out, uint32_t v) {
    uint8_t b[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
                    static_cast<uint8_t>(v >> 24)};
    out.insert(out.end(), b, b + 4);
}

static void put_u64(Byte_array& out, uint64_t v) {
    uint8_t b[8];
    for (int i = 0; i < 8; ++i)
        b[i] = static_cast<uint8_t>(v >> (8 * i));
    out.insert(out.end(), b, b + 8);
}

static void put_reals(Byte_array& out, std::initializer_list<double> values) {
    for (double v : values)
        put_u64(out, std::bit_cast<uint64_t>(v));
}

static void put_count(Byte_array& out, size_t n) {
    // Nothing comes near 4 GiB in one value; clamp rather than let the count wrap.
    put_u32(out, n > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(n));
}

// The decoder takes only UTF-8, but a text may hold any bytes: each stray byte is written as U+FFFD so
// that what we write always reads back.
static bool needs_repair(const Variant& v) {
    return v.is_text() && !is_valid_utf8(v.as_text());
}

static std::string repaired_utf8(std::string_view s) {
    std::string out;
    out.reserve(s.size() + 8);
    for (size_t i = 0; i < s.size();) {
        size_t len = static_cast<unsigned char>(s[i]) < 0x80 ? 1 : utf8_sequence_length(s, i);
        if (len == 0) {
            out += "\xef\xbf\xbd";
            ++i;
        } else {
            out.append(s, i, len);
            i += len;
        }
    }
    return out;
}

// Keys that differ only in stray bytes become one key once repaired: the first one is kept.
static Dictionary with_repaired_keys(const Dictionary& d) {
    Dictionary out;
    for (const auto& [k, v] : d) {
        Variant key = needs_repair(k) ? Variant(repaired_utf8(k.as_text())) : k;
        if (!out.has(key)) out.set(std::move(key), v);
    }
    return out;
}

void encode_binary_into(const Variant& value, Byte_array& out) {
    switch (value.type()) {
        case Variant::Type::NIL: put_tag(out, Binary_tag::NIL); break;
        case Variant::Type::BOOL:
            put_tag(out, Binary_tag::BOOL);
            out.push_back(value.as_bool() ? 1 : 0);
            break;
        case Variant::Type::INT: {
            int64_t v = value.as_int();
            if (v >= INT32_MIN && v <= INT32_MAX) {
                put_tag(out, Binary_tag::INT32);
                put_u32(out, static_cast<uint32_t>(static_cast<int32_t>(v)));
            } else {
                put_tag(out, Binary_tag::INT64);
                put_u64(out, static_cast<uint64_t>(v));
            }
            break;
        }
        case Variant::Type::REAL:
            put_tag(out, Binary_tag::REAL);
            put_reals(out, {value.as_real()});
            break;
        case Variant::Type::TEXT: {
            if (needs_repair(value)) {
                encode_binary_into(Variant(repaired_utf8(value.as_text())), out);
                break;
            }
            const std::string& s = value.as_text();
            put_tag(out, Binary_tag::TEXT);
            put_count(out, s.size());
            out.insert(out.end(), s.begin(), s.begin() + std::min<size_t>(s.size(), UINT32_MAX));
            break;
        }
        case Variant::Type::VECTOR2: {
            Vector2 v = value.as_vector2();
            put_tag(out, Binary_tag::VECTOR2);
            put_reals(out, {v.x, v.y});
            break;
        }
        case Variant::Type::RECT2: {
            Rect2 r = value.as_rect2();
            put_tag(out, Binary_tag::RECT2);
            put_reals(out, {r.position.x, r.position.y, r.size.x, r.size.y});
            break;
        }
        case Variant::Type::COLOR: {
            Color c = value.as_color();
            put_tag(out, Binary_tag::COLOR);
            put_reals(out, {c.r, c.g, c.b, c.a});
            break;
        }
        case Variant::Type::ARRAY: {
            const Array& a = value.as_array();
            size_t n = std::min<size_t>(a.size(), UINT32_MAX);
            put_tag(out, Binary_tag::ARRAY);
            put_count(out, n);
            for (size_t i = 0; i < n; ++i)
                encode_binary_into(a[i], out);
            break;
        }
        case Variant::Type::DICTIONARY: {
            const Dictionary& d = value.as_dictionary();
            if (std::any_of(d.begin(), d.end(), [](const auto& e) { return needs_repair(e.first); })) {
                encode_binary_into(Variant(with_repaired_keys(d)), out);
                break;
            }
            put_tag(out, Binary_tag::DICTIONARY);
            put_count(out, d.size());
            size_t left = UINT32_MAX;
            for (const auto& [k, v] : d) {
                if (left-- == 0) break;
                encode_binary_into(k, out);
                encode_binary_into(v, out);
            }
            break;
        }
        case Variant::Type::BYTE_ARRAY: {
            const Byte_array& b = value.as_byte_array();
            put_tag(out, Binary_tag::BYTE_ARRAY);
            put_count(out, b.size());
            out.insert(out.end(), b.begin(), b.begin() + std::min<size_t>(b.size(), UINT32_MAX));
            break;
        }
    }
}

Byte_array encode_binary(const Variant& value) {
    Byte_array out;
    out.reserve(64);
    encode_binary_into(value, out);
    return out;
}

// ---- decoding ----

struct Binary_reader {
    const uint8_t* begin;
    const uint8_t* p;
    const uint8_t* end;
    size_t max_depth;
    size_t budget;  // memory the decoded value may still take
    std::string error;

    bool fail(const char* message) {
        error = std::string(message) + " at byte " + std::to_string(p - begin);
        return false;
    }
    size_t left() const { return static_cast<size_t>(end - p); }

    bool charge(size_t bytes) {
        if (bytes > budget) return fail("value too large");
        budget -= bytes;
        return true;
    }

    bool read_u32(uint32_t& v) {
        if (left() < 4) return fail("truncated");
        v = uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
        p += 4;
        return true;
    }

    bool read_u64(uint64_t& v) {
        if (left() < 8) return fail("truncated");
        v = 0;
        for (int i = 7; i >= 0; --i)
            v = (v << 8) | p[i];
        p += 8;
        return true;
    }

    bool read_reals(double* out, size_t count) {
        if (left() < 8 * count) return fail("truncated");
        for (size_t i = 0; i < count; ++i) {
            uint64_t bits = 0;
            read_u64(bits);
            out[i] = std::bit_cast<double>(bits);
        }
        return true;
    }

    // A length of raw bytes that must already be there in full.
    bool read_length(uint32_t& n) {
        if (!read_u32(n)) return false;
        if (n > left()) {
            p -= 4;
            return fail("length larger than the data left");
        }
        return charge(n);
    }

    bool read_value(Variant& out, size_t depth) {
        if (left() < 1) return fail("truncated");
        uint8_t tag = *p++;
        switch (static_cast<Binary_tag>(tag)) {
            case Binary_tag::NIL: out = Variant(); return true;
            case Binary_tag::BOOL:
                if (left() < 1) return fail("truncated");
                if (*p > 1) return fail("bad bool");
                out = *p++ == 1;
                return true;
            case Binary_tag::INT32: {
                uint32_t v = 0;
                if (!read_u32(v)) return false;
                out = int64_t{static_cast<int32_t>(v)};
                return true;
            }
            case Binary_tag::INT64: {
                uint64_t v = 0;
                if (!read_u64(v)) return false;
                out = static_cast<int64_t>(v);
                return true;
            }
            case Binary_tag::REAL: {
                double v = 0;
                if (!read_reals(&v, 1)) return false;
                out = v;
                return true;
            }
            case Binary_tag::TEXT: {
                uint32_t n = 0;
                if (!read_length(n)) return false;
                std::string_view text(reinterpret_cast<const char*>(p), n);
                if (!is_valid_utf8(text)) return fail("invalid UTF-8 in text");
                out = text;
                p += n;
                return true;
            }
            case Binary_tag::VECTOR2: {
                double v[2] = {};
                if (!read_reals(v, 2)) return false;
                out = Vector2{v[0], v[1]};
                return true;
            }
            case Binary_tag::RECT2: {
                double v[4] = {};
                if (!read_reals(v, 4)) return false;
                out = Rect2{{v[0], v[1]}, {v[2], v[3]}};
                return true;
            }
            case Binary_tag::COLOR: {
                double v[4] = {};
                if (!read_reals(v, 4)) return false;
                out = Color{v[0], v[1], v[2], v[3]};
                return true;
            }
            case Binary_tag::BYTE_ARRAY: {
                uint32_t n = 0;
                if (!read_length(n)) return false;
                out = Byte_array(p, p + n);
                p += n;
                return true;
            }
            case Binary_tag::ARRAY: return read_array(out, depth);
            case Binary_tag::DICTIONARY: return read_dictionary(out, depth);
        }
        --p;
        return fail("unknown tag");
    }

    // Every element takes at least one byte, every pair two: a count is checked against that before
    // anything is reserved for it.
    bool read_count(uint32_t& n, size_t min_bytes_each, size_t item_size, size_t depth) {
        if (depth >= max_depth) return fail("nested too deep");
        if (!read_u32(n)) return false;
        if (n > left() / min_bytes_each) {
            p -= 4;
            return fail("count larger than the data left");
        }
        return charge(size_t{n} * item_size);
    }

    bool read_array(Variant& out, size_t depth) {
        uint32_t n = 0;
        if (!read_count(n, 1, sizeof(Variant), depth)) return false;
        Array items;
        items.reserve(n);
        for (uint32_t i = 0; i < n; ++i) {
            items.emplace_back();
            if (!read_value(items.back(), depth + 1)) return false;
        }
        out = std::move(items);
        return true;
    }

    bool read_dictionary(Variant& out, size_t depth) {
        uint32_t n = 0;
        if (!read_count(n, 2, sizeof(Dictionary::Entry), depth)) return false;
        Dictionary dict;
        for (uint32_t i = 0; i < n; ++i) {
            const uint8_t* key_at = p;
            Variant key, value;
            if (left() >= 1) {
                auto tag = static_cast<Binary_tag>(*p);
                if (tag == Binary_tag::ARRAY || tag == Binary_tag::DICTIONARY ||
                    tag == Binary_tag::BYTE_ARRAY)
                    return fail("dictionary key must be a scalar");
            }
            if (!read_value(key, depth + 1)) return false;
            if (dict.has(key)) {
                p = key_at;
                return fail("duplicate dictionary key");
            }
            if (!read_value(value, depth + 1)) return false;
            dict.set(std::move(key), std::move(value));
        }
        out = std::move(dict);
        return true;
    }
};

Result<Variant> decode_binary(const uint8_t* data, size_t size, const Decode_limits& limits) {
    if (size > limits.max_size) return {Error::ERR_INVALID_DATA, "input larger than the size limit"};
    if (size == 0) return {Error::ERR_INVALID_DATA, "no data"};
    Binary_reader reader{data, data, data + size, limits.max_depth, limits.max_size, {}};
    Variant value;
    if (!reader.read_value(value, 0)) return {Error::ERR_INVALID_DATA, reader.error};
    if (reader.p != reader.end) {
        reader.fail("trailing bytes");
        return {Error::ERR_INVALID_DATA, reader.error};
    }
    return value;
}

Result<Variant> decode_binary(const Byte_array& bytes, const Decode_limits& limits) {
    return decode_binary(bytes.data(), bytes.size(), limits);
}
