/*
 * Checks the music service in its normal course: what is loaded at start-up, how tracks start,
 * chain, stop, pause and resume, and how each fade sounds at its start, middle and end. The
 * made-up sounds have fixed lengths, so a number of ticks tells which track must be playing and
 * where. The fade tests share one body, which takes its set-up, the call and the three expected
 * states from a table. A started track follows one of two courses at its end: with chaining on the
 * menu song comes next, with chaining off the player falls silent.
 */
#include "ui/music.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "ui/music_fixture.h"

namespace {

TEST_F(Music_test, StartUpTakesTheAmbienceAndTheClickOnTheirBuses) {
    // This has to be compared first, since the sounds().get calls below add their own paths to the
    // same list. The order of loading is part of the expectation.
    EXPECT_EQ(app.sounds().asked,
              (std::vector<std::string>{Music::sound_path("playground_ambient"), Music::sound_path("clic")}));
    const Music& m = music();
    EXPECT_EQ(m.ambience_player().stream(), app.sounds().get(Music::sound_path("playground_ambient")));
    EXPECT_TRUE(m.ambience_player().loop());
    EXPECT_EQ(m.click_player().stream(), app.sounds().get(Music::sound_path("clic")));
    EXPECT_EQ(m.music_player().bus(), Audio_server::MUSIC_BUS);
    EXPECT_EQ(m.ambience_player().bus(), Audio_server::FX_BUS);
    EXPECT_EQ(m.click_player().bus(), Audio_server::FX_BUS);
    // The music is read when it is first wanted.
    EXPECT_FALSE(m.music_player().is_playing());
}

TEST_F(Music_test, ClickPlaysFromItsStartEveryTime) {
    music().click();
    EXPECT_TRUE(music().click_player().is_playing());
    // The click lasts 0.01 s, or 480 frames, and one tick plays 800.
    step(1);  // longer than the click: it is over
    EXPECT_FALSE(music().click_player().is_playing());
    music().click();
    EXPECT_TRUE(music().click_player().is_playing());
    EXPECT_EQ(music().click_player().get_playback_position(), 0.0);
}

TEST_F(Music_test, TitleTrackPlaysThePairThemeFirstAndChains) {
    music().start_title_track();
    const Synced_audio_player& player = music().music_player();
    EXPECT_EQ(player.sub_stream(0), app.sounds().music("title_theme"));
    EXPECT_EQ(player.sub_stream(1), app.sounds().music("title_theme_calm"));
    expect_heard(hear(music()),
                 {.music = 1, .theme = 1, .calm = 0, .ambience = 1, .music_playing = true, .chaining = true});

    // The 2 s title music ends and the 1.5 s menu song follows, then comes again from its start.
    step(2 * TICKS_PER_SECOND + 1);
    // The pair ends with tick 120, so at tick 121 the menu song has already replaced it.
    EXPECT_EQ(player.sub_stream(0), app.sounds().music("menu_song"));
    EXPECT_EQ(player.sub_stream(1), nullptr);
    // The menu song has no second sub-stream, yet its volume is expected back at 1: a new start
    // must not inherit the pair's 1 and 0.
    expect_heard(hear(music()),
                 {.music = 1, .theme = 1, .calm = 1, .ambience = 1, .music_playing = true, .chaining = true});
    step(TICKS_PER_SECOND * 3 / 2);
    EXPECT_TRUE(player.is_playing());
    EXPECT_EQ(player.sub_stream(0), app.sounds().music("menu_song"));
    // Another 90 ticks are the whole length of the menu song. A position near 0 instead of near
    // 1.5 shows that it began again.
    EXPECT_LT(player.get_playback_position(), 0.1);
}

TEST_F(Music_test, MenuTrackStartsOnlyWhenNothingPlays) {
    music().start_menu_track();
    EXPECT_EQ(music().music_player().sub_stream(0), app.sounds().music("menu_song"));
    expect_heard(hear(music()),
                 {.music = 1, .theme = 1, .calm = 1, .ambience = 1, .music_playing = true, .chaining = true});
    step(30);
    // Half a second in, so that a restart would show as a jump back to 0.
    const double position = music().music_player().get_playback_position();
    music().start_menu_track();  // playing: it goes on where it was
    EXPECT_DOUBLE_EQ(music().music_player().get_playback_position(), position);
}

TEST_F(Music_test, InGameTrackStopsAtItsEndOnceTheAmbienceTookOver) {
    music().start_title_track();
    ambience_up();
    // start_title_track had turned chaining on; the completed fade to the ambience turned it off.
    // Without that the menu song would follow the in-game track.
    EXPECT_FALSE(music().chaining());
    play_track("marbles");
    EXPECT_EQ(music().music_player().sub_stream(0), app.sounds().music("marbles"));
    // 181 ticks, one more than the 3 s of the track.
    step(3 * TICKS_PER_SECOND + 1);
    EXPECT_FALSE(music().music_player().is_playing());
    // One more second shows that nothing starts late. By now 10 + 181 + 60 = 251 ticks have gone
    // by since the ambience came in, more than its 240, so it is heard only because it loops.
    step(TICKS_PER_SECOND);
    EXPECT_FALSE(music().music_player().is_playing());
    EXPECT_TRUE(music().ambience_player().is_playing());
}

TEST_F(Music_test, PlayWithoutAPreparedTrackPlaysNothingElseTheLastOneAgain) {
    // Nothing has been loaded yet, so this must leave the player silent and not fail.
    music().play();
    EXPECT_FALSE(music().music_player().is_playing());
    music().load_track("tag_along");
    music().play();
    step(30);
    music().stop();
    // There is no load_track between stop and play: the prepared track survives being played, and
    // it starts over instead of going on from half a second.
    music().play();
    EXPECT_EQ(music().music_player().sub_stream(0), app.sounds().music("tag_along"));
    EXPECT_TRUE(music().music_player().is_playing());
    EXPECT_EQ(music().music_player().get_playback_position(), 0.0);
}

TEST_F(Music_test, LoadTrackOfAnUnknownNameTakesOneOfTheFive) {
    // Names are matched whole and with their case, so MARBLES is as unknown as an empty name.
    for (const std::string name : {"", "nope", "../../title_theme", "MARBLES"}) {
        SCOPED_TRACE(name);
        // Emptied so that the size check below counts this load alone.
        app.sounds().asked.clear();
        music().load_track(name);
        ASSERT_EQ(app.sounds().asked.size(), 1u);
        bool known = false;
        for (std::string_view track : Music::TRACKS)
            known = known || app.sounds().asked[0] == Music::music_path(track);
        // Which of the five is taken is left open; the test only asks that it is one of them.
        EXPECT_TRUE(known) << app.sounds().asked[0];
        EXPECT_EQ(music().next_stream, app.sounds().get(app.sounds().asked[0]));
    }
    music().load_track("hide_and_seek");
    EXPECT_EQ(music().next_stream, app.sounds().music("hide_and_seek"));
}

TEST_F(Music_test, StopSilencesMusicAndAmbienceAtOnce) {
    ambience_up();
    play_track("hopscotch");
    music().stop();
    // No step after stop: both players must be silent straight away, without a fade.
    EXPECT_FALSE(music().music_player().is_playing());
    EXPECT_FALSE(music().ambience_player().is_playing());
}

TEST_F(Music_test, PauseThenResumeGoesOnFromThePauseAtFullVolume) {
    play_track("hopscotch");
    step(30);
    // Taken before pause, because the music may play on for a few ticks while it fades; the place
    // to resume from is that of the call, not that of the silence.
    const double asked_at = music().music_player().get_playback_position();
    music().pause();
    step(10);
    EXPECT_FALSE(music().music_player().is_playing());
    EXPECT_DOUBLE_EQ(music().latest_position, asked_at);
    music().resume();
    // Checked before a step, so resume itself must have put the player back.
    EXPECT_NEAR(music().music_player().get_playback_position(), asked_at, 1e-9);
    step(10);
    EXPECT_TRUE(music().music_player().is_playing());
    EXPECT_NEAR(linear(music().music_player().volume_db()), 1.0, 1e-12);
    // The 10 ticks include the 6 of the fade back in, so the position runs from the call on and
    // does not wait for full volume.
    EXPECT_NEAR(music().music_player().get_playback_position(), asked_at + 10.0 / TICKS_PER_SECOND, 1e-9);
}

// Each fade as it starts, halfway and once over. With the timer of `ticks` frames, the frame k after
// the call sees r = 1 - (k - 1) / ticks.
struct Fade_case {
    const char* name;
    // Brings the app into the state the fade starts from; it may step, since ticks are counted
    // from the call of fade.
    std::function<void(Music_test&)> before;
    std::function<void(Music&)> fade;
    // Must be even and at least 4, as the test steps by ticks / 2 and by ticks / 2 - 2.
    int ticks;
    // Fields left out of a table row are 0 or false, and they are compared like the others.
    Heard start, middle, end;
};
void PrintTo(const Fade_case& c, std::ostream* out) {
    *out << c.name;
}

class Fade_test : public Music_test, public testing::WithParamInterface<Fade_case> {};

// Walks one fade through ticks 1, 1 + ticks / 2, ticks - 1 and ticks + 2, and compares the state
// at the first, second and last. With 60 ticks these are 1, 31, 59 and 62, where the remaining
// share is 1, 0.5, 2 / 60 and 0. The third stop only asks that the fade still runs, which catches
// one that ends too early.
TEST_P(Fade_test, StartMiddleAndEnd) {
    const Fade_case& c = GetParam();
    c.before(*this);
    c.fade(music());
    step(1);
    {
        SCOPED_TRACE("start");
        expect_heard(hear(music()), c.start);
    }
    step(c.ticks / 2);
    {
        SCOPED_TRACE("middle");
        expect_heard(hear(music()), c.middle);
    }
    step(c.ticks / 2 - 2);
    EXPECT_TRUE(music().is_fading());
    step(3);
    {
        SCOPED_TRACE("end");
        EXPECT_FALSE(music().is_fading());
        expect_heard(hear(music()), c.end);
    }
}

// Starts the rows that need the theme at 1, the calm variant at 0 and chaining on.
const auto title = [](Music_test& t) { t.music().start_title_track(); };

// In the fade_ambient_out row the music volume is 0 although no track was ever started, because
// ambience_up has run the music side of its fade as well.
INSTANTIATE_TEST_SUITE_P(
    Music, Fade_test,
    testing::Values(
        Fade_case{"fade_out",
                  [](Music_test& t) { t.play_track("marbles"); },
                  [](Music& m) { m.fade_out(1.0); },
                  60,
                  {.music = 1, .theme = 1, .calm = 1, .ambience = 1, .music_playing = true},
                  {.music = 0.5, .theme = 1, .calm = 1, .ambience = 1, .music_playing = true},
                  {.music = 0, .theme = 1, .calm = 1, .ambience = 1}},
        Fade_case{"fade_back_in",
                  [](Music_test& t) {
                      // The 10 ticks let the pause finish, so that resume starts from silence and
                      // its first tick is heard at 0.
                      t.play_track("marbles");
                      t.music().pause();
                      t.step(10);
                  },
                  [](Music& m) { m.resume(); },
                  6,
                  {.music = 0, .theme = 1, .calm = 1, .ambience = 1, .music_playing = true},
                  {.music = 0.5, .theme = 1, .calm = 1, .ambience = 1, .music_playing = true},
                  {.music = 1, .theme = 1, .calm = 1, .ambience = 1, .music_playing = true}},
        Fade_case{"fade_to_ambient",
                  title,
                  [](Music& m) { m.fade_to_ambient(1.0); },
                  60,
                  {.music = 1,
                   .theme = 1,
                   .ambience = 0,
                   .music_playing = true,
                   .ambience_playing = true,
                   .chaining = true},
                  {.music = 0.5,
                   .theme = 1,
                   .ambience = 0.5,
                   .music_playing = true,
                   .ambience_playing = true,
                   .chaining = true},
                  {.music = 0, .theme = 1, .ambience = 1, .ambience_playing = true}},
        Fade_case{"fade_ambient_out",
                  [](Music_test& t) { t.ambience_up(); },
                  [](Music& m) { m.fade_ambient_out(1.0); },
                  60,
                  {.music = 0, .theme = 1, .calm = 1, .ambience = 1, .ambience_playing = true},
                  {.music = 0, .theme = 1, .calm = 1, .ambience = 0.5, .ambience_playing = true},
                  {.music = 0, .theme = 1, .calm = 1, .ambience = 0}},
        Fade_case{
            "cross_fade",
            title,
            [](Music& m) { m.cross_fade_title_track(); },
            30,
            {.music = 1, .theme = 1, .calm = 0, .ambience = 1, .music_playing = true, .chaining = true},
            {.music = 1, .theme = 0.5, .calm = 0.5, .ambience = 1, .music_playing = true, .chaining = true},
            {.music = 1, .theme = 0, .calm = 1, .ambience = 1, .music_playing = true, .chaining = true}}),
    [](const testing::TestParamInfo<Fade_case>& info) { return std::string(info.param.name); });

}  // namespace
