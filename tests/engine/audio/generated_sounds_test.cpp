/*
 * Decodes the sound and music files in the resource directory and checks them against a table of
 * expected lengths. expected_sounds() builds that table, load() reads and decodes a file, and the
 * first test compares rate, exact frame count and loudness. The second test looks at the samples
 * around the loop point of the ambience.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/audio/pcm.h"

namespace {

const std::filesystem::path RESOURCES = QUIMPA_RESOURCE_DIR;

Result<std::shared_ptr<const Pcm>> load(const std::string& path) {
    std::ifstream in(RESOURCES / path, std::ios::binary);
    // A missing file gets its own error with the path, so it is not mistaken for one that fails to
    // decode.
    if (!in) return {Error::ERR_FILE_NOT_FOUND, path};
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return decode_ogg_vorbis(bytes);
}

struct Sound_case {
    std::string path;
    double seconds;
};

double bars_at(double bpm) {
    // Twelve bars of four beats, in seconds: at 120 bpm, 48 beats of 0.5 s make 24 s.
    return 12 * 4 * 60.0 / bpm;
}

std::vector<Sound_case> expected_sounds() {
    std::vector<Sound_case> list = {
        {"assets/sounds/clic.ogg", 0.01},
        {"assets/sounds/playground_ambient.ogg", 24.0},
        {"assets/sounds/ding.ogg", 0.3},
        {"assets/sounds/ding2.ogg", 0.5},
        {"assets/sounds/bell.ogg", 3.5},
        {"assets/sounds/cheers.ogg", 2.5},
        {"assets/musics/title_theme.ogg", bars_at(108)},
        {"assets/musics/title_theme_calm.ogg", bars_at(108)},
        {"assets/musics/menu_song.ogg", bars_at(112)},
        {"assets/musics/hopscotch.ogg", bars_at(116)},
        {"assets/musics/marbles.ogg", bars_at(104)},
        {"assets/musics/skipping_rope.ogg", bars_at(120)},
        {"assets/musics/hide_and_seek.ogg", bars_at(100)},
        {"assets/musics/tag_along.ogg", bars_at(112)},
    };
    // Adds a numbered family of files, counted from 1; `seconds` gives the length for each number.
    const auto bank = [&list](const std::string& name, int count, auto seconds) {
        for (int i = 1; i <= count; ++i)
            list.push_back({"assets/sounds/" + name + std::to_string(i) + ".ogg", seconds(i)});
    };
    bank("slap", 6, [](int) { return 0.09; });
    bank("swing", 3, [](int) { return 0.4; });
    // Lengths cycle with the number: cry4 lasts 2.0 s, cry5 1.0 s and cry16 1.25 s.
    bank("cry", 16, [](int i) { return 1.0 + 0.25 * (i % 5); });
    bank("ice", 5, [](int) { return 1.2; });
    return list;
}

TEST(Generated_sounds, EachDecodesAtFullRateWithItsLength) {
    for (const Sound_case& c : expected_sounds()) {
        Result<std::shared_ptr<const Pcm>> pcm = load(c.path);
        ASSERT_TRUE(pcm.ok()) << c.path << ": " << pcm.message();
        const Pcm& p = *pcm.value();
        EXPECT_EQ(p.sample_rate, 48000) << c.path;
        // Rounded to the nearest frame, since some tempos give no whole count: 116 bpm makes about
        // 1191724.1 frames.
        EXPECT_EQ(p.frames(), std::lround(c.seconds * 48000)) << c.path;
        float peak = 0.0f;
        for (float s : p.samples)
            peak = std::max(peak, std::abs(s));
        // A file of the right length could still be silent; this rules that out.
        EXPECT_GT(peak, 0.1f) << c.path;
        if (c.path.find("musics/") != std::string::npos) {
            EXPECT_GE(p.length_seconds(), 20.0) << c.path;
            EXPECT_LE(p.length_seconds(), 40.0) << c.path;
        }
    }
}

TEST(Generated_sounds, AmbienceLoopsWithoutAClick) {
    Result<std::shared_ptr<const Pcm>> pcm = load("assets/sounds/playground_ambient.ogg");
    ASSERT_TRUE(pcm.ok()) << pcm.message();
    const std::vector<float>& s = pcm.value()->samples;
    // With one channel, neighbours in the vector are neighbours in time, which the step comparison
    // needs.
    ASSERT_EQ(pcm.value()->channels, 1);
    // Across the seam the sound moves no faster than it does just before and after it; a click would
    // be a jump many times its neighbours' steps.
    const size_t n = s.size();
    ASSERT_GT(n, 64u);
    double nearby_step = 0.0;
    // Takes the largest of the 15 steps at each end of the sound.
    for (size_t i = 1; i < 16; ++i) {
        nearby_step = std::max(nearby_step, static_cast<double>(std::abs(s[i] - s[i - 1])));
        nearby_step = std::max(nearby_step, static_cast<double>(std::abs(s[n - i] - s[n - i - 1])));
    }
    const double seam = std::abs(s.front() - s.back());
    EXPECT_LE(seam, 1.5 * nearby_step);
    // A fixed limit besides the relative one, so that large steps near the ends cannot excuse a
    // large jump.
    EXPECT_LT(seam, 0.05);
}

}  // namespace
