#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/error.h"

struct Vector2 {
    double x = 0, y = 0;

    Vector2 operator+(const Vector2& o) const { return {x + o.x, y + o.y}; }
    Vector2 operator-(const Vector2& o) const { return {x - o.x, y - o.y}; }
    Vector2 operator*(const Vector2& o) const { return {x * o.x, y * o.y}; }
    Vector2 operator/(const Vector2& o) const { return {x / o.x, y / o.y}; }
    Vector2 operator*(double s) const { return {x * s, y * s}; }
    Vector2 operator/(double s) const { return {x / s, y / s}; }
    Vector2 operator-() const { return {-x, -y}; }
    Vector2& operator+=(const Vector2& o) { return *this = *this + o; }
    Vector2& operator-=(const Vector2& o) { return *this = *this - o; }
    Vector2& operator*=(const Vector2& o) { return *this = *this * o; }
    Vector2& operator/=(const Vector2& o) { return *this = *this / o; }
    Vector2& operator*=(double s) { return *this = *this * s; }
    Vector2& operator/=(double s) { return *this = *this / s; }
    bool operator==(const Vector2& o) const { return x == o.x && y == o.y; }

    double length_squared() const { return x * x + y * y; }
    double length() const { return std::sqrt(length_squared()); }
    double dot(const Vector2& o) const { return x * o.x + y * o.y; }
    // A zero vector stays zero rather than turning into NaNs.
    Vector2 normalized() const {
        const double len = length();
        if (len == 0) return {};
        if (std::isinf(len) && std::isfinite(x) && std::isfinite(y)) {
            // Its square overflowed: scaled down first, it still has a direction.
            const Vector2 scaled = *this / std::fmax(std::fabs(x), std::fabs(y));
            return scaled / scaled.length();
        }
        return {x / len, y / len};
    }
};

inline Vector2 operator*(double s, const Vector2& v) {
    return v * s;
}

struct Rect2 {
    Vector2 position, size;

    bool operator==(const Rect2& o) const { return position == o.position && size == o.size; }
    // Left and top edges are inside, right and bottom edges are not.
    bool has_point(const Vector2& p) const {
        return p.x >= position.x && p.y >= position.y && p.x < position.x + size.x &&
               p.y < position.y + size.y;
    }
};

struct Color {
    double r = 0, g = 0, b = 0, a = 1;

    bool operator==(const Color& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    // h is in turns: 0 red, 1/3 green, 2/3 blue; any value wraps into [0, 1).
    static Color from_hsv(double h, double s, double v, double a = 1);
    // Each of r, g, b moves `amount` of the way to 1; alpha is kept.
    Color lightened(double amount) const;
    // Each of r, g, b is multiplied by (1 - amount); alpha is kept.
    Color darkened(double amount) const;
};

class Variant;
using Array = std::vector<Variant>;
using Byte_array = std::vector<uint8_t>;

// Insertion-ordered map with scalar keys (null, bool, int, real, text, Vector2, Rect2, Color).
// Int 1 and real 1.0 are different keys. Non-scalar keys are never stored: set() refuses them and
// operator[] hands back a detached null. Equality ignores order.
class Dictionary {
  public:
    using Entry = std::pair<Variant, Variant>;
    using const_iterator = std::vector<Entry>::const_iterator;

    Dictionary();
    Dictionary(std::initializer_list<Entry> entries);  // a repeated key keeps its first position, last value
    Dictionary(const Dictionary& other);
    Dictionary(Dictionary&& other) noexcept;
    Dictionary& operator=(const Dictionary& other);
    Dictionary& operator=(Dictionary&& other) noexcept;
    ~Dictionary();

    size_t size() const;
    bool empty() const;
    bool has(const Variant& key) const;
    const Variant* find(const Variant& key) const;
    Variant* find(const Variant& key);
    Variant get(const Variant& key) const;  // null when missing
    Variant get(const Variant& key, Variant fallback) const;
    // An existing key keeps its position. Returns false (and stores nothing) for a non-scalar key.
    bool set(Variant key, Variant value);
    // Inserts null when missing.
    Variant& operator[](const Variant& key);
    bool erase(const Variant& key);
    void clear();
    Array keys() const;
    Array values() const;

    // Insertion order. Values are edited through find() or operator[], so keys stay consistent.
    const_iterator begin() const;
    const_iterator end() const;

    bool operator==(const Dictionary& other) const;
    size_t hash() const;

    void reserve(size_t count);
    // For decoders that have already checked that the key is a scalar not yet present: the value is
    // built in its place from `args`.
    template <class... Args>
    Variant& append_new(Variant key, Args&&... args);
    // The most index slots a lookup of a present key walks through; 0 while there is no index.
    size_t longest_probe() const;

  private:
    struct Index;  // hash slots, only built once a dictionary is large enough for them to pay off

    ptrdiff_t position_of(const Variant& key) const;
    void rebuild_index();
    void place_in_index(size_t pos);
    void index_appended();

    std::vector<Entry> entries_;
    std::unique_ptr<Index> index_;
};

template <class T>
concept Variant_other_integer = std::is_integral_v<T> && !std::is_same_v<T, bool> &&
                                !std::is_same_v<T, int> && !std::is_same_v<T, int64_t>;
template <class T>
concept Variant_non_text_pointee = !std::is_same_v<std::remove_cv_t<T>, char>;

class Variant {
  public:
    // The numbering is also the order of the alternatives held inside; never reorder.
    enum class Type : uint8_t {
        NIL,
        BOOL,
        INT,
        REAL,
        TEXT,
        VECTOR2,
        RECT2,
        COLOR,
        ARRAY,
        DICTIONARY,
        BYTE_ARRAY
    };

    Variant() = default;
    // Out of line: g++ 12 otherwise sees through the inner std::variant when a null is copied and warns
    // (-Wmaybe-uninitialized) in every file that copies one.
    Variant(const Variant& other);
    Variant(Variant&& other) noexcept;
    Variant& operator=(const Variant& other);
    Variant& operator=(Variant&& other) noexcept;
    ~Variant();

    Variant(std::nullptr_t) {}
    Variant(bool v) : data_(std::in_place_index<1>, v) {}
    Variant(int v) : data_(std::in_place_index<2>, int64_t{v}) {}
    Variant(int64_t v) : data_(std::in_place_index<2>, v) {}
    // Other integer types (unsigned, long long, size_t...) become INT; values above INT64_MAX wrap.
    template <Variant_other_integer T>
    Variant(T v) : data_(std::in_place_index<2>, static_cast<int64_t>(v)) {}
    Variant(double v) : data_(std::in_place_index<3>, v) {}
    Variant(const char* v) : data_(std::in_place_index<4>, v ? v : "") {}
    Variant(std::string v) : data_(std::in_place_index<4>, std::move(v)) {}
    Variant(std::string_view v) : data_(std::in_place_index<4>, v) {}
    Variant(Vector2 v) : data_(std::in_place_index<5>, v) {}
    Variant(Rect2 v) : data_(std::in_place_index<6>, v) {}
    Variant(Color v) : data_(std::in_place_index<7>, v) {}
    Variant(Array v);
    Variant(Dictionary v);
    Variant(Byte_array v);
    // Keeps pointers from silently turning into bools.
    template <Variant_non_text_pointee T>
    Variant(T*) = delete;

    Type type() const { return static_cast<Type>(data_.index()); }
    static const char* type_name(Type type);

    bool is_null() const { return type() == Type::NIL; }
    bool is_bool() const { return type() == Type::BOOL; }
    bool is_int() const { return type() == Type::INT; }
    bool is_real() const { return type() == Type::REAL; }
    bool is_number() const { return is_int() || is_real(); }
    bool is_text() const { return type() == Type::TEXT; }
    bool is_vector2() const { return type() == Type::VECTOR2; }
    bool is_rect2() const { return type() == Type::RECT2; }
    bool is_color() const { return type() == Type::COLOR; }
    bool is_array() const { return type() == Type::ARRAY; }
    bool is_dictionary() const { return type() == Type::DICTIONARY; }
    bool is_byte_array() const { return type() == Type::BYTE_ARRAY; }
    // The kinds a Dictionary accepts as keys: everything but arrays, dictionaries and byte arrays.
    bool is_scalar() const { return type() <= Type::COLOR; }

    // Reads of the wrong type give the fallback (or an empty value).
    bool as_bool(bool fallback = false) const;
    int64_t as_int(int64_t fallback = 0) const;  // a real is not converted
    double as_real(double fallback = 0) const;   // an int is converted
    const std::string& as_text() const;
    Vector2 as_vector2() const;
    Rect2 as_rect2() const;
    Color as_color() const;
    const Array& as_array() const;
    const Dictionary& as_dictionary() const;
    const Byte_array& as_byte_array() const;

    // For in-place edits; nullptr when the type differs.
    Array* array_ptr();
    Dictionary* dictionary_ptr();
    Byte_array* byte_array_ptr();
    const Array* array_ptr() const;
    const Dictionary* dictionary_ptr() const;
    const Byte_array* byte_array_ptr() const;

    // False for null, false, 0, 0.0, empty text and containers, and any value equal to its type's
    // default (Vector2(0, 0), Rect2 of zeros, Color(0, 0, 0, 1)); true otherwise (NaN is true).
    bool truthy() const;

    // Deep. Different types are never equal (int 1 != real 1.0). Reals, also inside vectors, rects and
    // colours, compare by value except that NaN equals NaN, so every value equals itself and can be a key;
    // 0.0 equals -0.0.
    bool operator==(const Variant& other) const;
    size_t hash() const;

    // For logs: texts are bare at the top level and quoted inside containers; reals always show as reals.
    std::string to_text() const;
    // Exact, single-line round-trip form: to_storage_text then parse_storage_text gives back an equal value
    // of the same types, bit-exact reals (NaN comes back as a quiet NaN).
    std::string to_storage_text() const;
    // Strict: anything but one complete value (surrounding whitespace allowed) is an error.
    static Result<Variant> parse_storage_text(std::string_view text);

    static constexpr size_t storage_text_max_depth = 64;

  private:
    using Storage = std::variant<std::monostate, bool, int64_t, double, std::string, Vector2, Rect2, Color,
                                 Array, Dictionary, Byte_array>;
    Storage data_;
};

template <>
struct std::hash<Variant> {
    size_t operator()(const Variant& v) const { return v.hash(); }
};

// Binary form: a version byte, then the value with its types. It travels between machines and is kept in
// save files inside compressed values: a change of layout takes a new version number.
inline constexpr uint8_t BINARY_FORM_VERSION = 1;

// Writes one whole binary form, appended to `out`, piece by piece: a caller can lay out an array from
// parts without building it as a Variant first. `out` holds the finished form after finish() or once
// the writer is gone, and the writer no longer touches it then; a kept buffer is reused without
// reallocating.
class Binary_writer {
  public:
    explicit Binary_writer(Byte_array& out);
    ~Binary_writer();
    Binary_writer(const Binary_writer&) = delete;
    Binary_writer& operator=(const Binary_writer&) = delete;

    void value(const Variant& v);
    void array(const Array& items);
    // The next `count` values written are the array's elements.
    void array_head(size_t count);
    void integer(int64_t v);
    void text(std::string_view s);  // bytes that are not UTF-8 are written as U+FFFD
    void finish();

  private:
    void dictionary(const Dictionary& d);
    [[gnu::noinline]] void repaired_text(std::string_view s);
    uint8_t* room(size_t n);
    void grow(size_t n);
    void put_byte(uint8_t b);
    void put_varint(uint64_t v);
    void put_tagged_reals(uint8_t tag, const double* values, size_t count);
    void put_bytes(const uint8_t* data, size_t size);
    void put_head(uint8_t short_tag, uint8_t long_tag, size_t count);

    Byte_array& out_;
    // Within out_, whose size runs ahead to its capacity while writing: the next byte and the end.
    uint8_t* at_ = nullptr;
    uint8_t* end_ = nullptr;
};

Byte_array encode_binary(const Variant& value);
void encode_binary_into(const Variant& value, Byte_array& out);  // appends a whole form

struct Decode_limits {
    // Nested arrays/dictionaries; 0 allows only non-containers. Decoding recurses once per level.
    size_t max_depth = 64;
    size_t max_size = 64 * 1024 * 1024;  // bytes of input, and a bound on the memory the decoded value takes
};
Result<Variant> decode_binary(const uint8_t* data, size_t size, const Decode_limits& limits = {});
Result<Variant> decode_binary(const Byte_array& bytes, const Decode_limits& limits = {});

// Well-formed UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
bool is_valid_utf8(std::string_view text);
// Length of the well-formed UTF-8 sequence starting at `pos`, 0 if there is none.
size_t utf8_sequence_length(std::string_view text, size_t pos);

// ---- inline definitions that need Variant complete ----

inline Variant::Variant(Array v) : data_(std::in_place_index<8>, std::move(v)) {}
inline Variant::Variant(Dictionary v) : data_(std::in_place_index<9>, std::move(v)) {}
inline Variant::Variant(Byte_array v) : data_(std::in_place_index<10>, std::move(v)) {}

inline size_t Dictionary::size() const {
    return entries_.size();
}
inline bool Dictionary::empty() const {
    return entries_.empty();
}
template <class... Args>
Variant& Dictionary::append_new(Variant key, Args&&... args) {
    Entry& entry = entries_.emplace_back(std::piecewise_construct, std::forward_as_tuple(std::move(key)),
                                         std::forward_as_tuple(std::forward<Args>(args)...));
    index_appended();
    return entry.second;
}
inline Dictionary::const_iterator Dictionary::begin() const {
    return entries_.begin();
}
inline Dictionary::const_iterator Dictionary::end() const {
    return entries_.end();
}

inline bool Variant::as_bool(bool fallback) const {
    const bool* p = std::get_if<1>(&data_);
    return p ? *p : fallback;
}
inline int64_t Variant::as_int(int64_t fallback) const {
    const int64_t* p = std::get_if<2>(&data_);
    return p ? *p : fallback;
}
inline double Variant::as_real(double fallback) const {
    if (const double* p = std::get_if<3>(&data_)) return *p;
    if (const int64_t* p = std::get_if<2>(&data_)) return static_cast<double>(*p);
    return fallback;
}
inline Vector2 Variant::as_vector2() const {
    const Vector2* p = std::get_if<5>(&data_);
    return p ? *p : Vector2{};
}
inline Rect2 Variant::as_rect2() const {
    const Rect2* p = std::get_if<6>(&data_);
    return p ? *p : Rect2{};
}
inline Color Variant::as_color() const {
    const Color* p = std::get_if<7>(&data_);
    return p ? *p : Color{};
}
inline Array* Variant::array_ptr() {
    return std::get_if<8>(&data_);
}
inline Dictionary* Variant::dictionary_ptr() {
    return std::get_if<9>(&data_);
}
inline Byte_array* Variant::byte_array_ptr() {
    return std::get_if<10>(&data_);
}
inline const Array* Variant::array_ptr() const {
    return std::get_if<8>(&data_);
}
inline const Dictionary* Variant::dictionary_ptr() const {
    return std::get_if<9>(&data_);
}
inline const Byte_array* Variant::byte_array_ptr() const {
    return std::get_if<10>(&data_);
}
