#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/error.h"
#include "engine/core/variant.h"
#include "engine/net/rpc_router.h"

// The shape of one argument of a remote call. `limit` bounds a text (bytes), an array (elements) or
// a dictionary (entries); 0 means unbounded, which only ANY uses (the packet size bounds it).
struct Arg_spec {
    enum class Kind { ANY, BOOL, INT64, INT32, TEXT, ARRAY, DICTIONARY, DICTIONARY_OR_NULL };
    Kind kind = Kind::ANY;
    size_t limit = 0;
    bool optional = false;  // optional arguments come last and take `fallback` when missing
    Variant fallback;
};
using Call_shape = std::vector<Arg_spec>;

namespace arg {
inline Arg_spec any_or_none() {
    return {Arg_spec::Kind::ANY, 0, true, {}};
}
inline Arg_spec boolean() {
    return {Arg_spec::Kind::BOOL, 0, false, {}};
}
// Times and seeds.
inline Arg_spec int64() {
    return {Arg_spec::Kind::INT64, 0, false, {}};
}
// Ids, indices, statuses: whatever a C++ int holds.
inline Arg_spec int32() {
    return {Arg_spec::Kind::INT32, 0, false, {}};
}
inline Arg_spec int32_or(int fallback) {
    return {Arg_spec::Kind::INT32, 0, true, Variant(fallback)};
}
inline Arg_spec text(size_t max_bytes) {
    return {Arg_spec::Kind::TEXT, max_bytes, false, {}};
}
inline Arg_spec text_or_empty(size_t max_bytes) {
    return {Arg_spec::Kind::TEXT, max_bytes, true, Variant("")};
}
inline Arg_spec array(size_t max_elements) {
    return {Arg_spec::Kind::ARRAY, max_elements, false, {}};
}
inline Arg_spec array_or_empty(size_t max_elements) {
    return {Arg_spec::Kind::ARRAY, max_elements, true, Variant(Array{})};
}
inline Arg_spec dictionary_or_empty(size_t max_entries) {
    return {Arg_spec::Kind::DICTIONARY, max_entries, true, Variant(Dictionary{})};
}
inline Arg_spec dictionary_or_null(size_t max_entries) {
    return {Arg_spec::Kind::DICTIONARY_OR_NULL, max_entries, true, {}};
}
}  // namespace arg

// The arguments laid out as the shape says, with the missing optional ones filled in. An error says
// which argument does not fit.
Result<Array> fit_args(const Call_shape& shape, const Array& given);

// Declares a call whose handler only ever sees arguments of its shape: a call of another shape is
// logged and ignored.
Status declare_call(Rpc_router& router, std::string name, Rpc_mode mode, Call_shape shape,
                    std::function<void(int sender, const Array& args)> handler);

// ---- Checks shared by the calls ----

// An index in Config::GAME_MODES.
bool is_game_mode(int64_t mode);
// A skin array as a peer sent it: empty (no skin chosen) stays empty, anything else comes back repaired,
// each repair logged.
Array skin_from_peer(const Array& skin, int peer);
// A player's name as it travels: cut to Network::MAX_NAME_BYTES, between two characters.
std::string peer_name(std::string_view name);
// A translation key as the host sends it: capitals, digits and underscores.
bool is_translation_key(const std::string& text);
// A timestamp as it travels: the five-element array of its fields.
bool is_timestamp_form(const Variant& value);
// Decompresses what a peer sent within the network's size limit.
Result<Variant> decompress_from_peer(const Variant& compressed);
