#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "engine/audio/audio_player.h"
#include "engine/audio/audio_test_support.h"

namespace {

// SDL's "disk" driver writes what the device plays into a file: the whole path from players to the
// device, without sound hardware.
TEST(Sdl_audio_device, MixerPlaysThroughTheDiskDriver) {
    const std::filesystem::path file = std::filesystem::path(QUIMPA_TEST_OUTPUT_DIR) / "sdl_disk_audio.raw";
    std::filesystem::remove(file);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "1", 1);

    Audio_server audio;
    Audio_player player(audio);
    player.set_stream(
        make_pcm(4800, [](int64_t f, int) { return static_cast<float>(0.5 * std::sin(f * 0.05)); }));
    player.set_loop(true);
    player.play();
    const Status opened = audio.open_device();
    ASSERT_TRUE(opened.ok()) << opened.message;
    EXPECT_TRUE(audio.has_device());
    // Waits for sound, not for a time: the limit only keeps a broken driver from hanging the suite.
    for (int i = 0;
         i < 1000 && (!std::filesystem::exists(file) || std::filesystem::file_size(file) < 64 * 1024); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    audio.close_device();
    unsetenv("SDL_AUDIODRIVER");

    std::ifstream in(file, std::ios::binary);
    std::vector<float> samples(16 * 1024);
    in.read(reinterpret_cast<char*>(samples.data()),
            static_cast<std::streamsize>(samples.size() * sizeof(float)));
    ASSERT_EQ(in.gcount(), static_cast<std::streamsize>(samples.size() * sizeof(float)));
    float peak = 0.0f;
    for (float s : samples)
        peak = std::max(peak, std::abs(s));
    EXPECT_GT(peak, 0.4f);
    EXPECT_LE(peak, 0.5f + 1e-4f);
    EXPECT_TRUE(player.is_playing());
}

}  // namespace
