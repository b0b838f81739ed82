#include "engine/core/variant.h"

#include <algorithm>
#include <bit>

static uint64_t mix(uint64_t x) {
    x ^= x >> 30;
    x *= 0xbf58476d1ce4e5b9ULL;
    x ^= x >> 27;
    x *= 0x94d049bb133111ebULL;
    x ^= x >> 31;
    return x;
}

static uint64_t combine(uint64_t seed, uint64_t value) {
    return mix(seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6)));
}

// NaN equals NaN so that a value always equals itself (and can be found again as a key).
static bool same_real(double a, double b) {
    return a == b || (std::isnan(a) && std::isnan(b));
}

static uint64_t hash_real(double x) {
    if (std::isnan(x)) return 0x7ff8000000000000ULL;
    if (x == 0) x = 0;  // -0.0 equals 0.0, so they must hash alike
    return std::bit_cast<uint64_t>(x);
}

static bool same_vector2(const Vector2& a, const Vector2& b) {
    return same_real(a.x, b.x) && same_real(a.y, b.y);
}

static uint64_t hash_bytes(const void* data, size_t size) {
    return std::hash<std::string_view>{}(std::string_view(static_cast<const char*>(data), size));
}

static constexpr size_t index_threshold = 16;

// ---- Color ----

Color Color::from_hsv(double h, double s, double v, double a) {
    // NaN or infinity cannot wrap, and would reach the int conversion below (undefined).
    if (!std::isfinite(h)) h = 0;
    h -= std::floor(h);
    double h6 = h * 6;
    double sector = std::floor(h6);
    double f = h6 - sector;
    double p = v * (1 - s);
    double q = v * (1 - s * f);
    double t = v * (1 - s * (1 - f));
    // h just below 0 can round up to exactly 1 after the wrap: that is red again.
    switch (static_cast<int>(sector) % 6) {
        case 0: return {v, t, p, a};
        case 1: return {q, v, p, a};
        case 2: return {p, v, t, a};
        case 3: return {p, q, v, a};
        case 4: return {t, p, v, a};
        default: return {v, p, q, a};
    }
}

Color Color::lightened(double amount) const {
    return {r + (1 - r) * amount, g + (1 - g) * amount, b + (1 - b) * amount, a};
}

Color Color::darkened(double amount) const {
    return {r * (1 - amount), g * (1 - amount), b * (1 - amount), a};
}

// ---- Dictionary ----

struct Dictionary::Index {
    std::vector<uint32_t> slots;  // entry position + 1, 0 when free; size is a power of two
    Variant detached;             // what operator[] hands out for a key that cannot be stored
};

Dictionary::Dictionary() = default;
Dictionary::~Dictionary() = default;
Dictionary::Dictionary(Dictionary&& other) noexcept = default;
Dictionary& Dictionary::operator=(Dictionary&& other) noexcept = default;

Dictionary::Dictionary(std::initializer_list<Entry> entries) {
    for (const Entry& e : entries)
        set(e.first, e.second);
}

Dictionary::Dictionary(const Dictionary& other) : entries_(other.entries_) {
    rebuild_index();
}

Dictionary& Dictionary::operator=(const Dictionary& other) {
    if (this != &other) {
        entries_ = other.entries_;
        rebuild_index();
    }
    return *this;
}

void Dictionary::rebuild_index() {
    if (entries_.size() < index_threshold) {
        if (index_) index_->slots.clear();
        return;
    }
    if (!index_) index_ = std::make_unique<Index>();
    size_t capacity = std::bit_ceil(entries_.size() * 2);
    std::vector<uint32_t>& slots = index_->slots;
    slots.assign(capacity, 0);
    size_t mask = capacity - 1;
    for (size_t pos = 0; pos < entries_.size(); ++pos) {
        size_t i = entries_[pos].first.hash() & mask;
        while (slots[i] != 0)
            i = (i + 1) & mask;
        slots[i] = static_cast<uint32_t>(pos + 1);
    }
}

ptrdiff_t Dictionary::position_of(const Variant& key) const {
    if (index_ && !index_->slots.empty()) {
        const std::vector<uint32_t>& slots = index_->slots;
        size_t mask = slots.size() - 1;
        for (size_t i = key.hash() & mask;; i = (i + 1) & mask) {
            uint32_t slot = slots[i];
            if (slot == 0) return -1;
            if (entries_[slot - 1].first == key) return slot - 1;
        }
    }
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].first == key) return static_cast<ptrdiff_t>(i);
    }
    return -1;
}

bool Dictionary::has(const Variant& key) const {
    return position_of(key) >= 0;
}

const Variant* Dictionary::find(const Variant& key) const {
    ptrdiff_t pos = position_of(key);
    return pos < 0 ? nullptr : &entries_[pos].second;
}

Variant* Dictionary::find(const Variant& key) {
    ptrdiff_t pos = position_of(key);
    return pos < 0 ? nullptr : &entries_[pos].second;
}

Variant Dictionary::get(const Variant& key) const {
    return get(key, Variant());
}

Variant Dictionary::get(const Variant& key, Variant fallback) const {
    const Variant* v = find(key);
    return v ? *v : std::move(fallback);
}

bool Dictionary::set(Variant key, Variant value) {
    if (!key.is_scalar()) return false;
    if (Variant* existing = find(key)) {
        *existing = std::move(value);
        return true;
    }
    entries_.emplace_back(std::move(key), std::move(value));
    if (entries_.size() < index_threshold) return true;
    std::vector<uint32_t>* slots = index_ ? &index_->slots : nullptr;
    if (!slots || slots->empty() || entries_.size() * 2 > slots->size()) {
        rebuild_index();
        return true;
    }
    size_t mask = slots->size() - 1;
    size_t i = entries_.back().first.hash() & mask;
    while ((*slots)[i] != 0)
        i = (i + 1) & mask;
    (*slots)[i] = static_cast<uint32_t>(entries_.size());
    return true;
}

Variant& Dictionary::operator[](const Variant& key) {
    if (Variant* existing = find(key)) return *existing;
    if (!set(key, Variant())) {
        if (!index_) index_ = std::make_unique<Index>();
        index_->detached = Variant();
        return index_->detached;
    }
    return entries_.back().second;
}

bool Dictionary::erase(const Variant& key) {
    ptrdiff_t pos = position_of(key);
    if (pos < 0) return false;
    entries_.erase(entries_.begin() + pos);
    rebuild_index();
    return true;
}

void Dictionary::clear() {
    entries_.clear();
    rebuild_index();
}

Array Dictionary::keys() const {
    Array out;
    out.reserve(entries_.size());
    for (const Entry& e : entries_)
        out.push_back(e.first);
    return out;
}

Array Dictionary::values() const {
    Array out;
    out.reserve(entries_.size());
    for (const Entry& e : entries_)
        out.push_back(e.second);
    return out;
}

bool Dictionary::operator==(const Dictionary& other) const {
    if (entries_.size() != other.entries_.size()) return false;
    for (const Entry& e : entries_) {
        const Variant* v = other.find(e.first);
        if (!v || !(*v == e.second)) return false;
    }
    return true;
}

size_t Dictionary::hash() const {
    // A sum, so that the order of insertion does not matter.
    uint64_t sum = entries_.size();
    for (const Entry& e : entries_)
        sum += combine(e.first.hash(), e.second.hash());
    return mix(sum);
}

// ---- Variant ----

Variant::Variant(const Variant& other) = default;
Variant::Variant(Variant&& other) noexcept = default;
Variant& Variant::operator=(const Variant& other) = default;
Variant& Variant::operator=(Variant&& other) noexcept = default;
Variant::~Variant() = default;

const char* Variant::type_name(Type type) {
    switch (type) {
        case Type::NIL: return "null";
        case Type::BOOL: return "bool";
        case Type::INT: return "int";
        case Type::REAL: return "real";
        case Type::TEXT: return "text";
        case Type::VECTOR2: return "Vector2";
        case Type::RECT2: return "Rect2";
        case Type::COLOR: return "Color";
        case Type::ARRAY: return "Array";
        case Type::DICTIONARY: return "Dictionary";
        case Type::BYTE_ARRAY: return "Byte_array";
    }
    return "unknown";
}

const std::string& Variant::as_text() const {
    static const std::string empty;
    const std::string* p = std::get_if<4>(&data_);
    return p ? *p : empty;
}

const Array& Variant::as_array() const {
    static const Array empty;
    const Array* p = array_ptr();
    return p ? *p : empty;
}

const Dictionary& Variant::as_dictionary() const {
    static const Dictionary empty;
    const Dictionary* p = dictionary_ptr();
    return p ? *p : empty;
}

const Byte_array& Variant::as_byte_array() const {
    static const Byte_array empty;
    const Byte_array* p = byte_array_ptr();
    return p ? *p : empty;
}

bool Variant::truthy() const {
    switch (type()) {
        case Type::NIL: return false;
        case Type::BOOL: return std::get<1>(data_);
        case Type::INT: return std::get<2>(data_) != 0;
        case Type::REAL: return std::get<3>(data_) != 0;
        case Type::TEXT: return !std::get<4>(data_).empty();
        case Type::VECTOR2: return !(std::get<5>(data_) == Vector2{});
        case Type::RECT2: return !(std::get<6>(data_) == Rect2{});
        case Type::COLOR: return !(std::get<7>(data_) == Color{});
        case Type::ARRAY: return !std::get<8>(data_).empty();
        case Type::DICTIONARY: return !std::get<9>(data_).empty();
        case Type::BYTE_ARRAY: return !std::get<10>(data_).empty();
    }
    return false;
}

bool Variant::operator==(const Variant& other) const {
    if (data_.index() != other.data_.index()) return false;
    switch (type()) {
        case Type::NIL: return true;
        case Type::BOOL: return std::get<1>(data_) == std::get<1>(other.data_);
        case Type::INT: return std::get<2>(data_) == std::get<2>(other.data_);
        case Type::REAL: return same_real(std::get<3>(data_), std::get<3>(other.data_));
        case Type::TEXT: return std::get<4>(data_) == std::get<4>(other.data_);
        case Type::VECTOR2: return same_vector2(std::get<5>(data_), std::get<5>(other.data_));
        case Type::RECT2: {
            const Rect2& a = std::get<6>(data_);
            const Rect2& b = std::get<6>(other.data_);
            return same_vector2(a.position, b.position) && same_vector2(a.size, b.size);
        }
        case Type::COLOR: {
            const Color& a = std::get<7>(data_);
            const Color& b = std::get<7>(other.data_);
            return same_real(a.r, b.r) && same_real(a.g, b.g) && same_real(a.b, b.b) && same_real(a.a, b.a);
        }
        case Type::ARRAY: return std::get<8>(data_) == std::get<8>(other.data_);
        case Type::DICTIONARY: return std::get<9>(data_) == std::get<9>(other.data_);
        case Type::BYTE_ARRAY: return std::get<10>(data_) == std::get<10>(other.data_);
    }
    return false;
}

size_t Variant::hash() const {
    uint64_t h = mix(static_cast<uint64_t>(type()) + 1);
    switch (type()) {
        case Type::NIL: break;
        case Type::BOOL: h = combine(h, std::get<1>(data_)); break;
        case Type::INT: h = combine(h, static_cast<uint64_t>(std::get<2>(data_))); break;
        case Type::REAL: h = combine(h, hash_real(std::get<3>(data_))); break;
        case Type::TEXT: h = combine(h, std::hash<std::string>{}(std::get<4>(data_))); break;
        case Type::VECTOR2: {
            const Vector2& v = std::get<5>(data_);
            h = combine(combine(h, hash_real(v.x)), hash_real(v.y));
            break;
        }
        case Type::RECT2: {
            const Rect2& r = std::get<6>(data_);
            for (double c : {r.position.x, r.position.y, r.size.x, r.size.y})
                h = combine(h, hash_real(c));
            break;
        }
        case Type::COLOR: {
            const Color& c = std::get<7>(data_);
            for (double x : {c.r, c.g, c.b, c.a})
                h = combine(h, hash_real(x));
            break;
        }
        case Type::ARRAY:
            for (const Variant& v : std::get<8>(data_))
                h = combine(h, v.hash());
            h = combine(h, std::get<8>(data_).size());
            break;
        case Type::DICTIONARY: h = combine(h, std::get<9>(data_).hash()); break;
        case Type::BYTE_ARRAY: {
            const Byte_array& b = std::get<10>(data_);
            h = combine(h, hash_bytes(b.data(), b.size()));
            break;
        }
    }
    return static_cast<size_t>(h);
}

// ---- UTF-8 ----

size_t utf8_sequence_length(std::string_view s, size_t pos) {
    if (pos >= s.size()) return 0;
    auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    unsigned char c = byte(pos);
    if (c < 0x80) return 1;
    size_t len;
    uint32_t cp;
    if (c >= 0xC2 && c <= 0xDF) {
        len = 2, cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        len = 3, cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        len = 4, cp = c & 0x07;
    } else {
        return 0;
    }
    if (s.size() - pos < len) return 0;
    for (size_t k = 1; k < len; ++k) {
        unsigned char cc = byte(pos + k);
        if ((cc & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (cc & 0x3F);
    }
    if (len == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) return 0;
    if (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) return 0;
    return len;
}

bool is_valid_utf8(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
            continue;
        }
        size_t len = utf8_sequence_length(text, i);
        if (len == 0) return false;
        i += len;
    }
    return true;
}
