/*
 * Checks how the in-game track is drawn by weight and how the weights live on in the save file.
 * Saved weights are read at start-up, repaired and scaled to a sum of 5; a draw sets its track to
 * 0, scales again and writes the result back. The tests read the weights from the service and the
 * table from save.cfg, so both sides have to agree. Two further tests cover a network game, where
 * the host's draw decides for both peers, and the sound files that the app loads by itself.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/config_file.h"
#include "engine/os/file.h"
#include "network/net_harness.h"
#include "ui/music.h"
#include "ui/music_fixture.h"
#include "utils/config.h"

namespace {

using Weights = std::array<double, Music::TRACKS.size()>;

// Returns the weights in the order of Music::TRACKS, whatever order the service keeps them in. The
// size check catches extra entries, which the lookup by name would miss.
Weights weights_of(const Music& music) {
    Weights weights{};
    EXPECT_EQ(music.random_track.data().size(), Music::TRACKS.size());
    for (size_t i = 0; i < Music::TRACKS.size(); ++i)
        weights[i] = music.random_track.weight_of(Variant(std::string(Music::TRACKS[i])));
    return weights;
}

void expect_weights(const Weights& got, const Weights& want) {
    double sum = 0;
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i], want[i], 1e-12) << Music::TRACKS[i];
        sum += got[i];
    }
    // The scale is fixed: five tracks at an average weight of 1.
    EXPECT_NEAR(sum, 5.0, 1e-12);
}

// Builds the text through ConfigFile, so that the app reads the same format it writes.
std::string save_text(const Variant& probability) {
    ConfigFile file;
    file.set_value("Tracks", "probability", probability);
    return file.encode_text();
}

// A null value leaves its track out of the table, while 0.0 is stored. That is how a row tells a
// missing weight from a weight of zero.
Dictionary table(const std::array<Variant, 5>& values) {
    Dictionary d;
    for (size_t i = 0; i < values.size(); ++i)
        if (!values[i].is_null()) d.set(Variant(std::string(Music::TRACKS[i])), values[i]);
    return d;
}

struct Weights_case {
    const char* name;
    Variant saved;  // null: no save file
    Weights want;
};
void PrintTo(const Weights_case& c, std::ostream* out) {
    *out << c.name;
}

class Saved_weights_test : public testing::TestWithParam<Weights_case> {};

TEST_P(Saved_weights_test, AreNormalisedToFive) {
    const Weights_case& c = GetParam();
    Music_app app;
    // The file must be there before start, which is when the weights are read.
    if (!c.saved.is_null()) app.test().write_data_file("save.cfg", save_text(c.saved));
    app.start();
    expect_weights(weights_of(app.music()), c.want);
    // Reading writes nothing.
    EXPECT_EQ(std::filesystem::exists(app.test().data_dir() / "save.cfg"), !c.saved.is_null());
}

constexpr double INF = std::numeric_limits<double>::infinity();
// The trailing underscore keeps the name apart from the NAN macro of cmath.
constexpr double NAN_ = std::numeric_limits<double>::quiet_NaN();

// Each weight is multiplied by 5 / sum. In missing_count_as_one the sum is 3 + 4 * 1 = 7, so 3
// becomes 15 / 7 and each 1 becomes 5 / 7. In last_drawn 2 * 5 / 8 gives 1.25 and the 0 stays 0. A
// table of zeros has no sum to divide by and falls back to ones. In huge the plain sum of five
// times 1e308 exceeds the range of a double, yet equal weights must still come out as 1.
INSTANTIATE_TEST_SUITE_P(
    Music, Saved_weights_test,
    testing::Values(Weights_case{"first_run", Variant(), {1, 1, 1, 1, 1}},
                    Weights_case{"last_drawn", table({2.0, 2.0, 2.0, 2.0, 0.0}), {1.25, 1.25, 1.25, 1.25, 0}},
                    Weights_case{"whole_numbers", table({3, 1, 0, 0, 1}), {3, 1, 0, 0, 1}},
                    Weights_case{"missing_count_as_one",
                                 table({Variant(3.0), {}, {}, {}, {}}),
                                 {15.0 / 7, 5.0 / 7, 5.0 / 7, 5.0 / 7, 5.0 / 7}},
                    Weights_case{
                        "bad_values_count_as_one",
                        table({Variant("two"), Variant(true), Variant(INF), Variant(NAN_), Variant(-2.0)}),
                        {1, 1, 1, 1, 1}},
                    Weights_case{"bad_beside_good",
                                 table({Variant(Array{1}), Variant(-INF), 4.0, 0.0, 1.0}),
                                 {5.0 / 7, 5.0 / 7, 20.0 / 7, 0, 5.0 / 7}},
                    Weights_case{"all_zero", table({0.0, 0.0, 0.0, 0.0, 0.0}), {1, 1, 1, 1, 1}},
                    Weights_case{"huge", table({1e308, 1e308, 1e308, 1e308, 1e308}), {1, 1, 1, 1, 1}},
                    Weights_case{"not_a_table", Variant(7), {1, 1, 1, 1, 1}},
                    Weights_case{"unknown_names_ignored",
                                 Variant(Dictionary{{Variant("skateboard"), Variant(100.0)},
                                                    {Variant("marbles"), Variant(0.0)}}),
                                 {1.25, 0, 1.25, 1.25, 1.25}}),
    [](const auto& info) { return std::string(info.param.name); });

// Reads the file from disk and not from the running service, so it shows what a restart would
// find.
Variant saved_probability(const std::filesystem::path& data_dir) {
    ConfigFile file;
    const ConfigFile::Load_report report = file.load(data_dir / "save.cfg", 0);
    EXPECT_EQ(report.outcome, ConfigFile::Load_outcome::LOADED);
    return file.get_value("Tracks", "probability");
}

TEST(Music_draw, FirstDrawZeroesTheTrackAndSavesTheFiveWeights) {
    Music_app app;
    // One unknown name and four missing ones: the service starts from five weights of 1.
    app.test().write_data_file(
        "save.cfg", save_text(Dictionary{{Variant("skateboard"), Variant(9.0)}, {Variant("marbles"), 1.0}}));
    app.start();
    const std::string drawn = app.music().get_random_track();
    const Weights weights = weights_of(app.music());
    // The draw is random, so the expectation is built from the returned name: 0 for that track and
    // 5 / 4 = 1.25 for each of the other four.
    Weights want{};
    for (size_t i = 0; i < want.size(); ++i)
        want[i] = Music::TRACKS[i] == drawn ? 0.0 : 1.25;
    expect_weights(weights, want);

    const Variant saved = saved_probability(app.test().data_dir());
    ASSERT_TRUE(saved.is_dictionary());
    const Dictionary& d = saved.as_dictionary();
    EXPECT_EQ(d.size(), Music::TRACKS.size());  // the unknown name is gone
    for (size_t i = 0; i < Music::TRACKS.size(); ++i)
        EXPECT_DOUBLE_EQ(d.get(Variant(std::string(Music::TRACKS[i]))).as_real(-1), want[i]);
}

TEST(Music_draw, NoTrackComesTwiceInARowAcrossRestarts) {
    // Both live outside the loop: previous compares the first draw of a run with the last one of
    // the run before, and save carries the file over to the next app.
    std::string previous;
    std::string save;
    std::vector<int> counts(Music::TRACKS.size());
    // Each run gets its own fixed seed, so the draws differ between runs but repeat from one
    // execution to the next.
    for (uint64_t run = 1; run <= 12; ++run) {
        SCOPED_TRACE(run);
        App_setup setup;
        setup.seed = run;
        Music_app app(std::move(setup));
        if (!save.empty()) app.test().write_data_file("save.cfg", save);
        app.start();
        for (int draw = 0; draw < 3; ++draw) {
            const std::string track = app.music().get_random_track();
            EXPECT_NE(track, previous);
            const auto* found = std::find(Music::TRACKS.begin(), Music::TRACKS.end(), track);
            // Must hold before the subtraction below, which would otherwise give an index one past
            // the counts.
            ASSERT_NE(found, Music::TRACKS.end()) << track;
            ++counts[static_cast<size_t>(found - Music::TRACKS.begin())];
            previous = track;
        }
        // Read while the app still exists, after its last draw; the next run starts from this
        // text.
        save = read_file(app.test().data_dir() / "save.cfg").take();
    }
    // Waiting tracks gain weight: over 36 draws every track comes.
    for (int count : counts)
        EXPECT_GT(count, 0);
}

TEST(Music_draw, HostDrawsAtTheGameStartAndEveryPeerLoadsThatTrack) {
    Net_harness net(2);
    ASSERT_TRUE(net.connect_all());
    bool started = false;
    // Connected before the peers report ready, so the signal cannot come too early to be noticed.
    net.client(1).all_players_ready.connect_free([&] { started = true; });
    net.report(0, Peer::Status::READY);
    net.report(1, Peer::Status::READY);
    ASSERT_TRUE(net.run_until([&] { return started; }));

    Music& host = net.app(0).music();
    Music& guest = net.app(1).music();
    ASSERT_NE(host.next_stream, nullptr);
    ASSERT_NE(guest.next_stream, nullptr);
    // Each app has loaded a stream of its own, so the samples are compared and not the pointers.
    EXPECT_TRUE(host.next_stream->samples == guest.next_stream->samples);
    // The drawn one has no weight left, on the host only.
    int drawn = 0;
    // The comparison adds 1 for each entry without weight.
    for (const auto& entry : host.random_track.data())
        drawn += entry.weight == 0.0;
    EXPECT_EQ(drawn, 1);
    // The guest loads the track it is told and draws nothing, so its weights stay as on a first
    // run.
    for (const auto& entry : guest.random_track.data())
        EXPECT_EQ(entry.weight, 1.0);
}

TEST(Music_files, GeneratedSoundsAndTitlePairAreRead) {
    // Test_app without the made-up sounds, so the app's own loader reads the files.
    Test_app test;
    App& app = test.start();
    Music& music = app.music();
    ASSERT_NE(music.ambience_player().stream(), nullptr);
    EXPECT_GT(music.ambience_player().stream()->length_seconds(), 1.0);
    ASSERT_NE(music.click_player().stream(), nullptr);
    music.start_title_track();
    const auto& theme = music.music_player().sub_stream(0);
    const auto& calm = music.music_player().sub_stream(1);
    ASSERT_NE(theme, nullptr);
    ASSERT_NE(calm, nullptr);
    // The pair plays at one shared position, so both variants must have the same length.
    EXPECT_EQ(theme->frames(), calm->frames());
    EXPECT_TRUE(music.music_player().is_playing());
    EXPECT_EQ(test.output().find("Could not"), std::string::npos) << test.output();
}

}  // namespace
