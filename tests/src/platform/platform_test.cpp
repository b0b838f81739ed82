/*
 * Checks how a platform and the network report identity, names, ports and connection state to each
 * other. Tests that need one machine start their own Test_app and read the platform through its
 * config, while the closing test uses a harness of two connected machines. Refusals are checked
 * both in the returned error and in what the platform and network hold afterwards, and the last
 * test puts a recording platform in place to see which calls status changes cause.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/scene/scene_tree.h"
#include "network/net_harness.h"
#include "pimlet/pimlet_config.h"
#include "platform/platform.h"
#include "test_app.h"
#include "utils/config.h"

namespace {

// Awaits the task and stores its result in `out`, which stays empty while the task is suspended.
// `out` is held by reference, so it must outlive the coroutine.
template <class T>
Task<> record(Task<T> task, std::optional<T>& out) {
    out = co_await task;
}

}  // namespace

TEST(Platform, DefaultPlatformHasNoIdentityAndDrawsNames) {
    Test_app test;
    App& app = test.start();
    Platform& platform = *app.config().platform;
    EXPECT_EQ(platform.id(), "default");
    EXPECT_EQ(platform.user_name(), "");
    EXPECT_NE(test.output().find("Initializing default platform"), std::string::npos);

    std::set<std::string> first;
    std::set<std::string> second;
    for (int i = 0; i < 40; ++i) {
        first.insert(platform.default_name());
        second.insert(platform.default_name(true));
    }
    // Drawn anew each time: forty draws give more than one name, and never an empty one.
    EXPECT_GT(first.size(), 1u);
    EXPECT_GT(second.size(), 1u);
    EXPECT_EQ(first.count(""), 0u);
    const std::vector<std::string>& names = app.pimlet_config().POSSIBLE_NAMES;
    for (const std::set<std::string>* drawn : {&first, &second}) {
        for (const std::string& name : *drawn)
            EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
    }
}

TEST(Platform, AsksNothingBeforeHostingOrJoining) {
    Test_app test;
    App& app = test.start();
    Platform& platform = *app.config().platform;
    std::optional<bool> hosted;
    std::optional<Dictionary> joined;
    // No frame is stepped before the checks, so both tasks have to finish within start_task; one
    // that waited for a dialog would leave its optional empty.
    app.tree().root().start_task(record(platform.host(app.tree().root()), hosted));
    app.tree().root().start_task(record(platform.join_dialog(app.tree().root()), joined));
    EXPECT_EQ(hosted, std::optional<bool>(true));
    EXPECT_EQ(joined, std::optional<Dictionary>(Dictionary{}));
}

TEST(Platform, RefusesPortsAndAddressesThatCannotBe) {
    struct Row {
        const char* name;
        bool host;
        Dictionary args;
        Error error;
    };
    const std::vector<Row> rows = {
        {"no port", true, {}, Error::ERR_INVALID_PARAMETER},
        {"port zero", true, {{"port", 0}}, Error::ERR_INVALID_PARAMETER},
        {"port too large", true, {{"port", 65536}}, Error::ERR_INVALID_PARAMETER},
        {"negative port", true, {{"port", -27000}}, Error::ERR_INVALID_PARAMETER},
        {"port as text", true, {{"port", "27000"}}, Error::ERR_INVALID_PARAMETER},
        {"port as real", true, {{"port", 27000.0}}, Error::ERR_INVALID_PARAMETER},
        {"join without address", false, {{"port", 27000}}, Error::ERR_INVALID_PARAMETER},
        {"join with empty address", false, {{"address", ""}, {"port", 27000}}, Error::ERR_INVALID_PARAMETER},
        {"join without port", false, {{"address", "127.0.0.1"}}, Error::ERR_INVALID_PARAMETER},
        {"join a name, not a number",
         false,
         {{"address", "localhost"}, {"port", 27000}},
         Error::ERR_INVALID_PARAMETER},
        {"join an impossible number",
         false,
         {{"address", "300.1.1.1"}, {"port", 27000}},
         Error::ERR_INVALID_PARAMETER},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh app for each row keeps an error left by one row from satisfying the next.
        Test_app test;
        App& app = test.start();
        const Error got =
            row.host ? app.network().init_server(row.args) : app.network().init_client(row.args);
        EXPECT_EQ(got, row.error);
        EXPECT_EQ(app.config().platform->error, row.error);
        EXPECT_EQ(app.network().status(), Network::Status::NOT_CONNECTED);
        // A refused call must leave nothing half open: no transport, and the port still 0.
        EXPECT_EQ(app.network().transport(), nullptr);
        EXPECT_EQ(app.config().platform->port, 0);
    }
}

TEST(Platform, ClosingForgetsAddressAndPort) {
    Net_harness net(2);
    ASSERT_TRUE(net.connect_all());
    Platform& guest = *net.app(1).config().platform;
    // These checks give the later ones meaning: without a filled address and port, finding them
    // empty after closing would prove nothing.
    EXPECT_EQ(guest.address, "127.0.0.1");
    EXPECT_EQ(guest.port, 27000);
    EXPECT_EQ(guest.error, Error::OK);
    EXPECT_EQ(net.app(0).config().platform->port, 27000);
    net.on(1, [&] { net.network(1).close_connection(); });
    EXPECT_EQ(guest.address, "");
    EXPECT_EQ(guest.port, 0);
}

TEST(Platform, HostLetsNewcomersInOnlyBetweenGames) {
    struct Counting_platform : Platform {
        std::vector<std::string> calls;
        void refuse_clients() override { calls.push_back("refuse"); }
        void accept_clients() override { calls.push_back("accept"); }
    };
    Test_app test;
    App& app = test.start();
    // Replaced as Config would place a store platform.
    auto counting = std::make_unique<Counting_platform>();
    // The reference and the raw pointer are both taken before the move, which leaves `counting`
    // null. The tree then owns the platform and config only points to it.
    Counting_platform& platform = *counting;
    app.config().platform = counting.get();
    app.config().add_child(std::move(counting));

    app.network().init_dummy_server();
    app.network().set_status(Network::Status::PLAYING);
    app.network().set_status(Network::Status::ABOUT_TO_PLAY);
    app.network().set_status(Network::Status::CONNECTED);
    // Four steps give three calls, so one step must stay silent. The comparison covers order and
    // repeats: a second "refuse" on going from PLAYING to ABOUT_TO_PLAY would fail it.
    EXPECT_EQ(platform.calls, (std::vector<std::string>{"accept", "refuse", "accept"}));
}
