// The mixer at work: sixteen voices, each resampled at its own pitch, mixed one device buffer at a time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/audio_player.h"

static void BM_mix_sixteen_pitched_voices(benchmark::State& state) {
    constexpr int FRAMES = 512;
    constexpr int VOICES = 16;
    auto pcm = std::make_shared<Pcm>();
    pcm->channels = 2;
    for (int f = 0; f < 2 * Mixer::SAMPLE_RATE; ++f) {
        pcm->samples.push_back(static_cast<float>(0.1 * std::sin(f * 0.03)));
        pcm->samples.push_back(static_cast<float>(0.1 * std::sin(f * 0.05)));
    }
    Audio_server audio;
    std::vector<std::unique_ptr<Audio_player>> players;
    for (int i = 0; i < VOICES; ++i) {
        auto& player = *players.emplace_back(std::make_unique<Audio_player>(audio));
        player.set_stream(pcm);
        player.set_bus(i % 2 == 0 ? Audio_server::FX_BUS : Audio_server::MUSIC_BUS);
        player.set_pitch_scale(0.75 + 0.05 * i);  // none at 1: every voice interpolates
        player.set_loop(true);
        player.play(0.1 * i);
    }
    std::vector<float> out(FRAMES * Mixer::CHANNELS);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        audio.mix(out);
        benchmark::DoNotOptimize(out.data());
    }
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    // Seconds spent mixing per second of sound: the share of one core the mix takes.
    const double played = static_cast<double>(state.iterations()) * FRAMES / Mixer::SAMPLE_RATE;
    state.counters["mix_to_real_time"] = spent.count() / played;
}
BENCHMARK(BM_mix_sixteen_pitched_voices);
