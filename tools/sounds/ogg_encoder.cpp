/*
 * Wraps libvorbis and libogg to turn float samples into a complete Ogg Vorbis stream in memory.
 * Samples go in by chunks, drain turns finished blocks into packets and full pages, and append
 * copies each page to the output. The headers must come first, and an end mark and a last flush
 * must follow the samples.
 */
#include "ogg_encoder.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstring>

namespace {

// libvorbis's state, torn down in the reverse order of its set-up.
struct Encoder {
    vorbis_info info{};
    vorbis_comment comment{};
    vorbis_dsp_state dsp{};
    vorbis_block block{};
    ogg_stream_state stream{};
    // Set once dsp, block and stream exist, so that an early return clears only info and comment.
    bool analysing = false;

    Encoder() {
        vorbis_info_init(&info);
        vorbis_comment_init(&comment);
    }
    ~Encoder() {
        if (analysing) {
            ogg_stream_clear(&stream);
            vorbis_block_clear(&block);
            vorbis_dsp_clear(&dsp);
        }
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
    }
};

// A page only points into the stream's own memory, so it is copied before the next call on the
// stream.
void append(std::vector<uint8_t>& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

// Moves every finished block through the packer into pages.
void drain(Encoder& e, std::vector<uint8_t>& out) {
    ogg_packet packet;
    ogg_page page;
    while (vorbis_analysis_blockout(&e.dsp, &e.block) == 1) {
        vorbis_analysis(&e.block, nullptr);
        vorbis_bitrate_addblock(&e.block);
        while (vorbis_bitrate_flushpacket(&e.dsp, &packet) == 1) {
            ogg_stream_packetin(&e.stream, &packet);
            // Hands out only pages that are full enough; the rest waits for later packets or the
            // final flush.
            while (ogg_stream_pageout(&e.stream, &page) != 0)
                append(out, page);
        }
    }
}

}  // namespace

std::vector<uint8_t> encode_ogg_vorbis(const std::vector<float>& samples, int channels, int sample_rate,
                                       float quality, int serial) {
    std::vector<uint8_t> out;
    Encoder e;
    if (vorbis_encode_init_vbr(&e.info, channels, sample_rate, quality) != 0) return out;
    vorbis_analysis_init(&e.dsp, &e.info);
    vorbis_block_init(&e.dsp, &e.block);
    ogg_stream_init(&e.stream, serial);
    e.analysing = true;

    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&e.dsp, &e.comment, &header, &comments, &codebooks);
    ogg_stream_packetin(&e.stream, &header);
    ogg_stream_packetin(&e.stream, &comments);
    ogg_stream_packetin(&e.stream, &codebooks);
    ogg_page page;
    // Flushing closes the header pages, because Vorbis audio has to begin on a fresh page.
    while (ogg_stream_flush(&e.stream, &page) != 0)
        append(out, page);

    constexpr size_t CHUNK = 4096;
    const size_t frames = samples.size() / static_cast<size_t>(channels);
    for (size_t start = 0; start < frames; start += CHUNK) {
        // The last chunk may be short: 14400 frames go in as three chunks of 4096 and one of 2112.
        const size_t count = std::min(CHUNK, frames - start);
        float** buffer = vorbis_analysis_buffer(&e.dsp, static_cast<int>(count));
        for (size_t i = 0; i < count; ++i) {
            for (int c = 0; c < channels; ++c)
                buffer[c][i] = samples[(start + i) * static_cast<size_t>(channels) + static_cast<size_t>(c)];
        }
        vorbis_analysis_wrote(&e.dsp, static_cast<int>(count));
        drain(e, out);
    }
    // A count of zero tells libvorbis that the input has ended, which releases the last blocks and
    // marks the final packet.
    vorbis_analysis_wrote(&e.dsp, 0);
    drain(e, out);
    while (ogg_stream_flush(&e.stream, &page) != 0)
        append(out, page);
    return out;
}
