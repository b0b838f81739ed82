/*
 * Encodes short tones to Ogg Vorbis in memory and gives them to decode_ogg_vorbis(), whole,
 * damaged, cut, chained or over a limit. tone() is deterministic, so a test can make the original
 * samples again and compare them with the decoded ones. Errors tell two cases apart:
 * ERR_FILE_CORRUPT for input that is not readable Vorbis, and ERR_INVALID_DATA for a readable
 * stream that exceeds what is accepted.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/pcm.h"
#include "ogg_encoder.h"

namespace {

constexpr double PI = 3.14159265358979323846;

std::vector<float> tone(int64_t frames, int channels, int rate) {
    std::vector<float> samples;
    for (int64_t f = 0; f < frames; ++f) {
        // Channel 0 has 440 Hz and channel 1 has 550 Hz, so swapped or merged channels would not
        // match the original.
        for (int c = 0; c < channels; ++c)
            samples.push_back(static_cast<float>(0.5 * std::sin(2.0 * PI * (440.0 + 110.0 * c) * f / rate)));
    }
    return samples;
}

std::vector<uint8_t> encoded_tone(int64_t frames, int channels = 1, int rate = 48000) {
    return encode_ogg_vorbis(tone(frames, channels, rate), channels, rate, 0.3f, 42);
}

struct Format_case {
    int channels;
    int rate;
    int64_t frames;
};

TEST(Ogg_decoder, DecodesLengthRateAndSound) {
    // Vorbis blocks have power-of-two sizes, so lengths such as 12345 come out exact only if the
    // decoder trims the end of the last block.
    const std::vector<Format_case> cases = {
        {1, 48000, 24000}, {2, 48000, 12345}, {2, 44100, 44100}, {1, 22050, 700}};
    for (const Format_case& c : cases) {
        const std::string what = std::to_string(c.channels) + " channels at " + std::to_string(c.rate);
        const std::vector<uint8_t> bytes = encoded_tone(c.frames, c.channels, c.rate);
        ASSERT_FALSE(bytes.empty()) << what;
        Result<std::shared_ptr<const Pcm>> pcm = decode_ogg_vorbis(bytes);
        ASSERT_TRUE(pcm.ok()) << what << ": " << pcm.message();
        const Pcm& p = *pcm.value();
        EXPECT_EQ(p.channels, c.channels) << what;
        EXPECT_EQ(p.sample_rate, c.rate) << what;
        EXPECT_EQ(p.frames(), c.frames) << what;
        const std::vector<float> original = tone(c.frames, c.channels, c.rate);
        // Vorbis is lossy, so samples are not compared one by one: the summed squared error must
        // stay under 1% of the signal's energy.
        double error = 0.0, energy = 0.0;
        for (size_t i = 0; i < original.size(); ++i) {
            error += (p.samples[i] - original[i]) * (p.samples[i] - original[i]);
            energy += original[i] * original[i];
        }
        EXPECT_LT(error, 0.01 * energy) << what;
    }
}

TEST(Ogg_decoder, RefusesWhatIsNotVorbis) {
    const std::vector<uint8_t> good = encoded_tone(4800);
    // Nothing at all, the page marker alone, bytes with no marker, and a cut within the Vorbis
    // headers, before any audio.
    std::vector<std::vector<uint8_t>> inputs = {
        {},
        {'O', 'g', 'g', 'S'},
        std::vector<uint8_t>(5000, 0xff),
        std::vector<uint8_t>(good.begin(), good.begin() + 60),
    };
    std::vector<uint8_t> no_magic = good;
    no_magic[0] = 'X';
    inputs.push_back(no_magic);
    for (size_t i = 0; i < inputs.size(); ++i) {
        Result<std::shared_ptr<const Pcm>> pcm = decode_ogg_vorbis(inputs[i]);
        EXPECT_FALSE(pcm.ok()) << "input " << i;
        EXPECT_EQ(pcm.error(), Error::ERR_FILE_CORRUPT) << "input " << i;
    }
}

TEST(Ogg_decoder, DamagedAudioPagesAreAnError) {
    const std::vector<uint8_t> good = encoded_tone(48000);
    std::vector<uint8_t> damaged = good;
    // Ogg pages carry a checksum, so changed bytes in the middle spoil a page; the decoder must
    // report that, not return the sound with a gap.
    for (size_t i = good.size() / 2; i < good.size() / 2 + 16; ++i)
        damaged[i] ^= 0x5a;
    Result<std::shared_ptr<const Pcm>> pcm = decode_ogg_vorbis(damaged);
    EXPECT_FALSE(pcm.ok());
}

TEST(Ogg_decoder, AnyCutOrFlippedByteIsSafe) {
    const std::vector<uint8_t> good = encoded_tone(9600, 2);
    for (size_t cut = 0; cut < good.size(); cut += 97) {
        const std::vector<uint8_t> part(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut));
        Result<std::shared_ptr<const Pcm>> pcm = decode_ogg_vorbis(part);
        // A cut stream may decode or fail; if it decodes, it must not hold more frames than were
        // encoded.
        if (pcm.ok()) {
            EXPECT_LE(pcm.value()->frames(), 9600) << "cut at " << cut;
        }
    }
    for (size_t at = 0; at < good.size(); at += 13) {
        std::vector<uint8_t> flipped = good;
        flipped[at] ^= 0x80;
        Result<std::shared_ptr<const Pcm>> pcm = decode_ogg_vorbis(flipped);
        if (pcm.ok()) {
            // Counts samples, not frames, as a flipped header byte could also change the channel
            // count: at most 2 * 9600 = 19200 values.
            EXPECT_LE(pcm.value()->samples.size(), 2u * 9600) << "flipped at " << at;
        }
    }
}

// A file is one stream: a second one chained after it is refused, whatever its format.
TEST(Ogg_decoder, ChainedStreamsAreRefused) {
    // With one channel the second stream has the format of the first; with two it differs.
    for (const int channels : {1, 2}) {
        std::vector<uint8_t> chain = encoded_tone(4800);
        const std::vector<uint8_t> second =
            encode_ogg_vorbis(tone(2400, channels, 48000), channels, 48000, 0.3f, 43);
        chain.insert(chain.end(), second.begin(), second.end());
        EXPECT_FALSE(decode_ogg_vorbis(chain).ok()) << channels;
    }
}

TEST(Ogg_decoder, LimitsBoundWhatAFileMayCost) {
    const std::vector<uint8_t> bytes = encoded_tone(48000);
    // The tone is 48000 frames at 48000 Hz, 1 s, twice this limit.
    Result<std::shared_ptr<const Pcm>> too_long = decode_ogg_vorbis(bytes, {.max_seconds = 0.5});
    EXPECT_EQ(too_long.error(), Error::ERR_INVALID_DATA);
    Result<std::shared_ptr<const Pcm>> too_big =
        decode_ogg_vorbis(bytes, {.max_file_bytes = bytes.size() - 1});
    EXPECT_EQ(too_big.error(), Error::ERR_INVALID_DATA);
    // Both limits are inclusive: a file of exactly the allowed size and length still decodes.
    EXPECT_TRUE(decode_ogg_vorbis(bytes, {.max_file_bytes = bytes.size(), .max_seconds = 1.0}).ok());

    const std::vector<uint8_t> surround = encode_ogg_vorbis(tone(4800, 3, 48000), 3, 48000, 0.3f, 1);
    // Empty input would be refused as corrupt, so this makes sure that the refusal below comes
    // from the three channels.
    ASSERT_FALSE(surround.empty());
    EXPECT_EQ(decode_ogg_vorbis(surround).error(), Error::ERR_INVALID_DATA);
}

}  // namespace
