/*
 * Cuts into running fades of the music service with a stop, a new start, a second fade, the
 * natural end of a track or a late end notice, and checks what is left. The tests drive a started
 * headless app tick by tick and read volumes, streams and positions back, mostly through hear(). A
 * fade of 1.0 lasts 60 ticks, and tick k after its call sees the remaining share 1 - (k - 1) / 60,
 * so step(31) lands exactly on one half. Step counts therefore depend on the made-up track lengths
 * and have to change together with them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "ui/music.h"
#include "ui/music_fixture.h"

namespace {

// A fade running when the music is stopped or something new starts: its music side is dropped, its
// ambience side runs to its end.
struct Interrupt_case {
    const char* name;
    Music::Fade_type fade;
    const char* op;  // "stop", "start_title_track" or "play"
};
void PrintTo(const Interrupt_case& c, std::ostream* out) {
    *out << c.name;
}

class Interrupted_fade_test : public Music_test, public testing::WithParamInterface<Interrupt_case> {
  public:
    void start_fade(Music::Fade_type type) {
        switch (type) {
            case Music::FADE_TO_AMBIENT: music().fade_to_ambient(1.0); break;
            case Music::FADE_OUT: music().fade_out(1.0); break;
            case Music::FADE_AMBIENT_OUT: music().fade_ambient_out(1.0); break;
            // FAIL returns from this helper alone: the test is marked as failed, but its body
            // carries on after the call.
            default: FAIL();
        }
    }
    // The texts have to match the table exactly; one that fits no branch interrupts nothing.
    void run(const std::string& op) {
        if (op == "stop") music().stop();
        if (op == "start_title_track") music().start_title_track();
        if (op == "play") music().play();
    }
};

TEST_P(Interrupted_fade_test, MusicSideNeverRunsAgainWhileTheAmbienceSideEnds) {
    const Interrupt_case& c = GetParam();
    music().load_track("skipping_rope");
    // The ambience must already be up to be seen going down. This comes before the menu track
    // because ambience_up also fades the music to 0, and the start of the menu song brings it back
    // to full.
    if (c.fade == Music::FADE_AMBIENT_OUT) ambience_up();
    music().start_menu_track();
    start_fade(c.fade);
    step(31);  // halfway
    run(c.op);
    // The operation acts without a step, so this snapshot is the baseline: later ticks must leave
    // the music exactly here, whatever volume the operation has set.
    const Heard after_op = hear(music());
    const std::shared_ptr<const Pcm> playing = music().music_player().sub_stream(0);

    step(15);
    Heard now = hear(music());
    EXPECT_DOUBLE_EQ(now.music, after_op.music);
    EXPECT_EQ(now.music_playing, after_op.music_playing);
    // Tick 46 leaves 1 - 45 / 60 = 0.25 of the fade, so the ambience is at 0.75 on its way up or
    // at 0.25 on its way down. FADE_OUT has no ambience side, so there the snapshot value must
    // hold.
    const double ambience_now = c.fade == Music::FADE_TO_AMBIENT    ? 0.75
                                : c.fade == Music::FADE_AMBIENT_OUT ? 0.25
                                                                    : after_op.ambience;
    EXPECT_NEAR(now.ambience, ambience_now, 1e-9);

    // Tick 66 is past tick 61, where the share reaches 0. The 90 ticks of the menu song are not
    // over yet, so a natural end cannot explain a change.
    step(20);  // past the fade's end
    now = hear(music());
    EXPECT_FALSE(music().is_fading());
    EXPECT_DOUBLE_EQ(now.music, after_op.music);
    EXPECT_EQ(now.music_playing, std::string(c.op) != "stop");
    EXPECT_EQ(music().music_player().sub_stream(0), playing);
    switch (c.fade) {
        case Music::FADE_TO_AMBIENT:
            EXPECT_DOUBLE_EQ(now.ambience, 1.0);
            // The end of this fade switches chaining off, even after start_title_track, which by
            // itself turns it on.
            EXPECT_FALSE(now.chaining);
            break;
        case Music::FADE_AMBIENT_OUT:
            EXPECT_DOUBLE_EQ(now.ambience, 0.0);
            EXPECT_FALSE(now.ambience_playing);
            break;
        default:
            EXPECT_DOUBLE_EQ(now.ambience, after_op.ambience);
            EXPECT_EQ(now.chaining, after_op.chaining);
    }
}

// The case names become part of the test names, so they must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Music, Interrupted_fade_test,
    testing::Values(Interrupt_case{"to_ambient_stop", Music::FADE_TO_AMBIENT, "stop"},
                    Interrupt_case{"to_ambient_title", Music::FADE_TO_AMBIENT, "start_title_track"},
                    Interrupt_case{"to_ambient_play", Music::FADE_TO_AMBIENT, "play"},
                    Interrupt_case{"out_stop", Music::FADE_OUT, "stop"},
                    Interrupt_case{"out_title", Music::FADE_OUT, "start_title_track"},
                    Interrupt_case{"out_play", Music::FADE_OUT, "play"},
                    Interrupt_case{"ambient_out_title", Music::FADE_AMBIENT_OUT, "start_title_track"},
                    Interrupt_case{"ambient_out_play", Music::FADE_AMBIENT_OUT, "play"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Music_test, NewFadeTakesOverAndTheFirstOneNeverEnds) {
    play_track("hopscotch");
    music().fade_out(1.0);
    step(31);
    music().fade_ambient_out(1.0);
    step(70);
    // The type stays readable after the fade is over; tick 70 is past its end at 61.
    EXPECT_EQ(music().fade_type, Music::FADE_AMBIENT_OUT);
    EXPECT_TRUE(music().music_player().is_playing());
    // The first fade had come down to 1 - 30 / 60 = 0.5 when it was replaced. It is neither
    // finished nor undone, so the music keeps playing at half volume.
    EXPECT_NEAR(linear(music().music_player().volume_db()), 0.5, 1e-9);
}

TEST_F(Music_test, MenuTrackDuringTheScoreboardCrossFadeChangesNothing) {
    music().start_title_track();
    step(TICKS_PER_SECOND);
    music().cross_fade_title_track();
    step(11);
    const Heard before = hear(music());
    const double position = music().music_player().get_playback_position();
    music().start_menu_track();
    expect_heard(hear(music()), before);
    EXPECT_EQ(music().music_player().get_playback_position(), position);
    EXPECT_EQ(music().music_player().sub_stream(0), app.sounds().music("title_theme"));

    // 11 + 25 = 36 ticks are more than the 30 of the cross fade, so the calm variant has taken
    // over completely.
    step(25);
    expect_heard(hear(music()),
                 {.music = 1, .theme = 0, .calm = 1, .ambience = 1, .music_playing = true, .chaining = true});
    // The menu song comes when the title music ends.
    step(2 * TICKS_PER_SECOND - 97);  // the last frame of the 2 s title music
    // 60 + 11 + 25 + 23 = 119 of the title's 120 ticks are played here; the next step ends it.
    EXPECT_EQ(music().music_player().sub_stream(0), app.sounds().music("title_theme"));
    step(1);
    EXPECT_EQ(music().music_player().sub_stream(0), app.sounds().music("menu_song"));
}

// The mix of the music bus over `frames` frames from where the music player is now, as the expected
// sum of the pair's sub-streams at one shared position.
void expect_pair_at_one_position(Music_app& app, double theme, double calm) {
    Audio_server& audio = app.test().app().audio();
    // Rounded because the position is in seconds and a plain cast could land one frame short: 0.75
    // s is frame 36000.
    const auto frame = static_cast<int64_t>(
        std::llround(app.music().music_player().get_playback_position() * Fake_sounds::RATE));
    // Taken from the server, so the expectation holds at whatever volume the bus has.
    const double gain = audio.effective_gain(Audio_server::MUSIC_BUS);
    std::vector<float> out(2 * 64);
    audio.mix(out);
    for (int i = 0; i < 64; ++i) {
        // The ramps head for 0.4 and -0.3, so theme and calm each leave their own mark on the sum.
        const double want =
            gain * (theme * Fake_sounds::sample_at(Music::music_path("title_theme"), frame + i) +
                    calm * Fake_sounds::sample_at(Music::music_path("title_theme_calm"), frame + i));
        // The output is interleaved stereo, and the mono ramps must come out equal on both sides.
        ASSERT_NEAR(out[2 * i], want, 1e-6) << "frame " << frame + i;
        ASSERT_NEAR(out[2 * i + 1], want, 1e-6) << "frame " << frame + i;
    }
}

TEST_F(Music_test, TitlePairStaysSampleAlignedThroughTheCrossFade) {
    music().start_title_track();
    step(45);
    // 45 ticks of 800 frames: the pair has played exactly that far, side by side.
    EXPECT_NEAR(music().music_player().get_playback_position(), 45.0 / TICKS_PER_SECOND, 1e-12);
    expect_pair_at_one_position(app, 1, 0);
    music().cross_fade_title_track();
    // Tick 16 of 30 sees 1 - 15 / 30 = 0.5, where both variants are equally loud.
    step(16);
    expect_pair_at_one_position(app, 0.5, 0.5);
    step(20);
    expect_pair_at_one_position(app, 0, 1);
}

TEST_F(Music_test, FadeWithoutDurationEndsAtOnce) {
    play_track("hopscotch");
    music().fade_out(0);
    // No step comes before these checks: with a duration of 0 the end must be reached inside the
    // call.
    EXPECT_FALSE(music().is_fading());
    EXPECT_FALSE(music().music_player().is_playing());
    EXPECT_EQ(linear(music().music_player().volume_db()), 0.0);
}

TEST_F(Music_test, MenuSongStartedAfterTheMusicEndedLeavesItsFadeBehind) {
    play_track("hopscotch");  // 3 s
    step(150);
    music().fade_out(1.0);
    step(31);  // the track ended meanwhile
    // 150 + 31 = 181 ticks exceed the 180 of the track, while the fade is only halfway. The case
    // needs exactly this state, a silent player with a fade still running.
    ASSERT_FALSE(music().music_player().is_playing());
    ASSERT_TRUE(music().is_fading());
    music().start_menu_track();
    step(40);
    // 31 + 40 = 71 ticks are past the old fade's end but within the menu song's 90, so a stopped
    // or silent player here would be the old fade's doing.
    EXPECT_TRUE(music().music_player().is_playing());
    EXPECT_EQ(music().music_player().sub_stream(0), app.sounds().music("menu_song"));
    EXPECT_EQ(linear(music().music_player().volume_db()), 1.0);
}

TEST_F(Music_test, EndNoticeOfTheOldMusicDoesNotReplaceTheNewOne) {
    music().start_menu_track();
    Audio_server& audio = app.test().app().audio();
    audio.advance(2.0);  // the menu song ends; its notice waits for the next poll
    music().start_title_track();
    // Delivers the stale notice once the title pair holds the player; obeying it would chain on to
    // the menu song.
    audio.poll();
    EXPECT_EQ(music().music_player().sub_stream(0), app.sounds().music("title_theme"));
    EXPECT_EQ(music().music_player().get_playback_position(), 0.0);
}

}  // namespace
