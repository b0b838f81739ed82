#pragma once

#include <bit>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/variant.h"

// Stricter than ==: same types all the way down and reals with the same bits (any NaN matches any NaN
// unless `nan_bits` is set), so a round trip that turns -0.0 into 0.0 or 1.0 into 1 is caught.
inline bool identical(const Variant& a, const Variant& b, bool nan_bits = false) {
    auto same = [&](double x, double y) {
        if (!nan_bits && std::isnan(x) && std::isnan(y)) return true;
        return std::bit_cast<uint64_t>(x) == std::bit_cast<uint64_t>(y);
    };
    if (a.type() != b.type()) return false;
    switch (a.type()) {
        case Variant::Type::REAL: return same(a.as_real(), b.as_real());
        case Variant::Type::VECTOR2: {
            Vector2 p = a.as_vector2(), q = b.as_vector2();
            return same(p.x, q.x) && same(p.y, q.y);
        }
        case Variant::Type::RECT2: {
            Rect2 p = a.as_rect2(), q = b.as_rect2();
            return same(p.position.x, q.position.x) && same(p.position.y, q.position.y) &&
                   same(p.size.x, q.size.x) && same(p.size.y, q.size.y);
        }
        case Variant::Type::COLOR: {
            Color p = a.as_color(), q = b.as_color();
            return same(p.r, q.r) && same(p.g, q.g) && same(p.b, q.b) && same(p.a, q.a);
        }
        case Variant::Type::ARRAY: {
            const Array &p = a.as_array(), &q = b.as_array();
            if (p.size() != q.size()) return false;
            for (size_t i = 0; i < p.size(); ++i) {
                if (!identical(p[i], q[i], nan_bits)) return false;
            }
            return true;
        }
        case Variant::Type::DICTIONARY: {
            // Order matters here too: both forms keep insertion order.
            const Dictionary &p = a.as_dictionary(), &q = b.as_dictionary();
            if (p.size() != q.size()) return false;
            auto it = q.begin();
            for (const auto& [key, value] : p) {
                if (!identical(key, it->first, nan_bits) || !identical(value, it->second, nan_bits))
                    return false;
                ++it;
            }
            return true;
        }
        default: return a == b;
    }
}

// A value touching every type, nested, as a save file or a network message might hold.
inline Variant sample_value() {
    Dictionary inner{{"name", "Zoë \"the\" \\ fast\n"}, {1, -0.0}, {1.0, Vector2{1.5, -2.25}}, {"ok", true}};
    Array list{1,
               2.5,
               -3,
               int64_t{1} << 40,
               Variant(),
               false,
               Rect2{{0, 1}, {2, 3}},
               Color{1, 0.5, 0, 0.25},
               Byte_array{0, 1, 2, 255},
               Array{Array{}, Dictionary{}},
               std::numeric_limits<double>::infinity()};
    return Dictionary{{"list", list}, {"inner", inner}, {"empty", ""}, {Vector2{0, 0}, "vector key"}};
}

// Int keys whose Variant::hash() values share their low 20 bits, so that an index that takes its slots
// from those bits puts them all in one run: built by inverting the hash's final mixer.
inline std::vector<int64_t> keys_with_one_hash_slot(size_t count) {
    auto inverse = [](uint64_t m) {
        uint64_t y = m;
        for (int i = 0; i < 6; ++i)
            y *= 2 - m * y;
        return y;
    };
    auto mix = [](uint64_t x) {
        x ^= x >> 30;
        x *= 0xbf58476d1ce4e5b9ULL;
        x ^= x >> 27;
        x *= 0x94d049bb133111ebULL;
        return x ^ (x >> 31);
    };
    auto unmix = [&](uint64_t x) {
        x ^= (x >> 31) ^ (x >> 62);
        x *= inverse(0x94d049bb133111ebULL);
        x ^= (x >> 27) ^ (x >> 54);
        x *= inverse(0xbf58476d1ce4e5b9ULL);
        return x ^ (x >> 30) ^ (x >> 60);
    };
    const uint64_t seed = mix(static_cast<uint64_t>(Variant::Type::INT) + 1);
    std::vector<int64_t> keys;
    for (uint64_t k = 1; k <= count; ++k) {
        const uint64_t mixed_input = unmix(k << 20);
        keys.push_back(static_cast<int64_t>((mixed_input ^ seed) - 0x9e3779b97f4a7c15ULL - (seed << 6)));
    }
    return keys;
}
