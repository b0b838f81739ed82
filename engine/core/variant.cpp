/*
 * Implements comparison, hashing and the truth test for the tagged value type, the
 * insertion-ordered dictionary with its lookup index, HSV conversion and UTF-8 checks. Dictionary
 * entries live in one vector; from 16 entries on, a hash table of their positions stands beside
 * it, and lookups go through position_of, which uses the table or a plain scan. The keyed
 * index_hash serves that table alone, while the public hash() methods use the unkeyed mix and
 * combine. Both must agree with Variant::operator==, so same_real and hash_real have to change
 * together. Adding or removing an entry must be followed by index_appended or rebuild_index, since
 * the table stores positions.
 */
#include "engine/core/variant.h"

#include <algorithm>
#include <bit>
#include <random>

// Each step can be undone (xor with a right shift, multiplication by an odd number), so different
// inputs never give the same output. Zero maps to zero, which is why Variant::hash adds 1 to the
// type before mixing.
static uint64_t mix(uint64_t x) {
    x ^= x >> 30;
    x *= 0xbf58476d1ce4e5b9ULL;
    x ^= x >> 27;
    x *= 0x94d049bb133111ebULL;
    x ^= x >> 31;
    return x;
}

// Seed and value enter differently, the seed also shifted by 6, so the order of folding matters:
// [1, 2] and [2, 1] are not tied to the same hash.
static uint64_t combine(uint64_t seed, uint64_t value) {
    return mix(seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6)));
}

// NaN equals NaN so that a value always equals itself (and can be found again as a key).
static bool same_real(double a, double b) {
    return a == b || (std::isnan(a) && std::isnan(b));
}

static uint64_t hash_real(double x) {
    // NaNs may differ in sign and payload bits, yet same_real calls them equal, so one pattern has
    // to stand for them all.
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

// ---- The dictionaries' index hash ----
//
// Keys reach dictionaries from peers, and a fixed hash lets a peer pick keys that all land in one slot.
// The index therefore hashes with SipHash-1-3 under a key drawn once per process. Nothing else sees these
// hashes: iteration stays in insertion order, so runs stay deterministic.

namespace {

struct Sip_key {
    uint64_t k0, k1;
};

// The key is drawn on the first call, and initialization of a local static is thread-safe. It must
// stay fixed afterwards: a new key would make the slots of existing tables unfindable.
const Sip_key& process_sip_key() {
    static const Sip_key key = [] {
        std::random_device device;
        // Each draw gives 32 bits. The first is widened before the shift, as shifting a 32-bit
        // value by 32 is undefined.
        auto draw = [&] { return (uint64_t{device()} << 32) ^ device(); };
        const uint64_t k0 = draw();
        return Sip_key{k0, draw()};
    }();
    return key;
}

struct Sip_state {
    uint64_t v0, v1, v2, v3;

    void round() {
        v0 += v1;
        v1 = std::rotl(v1, 13);
        v1 ^= v0;
        v0 = std::rotl(v0, 32);
        v2 += v3;
        v3 = std::rotl(v3, 16);
        v3 ^= v2;
        v0 += v3;
        v3 = std::rotl(v3, 21);
        v3 ^= v0;
        v2 += v1;
        v1 = std::rotl(v1, 17);
        v1 ^= v2;
        v2 = std::rotl(v2, 32);
    }
    // Takes in one 8-byte word with a single round, the 1 in SipHash-1-3. The word goes into v3
    // before the round and into v0 after it; the order is part of the algorithm.
    void absorb(uint64_t m) {
        v3 ^= m;
        round();
        v0 ^= m;
    }
};

// Reads exactly 8 bytes, which the caller must have, with p[0] as the lowest. Going byte by byte
// makes the result independent of the machine's byte order and of alignment.
uint64_t load_le64(const uint8_t* p) {
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}

// The key's kind goes into the state first, so that int 1 and real 1.0 hash apart.
uint64_t sip13(uint64_t kind, const uint8_t* data, size_t size) {
    const Sip_key& key = process_sip_key();
    Sip_state s{key.k0 ^ 0x736f6d6570736575ULL, key.k1 ^ 0x646f72616e646f6dULL,
                key.k0 ^ 0x6c7967656e657261ULL, key.k1 ^ 0x7465646279746573ULL};
    s.absorb(kind);
    size_t i = 0;
    for (; i + 8 <= size; i += 8)
        s.absorb(load_le64(data + i));
    // The last word holds the size modulo 256 in its top byte and the 0 to 7 leftover bytes below
    // it. With size 11, one full word is absorbed first, then bytes 8 to 10 fill bits 0 to 23 and
    // 11 sits in bits 56 to 63. Texts that differ only by trailing zero bytes thus still give
    // different input.
    uint64_t last = uint64_t{size & 0xff} << 56;
    for (size_t k = 0; i + k < size; ++k)
        last |= uint64_t{data[i + k]} << (8 * k);
    s.absorb(last);
    s.v2 ^= 0xff;
    s.round();
    s.round();
    s.round();
    return s.v0 ^ s.v1 ^ s.v2 ^ s.v3;
}

}  // namespace

// ---- Color ----

Color Color::from_hsv(double h, double s, double v, double a) {
    // NaN or infinity cannot wrap, and would reach the int conversion below (undefined).
    if (!std::isfinite(h)) h = 0;
    // Keeps the fractional turn, also for negatives: -0.25 becomes 0.75. With s = v = 1 that gives
    // h6 = 4.5, sector 4, f = 0.5, p = 0, t = 0.5, and so the colour (0.5, 0, 1).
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

// The amount is not clamped: 0.5 takes a channel from 0.2 to 0.6, while 2 takes it past 1, to 1.8.
Color Color::lightened(double amount) const {
    return {r + (1 - r) * amount, g + (1 - g) * amount, b + (1 - b) * amount, a};
}

// Not clamped either: an amount above 1 turns positive channels negative.
Color Color::darkened(double amount) const {
    return {r * (1 - amount), g * (1 - amount), b * (1 - amount), a};
}

// ---- Dictionary ----

struct Dictionary::Index {
    // An empty vector means that no table is in use, even though the Index object exists:
    // shrinking clears the slots but keeps the object, and operator[] may create it for `detached`
    // alone.
    std::vector<uint32_t> slots;  // entry position + 1, 0 when free; size is a power of two
    Variant detached;             // what operator[] hands out for a key that cannot be stored
};

// Equal keys give equal words: reals go through hash_real, which folds -0.0 and every NaN.
static size_t index_hash(const Variant& key) {
    // Four words are enough for the widest scalars, Rect2 and Color.
    uint64_t words[4] = {};
    size_t count = 0;
    switch (key.type()) {
        case Variant::Type::TEXT: {
            const std::string& text = key.as_text();
            // Text is hashed straight from its own bytes. The 4 is the number of Type::TEXT, in
            // line with the type number passed at the end for the other kinds.
            return sip13(4, reinterpret_cast<const uint8_t*>(text.data()), text.size());
        }
        case Variant::Type::BOOL: words[count++] = key.as_bool(); break;
        case Variant::Type::INT: words[count++] = static_cast<uint64_t>(key.as_int()); break;
        case Variant::Type::REAL: words[count++] = hash_real(key.as_real()); break;
        case Variant::Type::VECTOR2: {
            const Vector2 v = key.as_vector2();
            for (double c : {v.x, v.y})
                words[count++] = hash_real(c);
            break;
        }
        case Variant::Type::RECT2: {
            const Rect2 r = key.as_rect2();
            for (double c : {r.position.x, r.position.y, r.size.x, r.size.y})
                words[count++] = hash_real(c);
            break;
        }
        case Variant::Type::COLOR: {
            const Color c = key.as_color();
            for (double x : {c.r, c.g, c.b, c.a})
                words[count++] = hash_real(x);
            break;
        }
        // No words are added, so only the type is hashed. Looking up an array therefore works and
        // simply finds no equal key.
        default: break;  // null, and the non-scalars that never become keys
    }
    uint8_t bytes[sizeof words];
    for (size_t w = 0; w < count; ++w) {
        for (size_t b = 0; b < 8; ++b)
            bytes[8 * w + b] = static_cast<uint8_t>(words[w] >> (8 * b));
    }
    return static_cast<size_t>(sip13(static_cast<uint64_t>(key.type()), bytes, 8 * count));
}

// These are defined here because destroying the unique_ptr needs Index to be complete, and the
// header only declares it.
Dictionary::Dictionary() = default;
Dictionary::~Dictionary() = default;
Dictionary::Dictionary(Dictionary&& other) noexcept = default;
Dictionary& Dictionary::operator=(Dictionary&& other) noexcept = default;

// Going through set() lets a later duplicate overwrite the earlier value, and silently drops pairs
// whose key is not a scalar.
Dictionary::Dictionary(std::initializer_list<Entry> entries) {
    for (const Entry& e : entries)
        set(e.first, e.second);
}

// The table is owned by one dictionary and cannot be shared, so the copy builds its own from the
// copied entries. The detached value is not carried over.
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

// Recreates the table from entries_ alone, so it is right after any change of positions, at a cost
// linear in the number of entries.
void Dictionary::rebuild_index() {
    if (entries_.size() < index_threshold) {
        if (index_) index_->slots.clear();
        return;
    }
    if (!index_) index_ = std::make_unique<Index>();
    // At least twice as many slots as entries, rounded up to a power of two so that `& mask` can
    // replace a modulo: 20 entries give bit_ceil(40) = 64 slots.
    size_t capacity = std::bit_ceil(entries_.size() * 2);
    index_->slots.assign(capacity, 0);
    for (size_t pos = 0; pos < entries_.size(); ++pos)
        place_in_index(pos);
}

// Needs a table with a free slot, or the loop would not end, and a key that is not in it yet,
// since duplicates are not looked for. A taken slot sends the search to the next one, wrapping at
// the end.
void Dictionary::place_in_index(size_t pos) {
    std::vector<uint32_t>& slots = index_->slots;
    const size_t mask = slots.size() - 1;
    size_t i = index_hash(entries_[pos].first) & mask;
    while (slots[i] != 0)
        i = (i + 1) & mask;
    slots[i] = static_cast<uint32_t>(pos + 1);
}

// To be called once after each single append. The table is kept at most half full: 16 entries get
// 32 slots, the 17th needs 34 and triggers a rebuild with 64, and the 33rd one with 128.
void Dictionary::index_appended() {
    if (entries_.size() < index_threshold) return;
    if (!index_ || index_->slots.empty() || entries_.size() * 2 > index_->slots.size()) {
        rebuild_index();
        return;
    }
    place_in_index(entries_.size() - 1);
}

size_t Dictionary::longest_probe() const {
    if (!index_ || index_->slots.empty()) return 0;
    const std::vector<uint32_t>& slots = index_->slots;
    const size_t mask = slots.size() - 1;
    size_t longest = 0;
    for (size_t i = 0; i < slots.size(); ++i) {
        if (slots[i] == 0) continue;
        const size_t home = index_hash(entries_[slots[i] - 1].first) & mask;
        // The masked difference gives the distance even across the wrap: with 32 slots, home 30
        // and slot 1, (1 - 30) & 31 = 3, so the lookup walks 4 slots.
        longest = std::max(longest, ((i - home) & mask) + 1);
    }
    return longest;
}

void Dictionary::reserve(size_t count) {
    entries_.reserve(count);
}

ptrdiff_t Dictionary::position_of(const Variant& key) const {
    if (index_ && !index_->slots.empty()) {
        const std::vector<uint32_t>& slots = index_->slots;
        size_t mask = slots.size() - 1;
        // No bound is needed, because a table that is at most half full always has a free slot to
        // stop at.
        for (size_t i = index_hash(key) & mask;; i = (i + 1) & mask) {
            uint32_t slot = slots[i];
            // A free slot proves the key absent only because erase rebuilds the table instead of
            // emptying single slots, which would cut probe chains.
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

// The pointer leads into entries_, so a later insertion or erase can invalidate it.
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
    // Only the value is replaced. The stored key stays as first written, so setting -0.0 after 0.0
    // keeps the key 0.0, and the table needs no update.
    if (Variant* existing = find(key)) {
        *existing = std::move(value);
        return true;
    }
    entries_.emplace_back(std::move(key), std::move(value));
    // Must come after the append, as it indexes whichever entry is last.
    index_appended();
    return true;
}

Variant& Dictionary::operator[](const Variant& key) {
    if (Variant* existing = find(key)) return *existing;
    if (!set(key, Variant())) {
        if (!index_) index_ = std::make_unique<Index>();
        // All refused keys share this one value. Resetting it drops what was written through an
        // earlier reference, so the caller always starts from null.
        index_->detached = Variant();
        return index_->detached;
    }
    // set() has just appended the new key, so its value is in the last entry. The reference holds
    // only until entries_ next reallocates or shifts.
    return entries_.back().second;
}

bool Dictionary::erase(const Variant& key) {
    ptrdiff_t pos = position_of(key);
    if (pos < 0) return false;
    entries_.erase(entries_.begin() + pos);
    // Erasing moves each later entry down by one, which makes the stored positions stale. Going
    // from 16 entries to 15 also drops the table and returns to scanning.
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

// Keys are unique on both sides, so equal sizes and every key of this one found in the other with
// an equal value are enough; no reverse pass is needed.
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
    // Each key is combined with its own value before summing, so swapping the values of two keys
    // changes what is summed.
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

// For another type the result refers to one shared empty string that lives until the program ends;
// otherwise it refers into this value and lasts only while the text is held. The container readers
// below work the same way.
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
        // Plain == is used for the three structs, so -0.0 counts as zero, while a NaN component
        // differs from the default and makes the value true.
        case Type::VECTOR2: return !(std::get<5>(data_) == Vector2{});
        case Type::RECT2: return !(std::get<6>(data_) == Rect2{});
        // The default colour has alpha 1, so opaque black is false but fully transparent black is
        // true.
        case Type::COLOR: return !(std::get<7>(data_) == Color{});
        case Type::ARRAY: return !std::get<8>(data_).empty();
        case Type::DICTIONARY: return !std::get<9>(data_).empty();
        case Type::BYTE_ARRAY: return !std::get<10>(data_).empty();
    }
    return false;
}

bool Variant::operator==(const Variant& other) const {
    // With both sides holding the same alternative, the std::get calls below cannot throw.
    if (data_.index() != other.data_.index()) return false;
    switch (type()) {
        case Type::NIL: return true;
        case Type::BOOL: return std::get<1>(data_) == std::get<1>(other.data_);
        case Type::INT: return std::get<2>(data_) == std::get<2>(other.data_);
        case Type::REAL: return same_real(std::get<3>(data_), std::get<3>(other.data_));
        case Type::TEXT: return std::get<4>(data_) == std::get<4>(other.data_);
        case Type::VECTOR2: return same_vector2(std::get<5>(data_), std::get<5>(other.data_));
        // Compared by component, because Rect2's own == would make a NaN unequal to itself. The
        // vector and colour cases avoid theirs for the same reason.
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
    // The type seeds the hash, so int 1 and real 1.0 start from different states.
    uint64_t h = mix(static_cast<uint64_t>(type()) + 1);
    switch (type()) {
        case Type::NIL: break;
        case Type::BOOL: h = combine(h, std::get<1>(data_)); break;
        case Type::INT: h = combine(h, static_cast<uint64_t>(std::get<2>(data_))); break;
        case Type::REAL: h = combine(h, hash_real(std::get<3>(data_))); break;
        // std::hash promises the same result only within one run of the program, so these hashes
        // must not be saved or sent.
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
    // C0 and C1 could only begin overlong two-byte forms, and lead bytes above F4 only code points
    // past U+10FFFF, so both fall through to 0, as does a stray continuation byte.
    if (c >= 0xC2 && c <= 0xDF) {
        len = 2, cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        len = 3, cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        len = 4, cp = c & 0x07;
    } else {
        return 0;
    }
    // Written as a subtraction, which cannot wrap because pos < size was checked above. A sequence
    // cut off by the end of the text counts as malformed.
    if (s.size() - pos < len) return 0;
    for (size_t k = 1; k < len; ++k) {
        unsigned char cc = byte(pos + k);
        if ((cc & 0xC0) != 0x80) return 0;
        // Each continuation byte adds 6 bits: E2 82 AC goes from 2 to 0x82 to 0x20AC.
        cp = (cp << 6) | (cc & 0x3F);
    }
    // The lead byte alone cannot rule these out: E0 80 80 would be an overlong zero, and ED A0 80
    // decodes to the surrogate D800.
    if (len == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) return 0;
    // Likewise F0 80 80 80 is overlong, and F4 90 80 80 gives 0x110000, just past the last code
    // point.
    if (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) return 0;
    return len;
}

bool is_valid_utf8(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        // A shortcut for ASCII that gives the same answer as the full check without the call.
        // Empty text is valid, as the loop never runs.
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
