#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Enough for any honest text; more would let another machine flood our log.
inline constexpr size_t LOG_TEXT_MAX_CHARS = 1000;
inline constexpr std::string_view LOG_TEXT_CUT = "... [cut]";

// A text from outside (another machine, a file) made safe for a console or a log line: whole
// characters only (a broken byte becomes U+FFFD), no control characters (no line breaks to forge
// lines, no terminal escapes), and past `max_chars` characters the rest is cut and the cut marked.
std::string log_text(std::string_view text, size_t max_chars = LOG_TEXT_MAX_CHARS);
