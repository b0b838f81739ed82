/*
 * Checks what the players send to the silent mix: gain, speed, looping, end notices, voice limits,
 * distance and paired streams. A test makes an Audio_server, gives a player a generated stream,
 * calls play() and then moves time, by pulling frames with mix_frames(), by advance(), or by
 * step(). Ends found while time moves are held until poll(), which raises `finished`; step() does
 * both. The mix is interleaved stereo, so out[2 * n] is the left sample of frame n. Constant
 * streams turn the output into a reading of the gain, and ramps turn it into a reading of the
 * position.
 */
#include "engine/audio/audio_player.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/audio/audio_test_support.h"

namespace {

constexpr double INF = std::numeric_limits<double>::infinity();
// The stream helpers default to 48000 Hz on their own, so the frame counts and positions expected
// below hold only while the mixer runs at that rate too.
constexpr int RATE = Mixer::SAMPLE_RATE;

// `expected` is the left sample; the right one must be its negative.
struct Gain_case {
    const char* bus;
    double master_db;
    double music_db;
    double fx_db;
    double player_db;
    float expected;
};

TEST(Audio_player_mix, GainFollowsBusesAndPlayerInDecibels) {
    // About -6.02 dB, so wherever it appears in a case the signal is halved once more.
    const double half = Audio_server::linear_to_db(0.5);
    // Player, bus and master gains multiply with the 0.5 sample: FX with master and FX halved
    // gives 0.5 * 0.5 * 0.5 = 0.125, and Music with master at -20 dB and the player halved gives
    // 0.5 * 0.1 * 0.5 = 0.025. The last case shows that a player on Master is not touched by
    // silent Music and FX buses.
    const std::vector<Gain_case> cases = {
        {"FX", 0, 0, 0, 0, 0.5f},
        {"FX", 0, 0, half, 0, 0.25f},
        {"FX", half, 0, half, 0, 0.125f},
        {"Music", 0, -20, half, 0, 0.05f},
        {"Music", -20, 0, 0, half, 0.025f},
        {"FX", 0, 0, -INF, 0, 0.0f},
        {"Master", half, -INF, -INF, 0, 0.25f},
    };
    for (const Gain_case& c : cases) {
        Audio_server audio;
        // The volumes are set before play(), so the very first frame must have the final gain; a
        // change made during playing would glide instead.
        audio.set_bus_volume_db(Audio_server::MASTER_BUS, c.master_db);
        audio.set_bus_volume_db(Audio_server::MUSIC_BUS, c.music_db);
        audio.set_bus_volume_db(Audio_server::FX_BUS, c.fx_db);
        Audio_player player(audio);
        // Opposite signs on the two channels make a swap or a mixdown to mono show up.
        player.set_stream(make_pcm(1000, [](int64_t, int channel) { return channel == 0 ? 0.5f : -0.5f; }));
        ASSERT_TRUE(player.set_bus(c.bus));
        player.set_volume_db(c.player_db);
        player.play();
        const std::vector<float> out = mix_frames(audio, 256);
        const std::string what = std::string(c.bus) + " expecting " + std::to_string(c.expected);
        for (size_t i = 0; i < out.size(); i += 2) {
            ASSERT_NEAR(out[i], c.expected, 1e-6) << what << " frame " << i / 2;
            ASSERT_NEAR(out[i + 1], -c.expected, 1e-6) << what << " frame " << i / 2;
        }
    }
}

TEST(Audio_player_mix, BusChangeWhilePlayingGlidesToTheNewGain) {
    Audio_server audio;
    Audio_player player(audio);
    // With a constant 1.0 the output is the gain itself. The stream has to outlast the whole mix,
    // or the silence after its end would pass for the faded gain.
    player.set_stream(make_pcm(RATE, [](int64_t, int) { return 1.0f; }));
    player.set_bus("FX");
    player.play();
    // Gives the voice some frames at full gain, so that there is a current gain to glide from.
    mix_frames(audio, 64);
    audio.set_bus_volume_db(Audio_server::FX_BUS, -INF);
    // Two ramp lengths: the glide fills the first, and the second shows that the gain then stays
    // at zero.
    const std::vector<float> out = mix_frames(audio, 2 * Mixer::GAIN_RAMP_FRAMES);
    EXPECT_GT(out[0], 0.9f);  // no step to silence
    // Compares each left sample with the one before, up to the last frame of the ramp: the fall
    // may pause but not turn back.
    for (size_t i = 2; i < static_cast<size_t>(2 * Mixer::GAIN_RAMP_FRAMES); i += 2)
        ASSERT_LE(out[i], out[i - 2]) << "frame " << i / 2;
    // Left sample of frame GAIN_RAMP_FRAMES, the first one after the glide; it must be exactly
    // zero, not merely close.
    EXPECT_EQ(out[2 * Mixer::GAIN_RAMP_FRAMES], 0.0f);
    EXPECT_EQ(out.back(), 0.0f);
}

struct Pitch_case {
    double pitch;
    int stream_rate;
    int64_t stream_frames;
    int64_t duration_frames;  // at the mixer's rate
};

TEST(Audio_player_mix, PitchAndStreamRateScaleTheDuration) {
    // The duration is stream_frames * RATE / (stream_rate * pitch): 2400 frames at 24000 Hz last
    // 4800 mixed frames at pitch 1 and 2400 at pitch 2.
    const std::vector<Pitch_case> cases = {
        {1.0, RATE, 4800, 4800},  {2.0, RATE, 4800, 2400},  {0.5, RATE, 4800, 9600},
        {1.0, 24000, 2400, 4800}, {2.0, 24000, 2400, 2400},
    };
    for (const Pitch_case& c : cases) {
        Audio_server audio;
        Audio_player player(audio);
        player.set_stream(ramp_pcm(c.stream_frames, c.stream_rate));
        player.set_pitch_scale(c.pitch);
        player.play();
        const std::string what =
            "pitch " + std::to_string(c.pitch) + " rate " + std::to_string(c.stream_rate);
        // Stops one frame short of the end, so that the single frame mixed afterwards pins the end
        // to the exact frame.
        const std::vector<float> out = mix_frames(audio, c.duration_frames - 1);
        EXPECT_TRUE(player.is_playing()) << what;
        // Frame n reads the stream at n * step, interpolated; the ramp makes that the ramp's value there.
        const double step = c.pitch * c.stream_rate / RATE;
        // The odd stride also lands on fractional reads: at step 0.5, frame 97 reads the stream at
        // 48.5, halfway between two samples.
        for (int64_t n = 0; n < c.duration_frames - 1; n += 97) {
            ASSERT_NEAR(out[2 * n], n * step / c.stream_frames, 1e-5) << what << " frame " << n;
        }
        mix_frames(audio, 1);
        EXPECT_FALSE(player.is_playing()) << what;
    }
}

TEST(Audio_player_mix, LoopWrapsToTheStart) {
    Audio_server audio;
    Audio_player player(audio);
    int finished = 0;
    player.finished.connect_free([&] { ++finished; });
    player.set_stream(ramp_pcm(1000));
    player.set_loop(true);
    player.play();
    // 2500 frames go through the 1000-frame loop twice and leave it at 500. Mixed frame 1000 is
    // stream frame 0 again, and 2250 is stream frame 250, hence 0.25.
    const std::vector<float> out = mix_frames(audio, 2500);
    audio.poll();
    EXPECT_TRUE(player.is_playing());
    EXPECT_EQ(finished, 0);
    EXPECT_NEAR(player.get_playback_position(), 500.0 / RATE, 1e-9);
    EXPECT_FLOAT_EQ(out[2 * 999], 0.999f);
    EXPECT_FLOAT_EQ(out[2 * 1000], 0.0f);
    EXPECT_FLOAT_EQ(out[2 * 2250], 0.25f);
}

TEST(Audio_player_mix, PlaysFromAPosition) {
    Audio_server audio;
    Audio_player player(audio);
    player.set_stream(ramp_pcm(4800));
    // 0.01 s is frame 480, whose ramp value is 480 / 4800 = 0.1. The position can be read before
    // anything is mixed; after 100 frames the last one heard is 579 and the next is 580.
    player.play(0.01);
    EXPECT_NEAR(player.get_playback_position(), 0.01, 1e-9);
    const std::vector<float> out = mix_frames(audio, 100);
    EXPECT_FLOAT_EQ(out[0], 0.1f);
    EXPECT_FLOAT_EQ(out[2 * 99], 579.0f / 4800.0f);
    EXPECT_NEAR(player.get_playback_position(), 580.0 / RATE, 1e-9);

    // Playing from the end or past it ends at once, with its notice; a negative position starts at 0.
    int finished = 0;
    player.finished.connect_free([&] { ++finished; });
    // The player is still at frame 580 here, so this is a restart over a running stream. The
    // stream lasts only 0.1 s, and the end is noticed once a frame is mixed.
    player.play(5.0);
    mix_frames(audio, 1);
    audio.poll();
    EXPECT_FALSE(player.is_playing());
    EXPECT_EQ(finished, 1);
    player.play(-3.0);
    EXPECT_EQ(player.get_playback_position(), 0.0);
}

TEST(Audio_player_mix, FinishedIsRaisedOnceByPollOnly) {
    Audio_server audio;
    Audio_player player(audio);
    int finished = 0;
    player.finished.connect_free([&] { ++finished; });
    player.set_stream(ramp_pcm(480));
    player.play();
    // 0.02 s is 960 frames, twice the stream, so the voice has ended, yet the signal has to wait
    // for poll().
    audio.advance(0.02);
    EXPECT_FALSE(player.is_playing());
    EXPECT_EQ(finished, 0) << "the mixer never raises signals itself";
    audio.poll();
    EXPECT_EQ(finished, 1);
    audio.step(0.1);
    EXPECT_EQ(finished, 1);

    player.play();
    // 240 frames, half of the stream, so stop() comes before the natural end and leaves no notice
    // for the later step.
    audio.step(0.005);
    player.stop();  // a stop is not an end
    audio.step(0.1);
    EXPECT_EQ(finished, 1);
    player.play();
    audio.step(0.1);
    EXPECT_EQ(finished, 2);
}

TEST(Audio_player_mix, HandlersMayDestroyPlayersDuringPoll) {
    Audio_server audio;
    auto first = std::make_unique<Audio_player>(audio);
    auto second = std::make_unique<Audio_player>(audio);
    int second_finished = 0;
    // Both players end in the same step, so the second has a notice waiting when the first one's
    // handler destroys it; that notice must be dropped. The test relies on the first player's
    // notice being raised first.
    first->finished.connect_free([&] { second.reset(); });
    second->finished.connect_free([&] { ++second_finished; });
    for (Audio_player* p : {first.get(), second.get()}) {
        p->set_stream(ramp_pcm(100));
        p->play();
    }
    // 480 frames, well past both 100-frame streams.
    audio.step(0.01);
    EXPECT_EQ(second, nullptr);
    EXPECT_EQ(second_finished, 0);
    // A player made in the freed voice starts with no pending notice.
    Audio_player third(audio);
    int third_finished = 0;
    third.finished.connect_free([&] { ++third_finished; });
    audio.poll();
    EXPECT_EQ(third_finished, 0);
}

TEST(Audio_player_mix, AdvanceCarriesFractionsOfAFrame) {
    Audio_server audio;
    Audio_player player(audio);
    player.set_stream(ramp_pcm(2 * RATE));
    player.play();
    // A tick is 800 frames at 48000 Hz. Were a frame lost to rounding on every tick, the position
    // would end 60 frames short, while the check allows one.
    for (int tick = 0; tick < 60; ++tick)
        audio.advance(1.0 / 60.0);
    EXPECT_NEAR(player.get_playback_position(), 1.0, 1.0 / RATE);
}

struct Time_case {
    double pitch;
    bool loop;
    double seconds;
};

TEST(Audio_player_mix, AdvanceMovesVoicesAsMixingWould) {
    // The stream is 4800 frames and starts at 480. At pitch 2 without a loop, the first tick
    // covers 4800 stream frames and passes the end; at pitch 1.5 the loop wraps four times, and
    // the other two non-looping cases stop before the end.
    const std::vector<Time_case> cases = {
        {1.0, false, 0.05}, {1.5, true, 0.3}, {0.7, false, 0.1}, {2.0, false, 0.3}, {1.0, true, 0.1},
    };
    for (const Time_case& c : cases) {
        Audio_server mixed, advanced;
        Audio_player a(mixed), b(advanced);
        int a_finished = 0, b_finished = 0;
        a.finished.connect_free([&] { ++a_finished; });
        b.finished.connect_free([&] { ++b_finished; });
        for (Audio_player* p : {&a, &b}) {
            p->set_stream(ramp_pcm(RATE / 10));
            p->set_pitch_scale(c.pitch);
            p->set_loop(c.loop);
            p->play(0.01);
        }
        const std::string what = "pitch " + std::to_string(c.pitch) + (c.loop ? " looping" : "");
        for (int tick = 0; tick < 6; ++tick) {
            // The durations divide into whole frames per tick, such as 0.05 s into six ticks of
            // 400, so rounding does not set the two servers apart.
            mix_frames(mixed, std::lround(c.seconds * RATE / 6));
            advanced.advance(c.seconds / 6);
            mixed.poll();
            advanced.poll();
            ASSERT_EQ(a.is_playing(), b.is_playing()) << what << " tick " << tick;
            ASSERT_NEAR(a.get_playback_position(), b.get_playback_position(), 1e-6)
                << what << " tick " << tick;
            ASSERT_EQ(a_finished, b_finished) << what << " tick " << tick;
        }
    }
}

TEST(Audio_player_mix, PlayersBeyondTheVoiceTableStaySilent) {
    Audio_server audio;
    std::vector<std::unique_ptr<Audio_player>> players;
    // One player more than there are voices: the last gets none, and its play() has no effect.
    for (int i = 0; i <= Mixer::MAX_VOICES; ++i)
        players.push_back(std::make_unique<Audio_player>(audio));
    Audio_player& extra = *players.back();
    extra.set_stream(ramp_pcm(100));
    extra.play();
    EXPECT_FALSE(extra.is_playing());
    players.front().reset();  // a freed voice goes to the next player made
    Audio_player late(audio);
    late.set_stream(ramp_pcm(100));
    late.play();
    EXPECT_TRUE(late.is_playing());
}

TEST(Audio_player_mix, ChangingTheStreamStopsThePlayer) {
    Audio_server audio;
    Audio_player player(audio);
    player.set_stream(ramp_pcm(1000));
    player.play();
    mix_frames(audio, 10);
    // The new stream must also drop the old position: after another 10 frames the player stands at
    // 10, not 20.
    player.set_stream(ramp_pcm(2000));
    EXPECT_FALSE(player.is_playing());
    player.play();
    mix_frames(audio, 10);
    EXPECT_NEAR(player.get_playback_position(), 10.0 / RATE, 1e-9);
}

struct Placement_case {
    Vector2 listener;
    Vector2 position;
    double attenuation;
    float expected;
};

TEST(Audio_player_2d_mix, AttenuatedByDistanceFromTheListener) {
    // The gain is (1 - distance / max_distance) raised to the attenuation: (300, 400) is 500 away
    // and gives 0.5, and 600 away with attenuation 2 gives 0.4 * 0.4 = 0.16. At the maximum
    // distance and beyond it is 0.
    const std::vector<Placement_case> cases = {
        {{0, 0}, {0, 0}, 1.0, 1.0f},    {{0, 0}, {300, 400}, 1.0, 0.5f}, {{100, 100}, {100, 600}, 1.0, 0.5f},
        {{0, 0}, {0, 600}, 2.0, 0.16f}, {{0, 0}, {1000, 0}, 1.0, 0.0f},  {{0, 0}, {0, -5000}, 1.0, 0.0f},
    };
    for (const Placement_case& c : cases) {
        Audio_server audio;
        Audio_player_2d player(audio);
        player.set_stream(make_pcm(1000, [](int64_t, int) { return 1.0f; }));
        player.set_max_distance(1000);
        player.set_attenuation(c.attenuation);
        audio.set_listener_position(c.listener);
        player.set_position(c.position);
        player.play();
        const std::vector<float> out = mix_frames(audio, 16);
        // The first frame has to carry the placed gain already, without gliding in from full
        // volume.
        EXPECT_NEAR(out[0], c.expected, 1e-6) << c.position.x << "," << c.position.y;
        EXPECT_NEAR(out.back(), c.expected, 1e-6) << c.position.x << "," << c.position.y;
    }
}

TEST(Audio_player_2d_mix, FollowsTheListenerWhilePlaying) {
    Audio_server audio;
    Audio_player_2d player(audio);
    player.set_stream(make_pcm(RATE, [](int64_t, int) { return 1.0f; }));
    player.set_max_distance(1000);
    player.set_position({500, 0});
    player.play();
    EXPECT_NEAR(mix_frames(audio, 1)[0], 0.5f, 1e-6);
    audio.set_listener_position({500, 0});
    // The listener now stands on the player, so the gain glides from 0.5 to 1; only the last
    // frame, past the ramp, is compared.
    EXPECT_NEAR(mix_frames(audio, 2 * Mixer::GAIN_RAMP_FRAMES).back(), 1.0f, 1e-6);
    player.set_max_distance(-1);  // refused
    player.set_attenuation(0);    // refused
    // A refused value leaves the earlier one in place; 1.0 is the attenuation the player was made
    // with, as no valid one was set here.
    EXPECT_EQ(player.max_distance(), 1000);
    EXPECT_EQ(player.attenuation(), 1.0);
}

TEST(Synced_audio_player_mix, SubStreamsStayAlignedThroughVolumeChangesAndACrossFade) {
    constexpr int64_t LENGTH = 4 * RATE;
    constexpr int64_t BLOCK = 480;
    Audio_server audio;
    Synced_audio_player pair(audio);
    pair.set_bus("Music");
    pair.set_sub_stream(0, ramp_pcm(LENGTH));
    pair.set_sub_stream(1, ramp_pcm(LENGTH));
    pair.set_sub_stream_volume_db(1, -INF);
    pair.set_loop(true);
    pair.play(1.0);

    // While the two volumes sum to one, aligned copies of one ramp mix back to the ramp itself.
    int64_t frame = RATE;
    const auto expect_ramp = [&](const std::vector<float>& out, const std::string& what) {
        for (size_t i = 0; i < out.size(); i += 2) {
            const int64_t at = (frame + static_cast<int64_t>(i / 2)) % LENGTH;
            // A failed ASSERT returns from the lambda only: the test goes on, with `frame` not
            // moved.
            ASSERT_NEAR(out[i], static_cast<float>(at) / LENGTH, 2e-5) << what << " frame " << at;
        }
        frame += static_cast<int64_t>(out.size() / 2);
    };
    expect_ramp(mix_frames(audio, BLOCK), "before");
    const int steps = 50;
    for (int step = 1; step <= steps; ++step) {
        // r falls from 0.98 to exactly 0 at step 50, which becomes -INF dB for the first
        // sub-stream and 0 dB for the second, the values read back at the end.
        const double r = 1.0 - static_cast<double>(step) / steps;
        pair.set_sub_stream_volume_db(0, Audio_server::linear_to_db(r));
        pair.set_sub_stream_volume_db(1, Audio_server::linear_to_db(1.0 - r));
        expect_ramp(mix_frames(audio, BLOCK), "fade step " + std::to_string(step));
    }
    // Volume changes of the whole pair keep the position too; then the fade is over and the loop wraps.
    pair.set_volume_db(Audio_server::linear_to_db(0.5));
    // The output is scaled during these two glides, so it is not compared with the ramp; only the
    // frame count is kept up.
    mix_frames(audio, Mixer::GAIN_RAMP_FRAMES);
    frame += Mixer::GAIN_RAMP_FRAMES;
    pair.set_volume_db(0.0);
    mix_frames(audio, Mixer::GAIN_RAMP_FRAMES);
    frame += Mixer::GAIN_RAMP_FRAMES;
    // Three more seconds take the count past LENGTH, so this stretch crosses the loop's seam.
    expect_ramp(mix_frames(audio, 3 * RATE), "after");
    EXPECT_NEAR(pair.get_playback_position(), static_cast<double>(frame % LENGTH) / RATE, 1e-6);
    EXPECT_EQ(pair.sub_stream_volume_db(0), -INF);
    EXPECT_EQ(pair.sub_stream_volume_db(1), 0.0);
}

TEST(Synced_audio_player_mix, TheLongerSubStreamSetsTheLength) {
    Audio_server audio;
    Synced_audio_player pair(audio);
    int finished = 0;
    pair.finished.connect_free([&] { ++finished; });
    pair.set_sub_stream(0, make_pcm(100, [](int64_t, int) { return 0.25f; }));
    pair.set_sub_stream(1, make_pcm(200, [](int64_t, int) { return 0.5f; }));
    pair.set_sub_stream(7, ramp_pcm(10));  // ignored
    pair.play();
    // One frame short of the longer stream. At frame 50 both sound, 0.25 + 0.5 = 0.75; at 150 only
    // the second is left. The step that follows ends the pair, with one notice for both.
    const std::vector<float> out = mix_frames(audio, 199);
    EXPECT_FLOAT_EQ(out[2 * 50], 0.75f);
    EXPECT_FLOAT_EQ(out[2 * 150], 0.5f);
    audio.step(0.001);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(pair.sub_stream(7), nullptr);
}

}  // namespace
