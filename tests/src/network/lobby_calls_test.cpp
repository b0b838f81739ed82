/*
 * Checks that what a guest reports about itself in the lobby reaches the tables of the host and
 * the guests in the same form. Machine 1, which is peer 2, sends through its own Server object,
 * ten ticks carry the call round, and then the tables are read.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "network/call_args.h"
#include "network/net_harness.h"

TEST(Lobby_calls, LongNameArrivesCutToTheCapBetweenCharacters) {
    struct Row {
        const char* case_name;
        std::string name;
        std::string arrives;  // in every table
    };
    const size_t cap = Network::MAX_NAME_BYTES;
    std::string euros;  // three bytes each
    // Two characters more than fit whole: 3 * (cap / 3 + 2) is at least cap + 4, so the text is
    // over the cap whatever cap leaves when divided by 3.
    for (size_t i = 0; i < cap / 3 + 2; ++i)
        euros += "\xE2\x82\xAC";
    std::string replaced;  // what a byte that starts no character becomes on the way
    for (size_t i = 0; i < cap / 3; ++i)
        replaced += "\xEF\xBF\xBD";
    // In the row of bad bytes the name grows threefold on replacement, so the cut has to come
    // after it. The single x that survives needs a cap that leaves 1 when divided by 3.
    const std::vector<Row> rows = {
        {"short", "Ann", "Ann"},
        {"at the cap", std::string(cap, 'a'), std::string(cap, 'a')},
        {"over the cap", std::string(cap + 1, 'b'), std::string(cap, 'b')},
        {"a character across the cap", euros, euros.substr(0, cap / 3 * 3)},
        {"bytes that start no character", std::string(cap / 3, '\xFF') + "xyz", replaced + "x"},
        {"markup is only text", "[color=red]x[/color]", "[color=red]x[/color]"},
    };
    Net_harness net(3);
    ASSERT_TRUE(net.connect_all());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.case_name);
        EXPECT_LE(peer_name(row.name).size(), cap);
        net.on(1, [&] { net.server(1).update_peer(row.name, {}, 0); });
        net.step(10);
        for (size_t i = 0; i < net.size(); ++i)
            EXPECT_EQ(net.network(i).find_peer(2)->pimlet_name, row.arrives) << "machine " << i;
    }
    // The host logs this for a name over the cap, so its absence shows the name was cut before it
    // was sent.
    EXPECT_EQ(net.output(0).find("over its size limit"), std::string::npos);
}

TEST(Lobby_calls, NotReadyClearsTheOptionsEverywhere) {
    Net_harness net(2);
    ASSERT_TRUE(net.connect_all());
    net.on(1, [&] { net.server(1).update_peer_status(Peer::Status::READY, {}, {{"team", 1}}); });
    net.step(10);
    ASSERT_EQ(net.network(0).find_peer(2)->game_options, (Dictionary{{"team", 1}}));
    // A report without options keeps the ones chosen, unless it is a step back.
    net.on(1, [&] { net.server(1).update_peer_status(Peer::Status::READY); });
    net.step(10);
    EXPECT_EQ(net.network(1).find_peer(2)->game_options, (Dictionary{{"team", 1}}));
    net.on(1, [&] { net.server(1).update_peer_status(Peer::Status::NOT_READY); });
    net.step(10);
    for (size_t i = 0; i < net.size(); ++i)
        EXPECT_TRUE(net.network(i).find_peer(2)->game_options.empty()) << "machine " << i;
}
