/*
 * Checks and trims values that come from other peers. `declare_call` wraps a handler so that every
 * call passes through `fit_args` first; a call that does not fit is logged and dropped, and the
 * handler never runs. The other public functions each judge or tidy one value, for code that needs
 * more than the kind and size checks of a call shape.
 */
#include "network/call_args.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <utility>

#include "network/network.h"
#include "pimlet/pimlet_skin.h"
#include "utils/config.h"
#include "utils/debug.h"
#include "utils/utils.h"

namespace {

// Nothing is converted: the integer 1 does not fit a BOOL.
bool kind_fits(Arg_spec::Kind kind, const Variant& value) {
    switch (kind) {
        case Arg_spec::Kind::ANY: return true;
        case Arg_spec::Kind::BOOL: return value.is_bool();
        case Arg_spec::Kind::INT64: return value.is_int();
        // The range check lets a handler narrow the value to int without changing it; with a
        // 32-bit int, 2147483648 is refused.
        case Arg_spec::Kind::INT32:
            return value.is_int() && value.as_int() >= std::numeric_limits<int>::min() &&
                   value.as_int() <= std::numeric_limits<int>::max();
        case Arg_spec::Kind::TEXT: return value.is_text();
        case Arg_spec::Kind::ARRAY: return value.is_array();
        case Arg_spec::Kind::DICTIONARY: return value.is_dictionary();
        case Arg_spec::Kind::DICTIONARY_OR_NULL: return value.is_dictionary() || value.is_null();
    }
    return false;
}

// Bytes for text, entries for an array or dictionary. Other kinds count as 0, so no limit ever
// refuses them.
size_t size_of(const Variant& value) {
    if (value.is_text()) return value.as_text().size();
    if (value.is_array()) return value.as_array().size();
    if (value.is_dictionary()) return value.as_dictionary().size();
    return 0;
}

}  // namespace

// A successful result has exactly one entry per spec, so a handler can index its arguments without
// checking the count. With three specs of which only the last is optional, two arguments gain the
// fallback, one fails with "argument 1 missing", and four are refused at once.
Result<Array> fit_args(const Call_shape& shape, const Array& given) {
    if (given.size() > shape.size())
        return {Error::ERR_INVALID_PARAMETER,
                std::to_string(given.size()) + " arguments for at most " + std::to_string(shape.size())};
    Array fitted;
    fitted.reserve(shape.size());
    for (size_t i = 0; i < shape.size(); ++i) {
        const Arg_spec& spec = shape[i];
        if (i >= given.size()) {
            if (!spec.optional)
                return {Error::ERR_INVALID_PARAMETER, "argument " + std::to_string(i) + " missing"};
            // The fallback is used as declared, without the kind and size checks below.
            fitted.push_back(spec.fallback);
            continue;
        }
        const Variant& value = given[i];
        if (!kind_fits(spec.kind, value))
            return {Error::ERR_INVALID_PARAMETER, "argument " + std::to_string(i) + " does not fit (" +
                                                      Variant::type_name(value.type()) + ")"};
        // A limit of 0 means none; a size equal to the limit still passes.
        if (spec.limit != 0 && size_of(value) > spec.limit)
            return {
                Error::ERR_INVALID_PARAMETER,
                "argument " + std::to_string(i) + " is over its size limit of " + std::to_string(spec.limit)};
        fitted.push_back(value);
    }
    return fitted;
}

Status declare_call(Rpc_router& router, std::string name, Rpc_mode mode, Call_shape shape,
                    std::function<void(int sender, const Array& args)> handler) {
    // The name is copied because the original is still needed for the declaration below; the shape
    // and the handler move into the closure.
    auto checked = [name, shape = std::move(shape), handler = std::move(handler)](int sender,
                                                                                  const Array& args) {
        Result<Array> fitted = fit_args(shape, args);
        if (!fitted.ok()) {
            debug().print("Ignored call ", name, " from peer ", sender, ": ", fitted.message());
            return;
        }
        handler(sender, fitted.value());
    };
    return router.declare(std::move(name), mode, std::move(checked));
}

bool is_game_mode(int64_t mode) {
    // Compared in 64 bits, so a huge number is refused instead of wrapping into the valid range.
    return mode >= 0 && mode < static_cast<int64_t>(Config::GAME_MODES.size());
}

Array skin_from_peer(const Array& skin, int peer) {
    // An empty skin is passed on as it is, not repaired into a full one.
    if (skin.empty()) return skin;
    return Pimlet_skin::repaired_array(skin, "peer " + std::to_string(peer));
}

// Cuts the name to the length it will have once encoded, not the length it has here. `kept` counts
// bytes read and `sent` bytes written: with 2 bytes left, a two-byte character still fits, but a
// stray byte, which costs 3, ends the name. The test comes before the step, so no character is
// split.
std::string peer_name(std::string_view name) {
    constexpr size_t REPLACEMENT_BYTES = 3;  // what the encoder writes for a byte that starts no character
    size_t kept = 0, sent = 0;
    while (kept < name.size()) {
        const size_t length = utf8_sequence_length(name, kept);
        const size_t weight = length ? length : REPLACEMENT_BYTES;
        if (sent + weight > Network::MAX_NAME_BYTES) break;
        sent += weight;
        kept += length ? length : 1;
    }
    return std::string(name.substr(0, kept));
}

bool is_translation_key(const std::string& text) {
    // `all_of` is true for an empty range, so empty text has to be refused first.
    if (text.empty()) return false;
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'; });
}

// Only the form is checked: an array of exactly five entries, whatever they hold.
bool is_timestamp_form(const Variant& value) {
    return value.is_array() && value.as_array().size() == 5;
}

Result<Variant> decompress_from_peer(const Variant& compressed) {
    return Utils::decompress(compressed, Utils::NETWORK_VALUE_LIMIT);
}
