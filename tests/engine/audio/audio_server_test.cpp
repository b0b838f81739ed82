/*
 * Checks the decibel conversions and the bus volumes of Audio_server without playing anything.
 * Values pass from set_bus_volume_db(), which cleans them, to the stored volume, then to the bus's
 * own gain and to the effective gain that includes Master. Silence is -INF dB and gain 0, and bad
 * input such as NaN or an unknown bus has to end there too. Tests that change volumes make their
 * own server, so no setting carries over.
 */
#include "engine/audio/audio_server.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr double INF = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Exact for infinities, close enough for finite values.
void expect_same(double actual, double expected, const std::string& what) {
    // Leaves this helper only, so a caller's loop goes on to its next case.
    ASSERT_FALSE(std::isnan(actual)) << what;
    // The difference of two equal infinities is NaN, which no tolerance can judge, so infinities
    // are compared for equality.
    if (std::isinf(expected)) {
        EXPECT_EQ(actual, expected) << what;
    } else {
        EXPECT_NEAR(actual, expected, 1e-9) << what;
    }
}

struct Conversion_case {
    double input;
    double expected;
};

TEST(Audio_server_conversions, LinearToDb) {
    // Follows 20 * log10(x), so 0.1 gives -20. Zero, negative values and NaN have no usable
    // logarithm and must all become -INF, while positive infinity stays infinite.
    const std::vector<Conversion_case> cases = {
        {0.0, -INF},
        {-0.0, -INF},
        {1.0, 0.0},
        {0.5, -6.020599913279624},
        {2.0, 6.020599913279624},
        {0.1, -20.0},
        {10.0, 20.0},
        {-1.0, -INF},
        {-INF, -INF},
        {NaN, -INF},
        {INF, INF},
    };
    for (const Conversion_case& c : cases) {
        expect_same(Audio_server::linear_to_db(c.input), c.expected, "linear " + std::to_string(c.input));
    }
}

TEST(Audio_server_conversions, DbToLinear) {
    // The inverse, 10^(dB / 20). -10000 dB would be 10^-500, too small for a double, so it comes
    // out as 0.
    const std::vector<Conversion_case> cases = {
        {0.0, 1.0},
        {-6.020599913279624, 0.5},
        {6.020599913279624, 2.0},
        {-20.0, 0.1},
        {20.0, 10.0},
        {-INF, 0.0},
        {NaN, 0.0},
        {-10000.0, 0.0},
    };
    for (const Conversion_case& c : cases) {
        expect_same(Audio_server::db_to_linear(c.input), c.expected, "dB " + std::to_string(c.input));
    }
}

TEST(Audio_server_conversions, RoundTrip) {
    for (const double linear : {1e-6, 0.01, 0.25, 0.5, 0.75, 1.0, 1.5}) {
        EXPECT_NEAR(Audio_server::db_to_linear(Audio_server::linear_to_db(linear)), linear, 1e-12) << linear;
    }
}

TEST(Audio_server_buses, StartWithTheThreeBusesAtFullVolume) {
    const Audio_server audio;
    ASSERT_EQ(audio.bus_count(), 3);
    const char* names[] = {"Master", "Music", "FX"};
    // The position in `names` is the bus index, so this fixes the order of the buses; the checks
    // after the loop tie the class's constants to it.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(audio.bus_name(i), names[i]);
        EXPECT_EQ(audio.bus_index(names[i]), i);
        EXPECT_EQ(audio.bus_volume_db(i), 0.0);
        EXPECT_EQ(audio.bus_gain(i), 1.0);
    }
    EXPECT_EQ(audio.bus_index("Master"), Audio_server::MASTER_BUS);
    EXPECT_EQ(audio.bus_index("Music"), Audio_server::MUSIC_BUS);
    EXPECT_EQ(audio.bus_index("FX"), Audio_server::FX_BUS);
}

TEST(Audio_server_buses, UnknownBusesAreHarmless) {
    Audio_server audio;
    EXPECT_EQ(audio.bus_index("Voice"), -1);
    // Bus names are matched by exact case.
    EXPECT_EQ(audio.bus_index("master"), -1);
    EXPECT_EQ(audio.bus_index(""), -1);
    // Just below the range, just above it and far outside: writes are ignored, and reads give an
    // empty name and silence.
    for (const int bus : {-1, 3, 1000}) {
        audio.set_bus_volume_db(bus, -3.0);
        EXPECT_EQ(audio.bus_name(bus), "");
        EXPECT_EQ(audio.bus_volume_db(bus), -INF);
        EXPECT_EQ(audio.bus_gain(bus), 0.0);
        EXPECT_EQ(audio.effective_gain(bus), 0.0);
    }
    // None of the ignored writes may have landed on a real bus.
    for (int i = 0; i < audio.bus_count(); ++i)
        EXPECT_EQ(audio.bus_volume_db(i), 0.0);
}

struct Volume_case {
    double set_db;
    double stored_db;
    double gain;
};

TEST(Audio_server_buses, VolumeIsStoredSafely) {
    // Anything above MAX_VOLUME_DB, infinity included, is stored as that limit, and NaN is stored
    // as silence; the gain must agree with the stored value, not with the one asked for.
    const std::vector<Volume_case> cases = {
        {-6.020599913279624, -6.020599913279624, 0.5},
        {0.0, 0.0, 1.0},
        {-INF, -INF, 0.0},
        {NaN, -INF, 0.0},
        {INF, Audio_server::MAX_VOLUME_DB, Audio_server::db_to_linear(Audio_server::MAX_VOLUME_DB)},
        {1000.0, Audio_server::MAX_VOLUME_DB, Audio_server::db_to_linear(Audio_server::MAX_VOLUME_DB)},
    };
    for (const Volume_case& c : cases) {
        Audio_server audio;
        audio.set_bus_volume_db(Audio_server::MUSIC_BUS, c.set_db);
        const std::string what = "set " + std::to_string(c.set_db);
        expect_same(audio.bus_volume_db(Audio_server::MUSIC_BUS), c.stored_db, what);
        expect_same(audio.bus_gain(Audio_server::MUSIC_BUS), c.gain, what);
        EXPECT_EQ(audio.bus_volume_db(Audio_server::MASTER_BUS), 0.0) << what;
        EXPECT_EQ(audio.bus_volume_db(Audio_server::FX_BUS), 0.0) << what;
    }
}

TEST(Audio_server_buses, EffectiveGainIncludesMaster) {
    Audio_server audio;
    audio.set_bus_volume_db(Audio_server::MASTER_BUS, Audio_server::linear_to_db(0.5));
    audio.set_bus_volume_db(Audio_server::FX_BUS, Audio_server::linear_to_db(0.5));
    EXPECT_NEAR(audio.bus_gain(Audio_server::FX_BUS), 0.5, 1e-12);
    EXPECT_NEAR(audio.effective_gain(Audio_server::FX_BUS), 0.25, 1e-12);
    EXPECT_NEAR(audio.effective_gain(Audio_server::MUSIC_BUS), 0.5, 1e-12);
    // Master is counted once for itself: 0.5, not 0.25.
    EXPECT_NEAR(audio.effective_gain(Audio_server::MASTER_BUS), 0.5, 1e-12);

    // NaN on Master is stored as -INF, which silences the buses under it as well.
    audio.set_bus_volume_db(Audio_server::MASTER_BUS, NaN);
    EXPECT_EQ(audio.effective_gain(Audio_server::FX_BUS), 0.0);
}

}  // namespace
