/*
 * Decodes one in-memory Ogg Vorbis stream into interleaved float samples. libvorbisfile pulls
 * bytes through read_memory(), the header is checked against the supported formats, and a loop
 * then appends decoded blocks until the stream ends. Any failure returns an error and discards
 * what was decoded so far.
 */
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/audio/pcm.h"

namespace {

constexpr int MIN_SAMPLE_RATE = 8000;
constexpr int MAX_SAMPLE_RATE = 192000;

struct Memory_source {
    std::span<const uint8_t> bytes;
    size_t offset = 0;
};

// Follows fread's contract: it returns whole items, and 0 at the end. The offset never passes the
// size of the bytes, so the subtraction below cannot wrap.
size_t read_memory(void* out, size_t size, size_t count, void* source) {
    auto& s = *static_cast<Memory_source*>(source);
    if (size == 0) return 0;
    const size_t wanted = std::min(count, (s.bytes.size() - s.offset) / size);
    if (wanted == 0) return 0;
    std::memcpy(out, s.bytes.data() + s.offset, wanted * size);
    s.offset += wanted * size;
    return wanted;
}

// Closes the decoder on every way out.
struct Vorbis_file {
    OggVorbis_File file{};
    // Set only once opening has succeeded, since ov_clear is meant for a file that opened.
    bool open = false;
    ~Vorbis_file() {
        if (open) ov_clear(&file);
    }
};

Result<std::shared_ptr<const Pcm>> corrupt(std::string what) {
    return {Error::ERR_FILE_CORRUPT, "Ogg Vorbis: " + std::move(what)};
}

}  // namespace

Result<std::shared_ptr<const Pcm>> decode_ogg_vorbis(std::span<const uint8_t> bytes,
                                                     const Sound_limits& limits) {
    if (bytes.size() > limits.max_file_bytes) {
        return {Error::ERR_INVALID_DATA,
                "Ogg Vorbis: file of " + std::to_string(bytes.size()) + " bytes is too big"};
    }
    // Declared before the decoder that reads from it, so it is destroyed after it.
    Memory_source source{bytes};
    // Read as a stream, front to back: libvorbisfile's seeking set-up searches chained streams for
    // their ends and leaks on damaged ones, and a one-pass decode needs none of it.
    const ov_callbacks callbacks{read_memory, nullptr, nullptr, nullptr};
    Vorbis_file vf;
    if (ov_open_callbacks(&source, &vf.file, nullptr, 0, callbacks) != 0)
        return corrupt("not a Vorbis stream");
    vf.open = true;

    const vorbis_info* info = ov_info(&vf.file, -1);
    if (info == nullptr) return corrupt("no stream information");
    if (info->channels < 1 || info->channels > 2) {
        return {Error::ERR_INVALID_DATA, "Ogg Vorbis: " + std::to_string(info->channels) + " channels"};
    }
    if (info->rate < MIN_SAMPLE_RATE || info->rate > MAX_SAMPLE_RATE) {
        return {Error::ERR_INVALID_DATA, "Ogg Vorbis: sample rate " + std::to_string(info->rate)};
    }
    auto pcm = std::make_shared<Pcm>();
    pcm->sample_rate = static_cast<int>(info->rate);
    pcm->channels = info->channels;
    // At 48000 Hz a limit of 300 seconds allows 14,400,000 frames.
    const int64_t max_frames = static_cast<int64_t>(limits.max_seconds * pcm->sample_rate);

    int64_t frames = 0;
    for (;;) {
        float** channels = nullptr;
        int section = 0;
        // Returns frames per channel, at most 4096 here, and points channels at buffers the
        // decoder owns, so they are copied out before the next call.
        const long got = ov_read_float(&vf.file, &channels, 4096, &section);
        if (got == 0) break;
        // A hole is a lost or damaged page, or (read front to back) the seam of a chained stream.
        if (got < 0) return corrupt("damaged data or chained streams");
        if (section != 0) return {Error::ERR_INVALID_DATA, "Ogg Vorbis: chained streams"};
        // Checked before appending, so the samples never grow past the limit, whatever length the
        // file claims.
        if (frames + got > max_frames) {
            return {Error::ERR_INVALID_DATA,
                    "Ogg Vorbis: longer than " + std::to_string(limits.max_seconds) + " s"};
        }
        // The decoder gives one array per channel, while Pcm wants them interleaved. Lossy
        // decoding can overshoot full scale, so clamping keeps Pcm's range of -1 to 1.
        for (long i = 0; i < got; ++i) {
            for (int c = 0; c < pcm->channels; ++c)
                pcm->samples.push_back(std::clamp(channels[c][i], -1.0f, 1.0f));
        }
        frames += got;
    }
    // Valid headers with no audio behind them are refused, so a successful result has at least one
    // frame.
    if (frames == 0) return corrupt("no sound");
    return std::shared_ptr<const Pcm>(std::move(pcm));
}
