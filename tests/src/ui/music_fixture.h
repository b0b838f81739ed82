#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_server.h"
#include "engine/audio/pcm.h"
#include "test_app.h"
#include "ui/music.h"

// Made-up sounds for the music service: every path gets a mono ramp of its own, so that a mixed
// sample tells which frame of which stream it came from. Asked paths are recorded.
class Fake_sounds {
  public:
    static constexpr int RATE = 48000;

    // The ramp's height at its last frame; the calm variant falls where the theme rises.
    static double peak_of(const std::string& path) {
        return path == Music::music_path("title_theme_calm") ? -0.3 : 0.4;
    }
    static double seconds_of(const std::string& path) {
        if (path == Music::sound_path("clic")) return 0.01;
        if (path == Music::sound_path("playground_ambient")) return 4.0;
        if (path == Music::music_path("menu_song")) return 1.5;
        if (path.find("title_theme") != std::string::npos) return 2.0;
        return 3.0;
    }
    static double sample_at(const std::string& path, int64_t frame) {
        return sample_at(peak_of(path), frames_of(path), frame);
    }

    std::shared_ptr<const Pcm> get(const std::string& path) {
        asked.push_back(path);
        auto& stream = streams_[path];
        if (!stream) {
            auto pcm = std::make_shared<Pcm>();
            pcm->sample_rate = RATE;
            const double peak = peak_of(path);
            const int64_t frames = frames_of(path);
            pcm->samples.resize(static_cast<size_t>(frames));
            for (int64_t f = 0; f < frames; ++f)
                pcm->samples[static_cast<size_t>(f)] = static_cast<float>(sample_at(peak, frames, f));
            stream = std::move(pcm);
        }
        return stream;
    }
    std::shared_ptr<const Pcm> music(const std::string& name) { return get(Music::music_path(name)); }

    std::vector<std::string> asked;

  private:
    static int64_t frames_of(const std::string& path) {
        return static_cast<int64_t>(seconds_of(path) * RATE);
    }
    static double sample_at(double peak, int64_t frames, int64_t frame) {
        return peak * static_cast<double>(frame + 1) / static_cast<double>(frames + 1);
    }

    std::map<std::string, std::shared_ptr<const Pcm>> streams_;
};

// A headless App over the made-up sounds.
class Music_app {
  public:
    explicit Music_app(App_setup setup = {}) : test_(with_sounds(std::move(setup))) {}

    App& start() { return test_.start(); }
    Test_app& test() { return test_; }
    Music& music() { return test_.app().music(); }
    void step(int ticks = 1) {
        for (int i = 0; i < ticks; ++i)
            test_.app().step();
    }

    Fake_sounds& sounds() { return *sounds_; }

  private:
    App_setup with_sounds(App_setup setup) {
        setup.sound_loader = [sounds = sounds_](const std::string& path) { return sounds->get(path); };
        return setup;
    }

    std::shared_ptr<Fake_sounds> sounds_ = std::make_shared<Fake_sounds>();
    Test_app test_;
};

inline double linear(double db) {
    return Audio_server::db_to_linear(db);
}

inline constexpr int TICKS_PER_SECOND = App::PHYSICS_TICKS_PER_SECOND;

// What can be heard of the service at one moment.
struct Heard {
    double music = 0;
    double theme = 0;  // the first sub-stream's own volume
    double calm = 0;
    double ambience = 0;
    bool music_playing = false;
    bool ambience_playing = false;
    bool chaining = false;
};

inline Heard hear(const Music& music) {
    const Synced_audio_player& player = music.music_player();
    return {linear(player.volume_db()),
            linear(player.sub_stream_volume_db(0)),
            linear(player.sub_stream_volume_db(1)),
            linear(music.ambience_player().volume_db()),
            player.is_playing(),
            music.ambience_player().is_playing(),
            music.chaining()};
}

inline void expect_heard(const Heard& got, const Heard& want) {
    EXPECT_NEAR(got.music, want.music, 1e-9);
    EXPECT_NEAR(got.theme, want.theme, 1e-9);
    EXPECT_NEAR(got.calm, want.calm, 1e-9);
    EXPECT_NEAR(got.ambience, want.ambience, 1e-9);
    EXPECT_EQ(got.music_playing, want.music_playing);
    EXPECT_EQ(got.ambience_playing, want.ambience_playing);
    EXPECT_EQ(got.chaining, want.chaining);
}

// A started App over the made-up sounds, with what the tests do often.
class Music_test : public testing::Test {
  public:
    void SetUp() override { app.start(); }
    Music& music() { return app.music(); }
    void step(int ticks = 1) { app.step(ticks); }
    void play_track(const std::string& name) {
        music().load_track(name);
        music().play();
    }
    // The ambience up at full volume, as after a game's set-up.
    void ambience_up() {
        music().fade_to_ambient(0.1);
        step(10);
    }

    Music_app app;
};
