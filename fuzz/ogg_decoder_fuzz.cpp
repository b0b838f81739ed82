// Any bytes as a sound file: decoding fails or gives a bounded sound, never a crash.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "engine/audio/pcm.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Sound_limits limits{.max_file_bytes = 1u << 20, .max_seconds = 30.0};
    Result<std::shared_ptr<const Pcm>> pcm = decode_ogg_vorbis(std::span<const uint8_t>(data, size), limits);
    if (pcm.ok()) {
        const Pcm& p = *pcm.value();
        if (p.channels < 1 || p.channels > 2 || p.frames() <= 0) std::abort();
        if (p.frames() > static_cast<int64_t>(limits.max_seconds * p.sample_rate)) std::abort();
    }
    return 0;
}
