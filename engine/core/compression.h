#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/core/error.h"
#include "engine/core/variant.h"

// DEFLATE in the zlib wrapper, whose checksum catches most corruption that the format itself lets through.
// Both ends must agree on this form: it travels between machines and sits in save files.

// Empty only when zlib cannot get its working memory; an empty input still gives a valid stream.
Byte_array deflate_bytes(const uint8_t* data, size_t size);

// For untrusted input. Succeeds only for one complete stream that fills exactly `expected_size` bytes with
// nothing after it. The output grows as the stream really produces bytes, so a stream that lies about its
// size costs at most what it inflates to, and never more than `expected_size`.
Result<Byte_array> inflate_bytes(const uint8_t* data, size_t size, size_t expected_size);
