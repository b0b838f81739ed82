/*
 * Copies the text one UTF-8 sequence at a time, dropping control characters, replacing broken
 * bytes and stopping at the limit.
 */
#include "engine/core/log_text.h"

#include <algorithm>

#include "engine/core/variant.h"

namespace {

bool is_control_sequence(std::string_view sequence) {
    const auto lead = static_cast<unsigned char>(sequence[0]);
    // Tab and newline are below 0x20, so they go too.
    if (sequence.size() == 1) return lead < 0x20 || lead == 0x7F;
    // C1 controls, U+0080..U+009F, some terminals act on them like escapes.
    return sequence.size() == 2 && lead == 0xC2 && static_cast<unsigned char>(sequence[1]) <= 0x9F;
}

}  // namespace

std::string log_text(std::string_view text, size_t max_chars) {
    std::string clean;
    clean.reserve(std::min(text.size(), max_chars * 4 + LOG_TEXT_CUT.size()));
    size_t chars = 0;
    size_t i = 0;
    while (i < text.size()) {
        const size_t length = utf8_sequence_length(text, i);
        const std::string_view sequence = length == 0 ? std::string_view() : text.substr(i, length);
        if (length != 0 && is_control_sequence(sequence)) {
            i += length;
            continue;
        }
        // Tested after the control check, so dropped characters never cause a cut: with max_chars
        // 3, "abc\n" gives "abc" and "abcd" gives "abc... [cut]".
        if (chars == max_chars) {
            clean += LOG_TEXT_CUT;
            break;
        }
        if (length == 0) {
            clean += "\xEF\xBF\xBD";
            // One byte only, so a valid character right after a broken byte survives.
            ++i;
        } else {
            clean += sequence;
            i += length;
        }
        ++chars;
    }
    return clean;
}
