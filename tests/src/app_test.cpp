/*
 * Starts real App objects through Test_app and checks what the rest of the game relies on: service
 * start order, headless time and sound, separation of two apps, the build message and recorded
 * drawing. Each test makes its own Test_app, and where time matters it moves it by calling step(),
 * so results depend on the number of steps and not on the wall clock. The two ordering tests
 * compare indexes in App::service_order(), obtained from position_of.
 */
#include "app.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/audio/audio_player.h"
#include "engine/render/display.h"
#include "engine/render/recording_renderer.h"
#include "engine/scene/drawables2d.h"
#include "engine/scene/scene_tree.h"
#include "test_app.h"
#include "utils/config.h"
#include "utils/debug.h"

namespace {

// A name that isn't in the list yields the list's size, one past the last valid index, so callers
// must rule that value out before trusting a comparison.
size_t position_of(std::string_view name) {
    const auto& order = App::service_order();
    return static_cast<size_t>(std::find(order.begin(), order.end(), name) - order.begin());
}

TEST(AppTest, ServiceOrderKeepsWhatEachServiceReadsAtStart) {
    const std::pair<const char*, const char*> before[] = {
        {"Config", "Debug"},         {"Config", "Options"},  {"Config", "Input_info"},
        {"Config", "Titles"},        {"Config", "Wobbloid"}, {"Config", "Music"},
        {"Season", "Pimlet_config"}, {"Titles", "Wobbloid"}, {"Config", "Timeline"},
    };
    for (const auto& [first, second] : before) {
        // Without these range checks, a second name missing from the list would get the largest
        // index and pass the order check below.
        EXPECT_LT(position_of(first), App::service_order().size()) << first;
        EXPECT_LT(position_of(second), App::service_order().size()) << second;
        EXPECT_LT(position_of(first), position_of(second)) << first << " before " << second;
    }
}

TEST(AppTest, ServicesStartInOrder) {
    Test_app test;
    App& app = test.start();
    const std::vector<std::string>& started = app.started_services();
    ASSERT_GE(started.size(), 3u);
    EXPECT_EQ(started[0], "Config");
    EXPECT_EQ(started[1], "Debug");
    EXPECT_EQ(started[2], "Options");
    // Comparing neighbours is enough to prove the whole sequence; the strict comparison also
    // rejects a service started twice in a row.
    for (size_t i = 1; i < started.size(); ++i) {
        EXPECT_LT(position_of(started[i - 1]), position_of(started[i]))
            << started[i - 1] << " / " << started[i];
    }
    // Reachable by name from every script.
    EXPECT_EQ(app.tree().root().get_node("Config"), &app.config());
    EXPECT_EQ(app.tree().root().get_node("Debug"), &app.debug());
}

TEST(AppTest, HeadlessClockAdvancesOneTickPerStep) {
    Test_app test;
    App& app = test.start();
    const uint64_t start = app.clock().msec();
    for (int i = 0; i < 60; ++i)
        app.step();
    // Sixty steps must make exactly one second, though one step is 16.67 ms: rounding each step to
    // whole milliseconds would give 960 or 1020.
    EXPECT_EQ(app.clock().msec() - start, 1000u);
    EXPECT_EQ(app.tree().physics_frames(), 60u);
}

TEST(AppTest, HeadlessSoundMovesWithTheClockAndEndsOnTheMainThread) {
    Test_app test;
    App& app = test.start();
    auto half_second = std::make_shared<Pcm>();
    // 24000 samples last 0.5 s, so 15 steps of 1/60 s reach 0.25 s and 30 steps reach the end.
    half_second->samples.assign(24000, 0.5f);
    Audio_player player(app.audio());
    int finished = 0;
    // A count rather than a flag, so a signal emitted twice fails as well.
    player.finished.connect_free([&] { ++finished; });
    player.set_stream(half_second);
    player.play();
    for (int i = 0; i < 15; ++i)
        app.step();
    EXPECT_NEAR(player.get_playback_position(), 0.25, 1e-9);
    for (int i = 0; i < 15; ++i)
        app.step();
    EXPECT_EQ(finished, 1);
}

TEST(AppTest, TwoAppsLiveSideBySide) {
    Test_app host_test, guest_test;
    App& host = host_test.start();
    App& guest = guest_test.start();
    {
        // config() answers for the app whose Scope is active; the braces end the host's scope
        // before the guest's begins.
        App::Scope scope(host);
        config().file.set_value("Players", "first_name", "Host");
    }
    {
        App::Scope scope(guest);
        EXPECT_FALSE(config().file.has_section("Players"));
        EXPECT_EQ(&config(), &guest.config());
    }
    host.step();
    guest.step();
    App::Scope scope(host);
    EXPECT_EQ(config().file.get_value("Players", "first_name"), Variant("Host"));
}

TEST(AppTest, ReleaseAndDevelopmentBuildsSayWhichTheyAre) {
    for (bool release : {true, false}) {
        App_setup setup;
        setup.release = release;
        Test_app test(setup);
        test.start();
        EXPECT_EQ(config().release, release);
        EXPECT_NE(test.output().find(release ? "Running Release version" : "Running Debug version"),
                  std::string::npos)
            << test.output();
    }
}

}  // namespace

TEST(AppTest, HeadlessAppsDrawOnlyWhenAskedToRecord) {
    Test_app plain;
    App& quiet = plain.start();
    quiet.step();
    EXPECT_EQ(quiet.renderer(), nullptr);

    App_setup setup;
    setup.record_drawing = true;
    Test_app recording(setup);
    App& app = recording.start();
    auto& label = app.tree().root().emplace_child<Text2D>("Label");
    label.text = "Ready";
    label.position = {40, 30};
    for (int i = 0; i < 3; ++i)
        app.step();
    auto* renderer = dynamic_cast<Recording_renderer*>(app.renderer());
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->frames(), 3u);
    // Three frames were drawn but one match is expected: the recording must not pile up draws from
    // earlier frames.
    auto drawn = renderer->with_text("Ready");
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0]->corners()[0], (Vector2{40, 30}));
    EXPECT_TRUE(app.display().is_headless());
}
