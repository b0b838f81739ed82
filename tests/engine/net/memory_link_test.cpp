/*
 * Checks Memory_link, a network inside the process whose time moves when a test calls step(), so
 * delays and time-outs can be tested to the millisecond without sleeping. Party joins a host and
 * guests and consumes their connection events, leaving each test to start from a quiet link. The
 * tests then send numbered packets, step the link and drain the transports. Order, loss and
 * repeats are read from the numbers that come back. Nothing moves between two ends until the link
 * is stepped, so each drain() shows the state at a known time.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/net/memory_link.h"

using Type = Transport_event::Type;

namespace {

// The number is stored with its lowest byte first in three bytes, followed by a zero: 300 becomes
// 44, 1, 0, 0. Numbers from 0 to 16777215 survive the trip through number_of().
Byte_array numbered(int n) {
    return {static_cast<uint8_t>(n), static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(n >> 16), 0};
}

int number_of(const Byte_array& bytes) {
    // A packet of another size gives -1, which no numbered packet does, so a damaged one shows up
    // in the comparisons.
    return bytes.size() == 4 ? bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) : -1;
}

// Polling takes the events out of the transport, so a second drain() without new traffic in
// between comes back empty.
std::vector<Transport_event> drain(Transport& transport) {
    std::vector<Transport_event> events;
    transport.poll(events);
    return events;
}

std::vector<int> packet_numbers(const std::vector<Transport_event>& events, Channel channel) {
    std::vector<int> numbers;
    for (const Transport_event& e : events)
        if (e.type == Type::PACKET && e.channel == channel) numbers.push_back(number_of(e.packet));
    return numbers;
}

bool has(const std::vector<Transport_event>& events, Type type, int peer) {
    return std::any_of(events.begin(), events.end(),
                       [&](const Transport_event& e) { return e.type == type && e.peer == peer; });
}

int count(const std::vector<Transport_event>& events, Type type) {
    return static_cast<int>(std::count_if(events.begin(), events.end(),
                                          [&](const Transport_event& e) { return e.type == type; }));
}

// Takes its source by value so that the packets can be moved instead of copied, usually straight
// out of a drain().
void append(std::vector<Transport_event>& to, std::vector<Transport_event> more) {
    for (Transport_event& e : more)
        to.push_back(std::move(e));
}

// Host and guests joined, with their connection events already consumed.
struct Party {
    // Must be declared before `host`, which the constructor gets from it; members are initialized
    // in the order of their declaration.
    Memory_link link;
    std::unique_ptr<Transport> host;
    std::vector<std::unique_ptr<Transport>> guests;

    explicit Party(std::vector<int> guest_ids, Memory_link_settings settings = {}, uint64_t seed = 1)
        : link(seed, settings), host(link.host().take()) {
        for (int id : guest_ids)
            guests.push_back(link.join(id));
        // A join needs one trip for the request and one for the answer. With a latency of 40 ms
        // this steps 81 ms, just past both.
        link.step(settings.latency_ms * 2 + 1);
        drain(*host);
        for (auto& guest : guests) {
            EXPECT_TRUE(has(drain(*guest), Type::PEER_CONNECTED, 1));
        }
    }
};

}  // namespace

TEST(Memory_link, reliable_channel_keeps_order_and_loses_nothing) {
    Memory_link_settings settings;
    settings.latency_ms = 40;
    settings.jitter_ms = 35;
    // Half of the unreliable packets may vanish, but the reliable ones sent beside them must not.
    settings.loss = 0.5;
    Party party({2}, settings);
    Transport& host = *party.host;
    Transport& guest = *party.guests[0];
    std::vector<Transport_event> at_guest, at_host;
    for (int i = 0; i < 300; ++i) {
        ASSERT_TRUE(host.send(2, Channel::RELIABLE, numbered(i)));
        ASSERT_TRUE(guest.send(1, Channel::RELIABLE, numbered(i)));
        // Unreliable numbers start at 1000, out of reach of the reliable ones, which end at 299. A
        // packet on the wrong channel would be noticed.
        ASSERT_TRUE(host.send(2, Channel::UNRELIABLE, numbered(1000 + i)));
        if (i == 150) {
            // Later packets would arrive sooner: they must still wait for the earlier ones.
            settings.latency_ms = 1;
            party.link.set_settings(settings);
        }
        // Three sends share each millisecond, so the 300 rounds cover only 100 ms and many packets
        // are under way together.
        if (i % 3 == 0) party.link.step(1);
        append(at_guest, drain(guest));
        append(at_host, drain(host));
    }
    // Longer than the largest latency and jitter together, 75 ms, so whatever is still travelling
    // can arrive.
    party.link.step(200);
    append(at_guest, drain(guest));
    append(at_host, drain(host));
    std::vector<int> expected(300);
    for (int i = 0; i < 300; ++i)
        expected[i] = i;
    // Comparing the whole list finds a missing, repeated or misplaced packet at once.
    EXPECT_EQ(packet_numbers(at_guest, Channel::RELIABLE), expected);
    EXPECT_EQ(packet_numbers(at_host, Channel::RELIABLE), expected);
}

namespace {

// Builds a new link on each call, so the seed is the only thing that can make two runs differ.
std::vector<int> unreliable_arrivals(uint64_t seed) {
    Memory_link_settings settings;
    settings.latency_ms = 10;
    // One packet leaves each millisecond, so a jitter of 20 ms lets later ones overtake those
    // before them.
    settings.jitter_ms = 20;
    settings.loss = 0.25;
    Party party({2}, settings, seed);
    std::vector<Transport_event> got;
    for (int i = 0; i < 2000; ++i) {
        party.host->send(2, Channel::UNRELIABLE, numbered(i));
        party.link.step(1);
        append(got, drain(*party.guests[0]));
    }
    // Lets the last packets land; those not here after this count as lost.
    party.link.step(100);
    append(got, drain(*party.guests[0]));
    return packet_numbers(got, Channel::UNRELIABLE);
}

}  // namespace

TEST(Memory_link, unreliable_loss_and_reordering_repeat_for_a_seed) {
    const std::vector<int> first = unreliable_arrivals(7);
    EXPECT_EQ(unreliable_arrivals(7), first);
    EXPECT_NE(unreliable_arrivals(8), first);

    // 2000 sent with a quarter lost: 1500 expected, 5 standard deviations either side.
    EXPECT_GT(first.size(), 1400u);
    // The standard deviation is the root of 2000 * 0.25 * 0.75, about 19.4. Five of them make
    // about 97, rounded up to 100 here.
    EXPECT_LT(first.size(), 1600u);
    EXPECT_EQ(std::set<int>(first.begin(), first.end()).size(), first.size()) << "a packet came twice";
    int overtaken = 0;
    // Counts the packets whose number is below that of the one just before: arrivals 5, 7, 6 add
    // one.
    for (size_t i = 1; i < first.size(); ++i)
        overtaken += first[i] < first[i - 1];
    EXPECT_GT(overtaken, 100);
}

TEST(Memory_link, departures_reach_host_and_are_relayed_to_guests) {
    Party party({2, 3, 4, 5});
    Memory_link& link = party.link;
    Transport& host = *party.host;
    // Guests are stored in the order of the ids given to Party, so index 0 is peer 2 and index 2
    // is peer 4.
    Transport& g2 = *party.guests[0];
    Transport& g4 = *party.guests[2];
    Transport& g5 = *party.guests[3];

    party.guests[1]->close();
    // Enough for two trips: the goodbye to the host, then its notice to the remaining guests.
    link.step(50);
    EXPECT_TRUE(has(drain(host), Type::PEER_DISCONNECTED, 3));
    EXPECT_TRUE(has(drain(g2), Type::PEER_DISCONNECTED, 3));
    EXPECT_TRUE(has(drain(g4), Type::PEER_DISCONNECTED, 3));
    EXPECT_EQ(host.connected_peers(), (std::vector<int>{2, 4, 5}));

    // A dropped guest still gets what was sent to it first.
    ASSERT_TRUE(host.send(4, Channel::RELIABLE, numbered(44)));
    host.disconnect_peer(4);
    // No step() comes before this drain, so the host's report must not depend on the link's time.
    EXPECT_TRUE(has(drain(host), Type::PEER_DISCONNECTED, 4)) << "reported at the next poll, not later";
    EXPECT_EQ(host.send(4, Channel::RELIABLE, numbered(45)).error, Error::ERR_DOES_NOT_EXIST);
    link.step(50);
    std::vector<Transport_event> at_g4 = drain(g4);
    // Exactly two events, the packet and then the loss of the host. The packet refused above must
    // not appear.
    ASSERT_EQ(at_g4.size(), 2u);
    EXPECT_EQ(at_g4[0].type, Type::PACKET);
    EXPECT_EQ(number_of(at_g4[0].packet), 44);
    EXPECT_EQ(at_g4[1].type, Type::PEER_DISCONNECTED);
    EXPECT_EQ(at_g4[1].peer, 1);
    EXPECT_TRUE(has(drain(g2), Type::PEER_DISCONNECTED, 4));
    EXPECT_TRUE(drain(host).empty()) << "the dropped guest's own goodbye must not be reported again";

    // A severed line: nothing gets through, and both ends notice after the time-out.
    link.sever(2);
    host.send(2, Channel::RELIABLE, numbered(22));
    // Stops one millisecond short of the time-out, so the silence is checked right up to the edge;
    // the next step goes one past it.
    link.step(link.settings().timeout_ms - 1);
    EXPECT_TRUE(drain(g2).empty());
    link.step(2);
    EXPECT_TRUE(has(drain(host), Type::PEER_DISCONNECTED, 2));
    std::vector<Transport_event> at_g2 = drain(g2);
    // The single event is the loss of the host, so packet 22 did not get through before it either.
    EXPECT_EQ(at_g2.size(), 1u);
    EXPECT_TRUE(has(at_g2, Type::PEER_DISCONNECTED, 1));
    // The other guests hear of it from the host, which itself noticed only now, so the notice
    // needs more time to travel.
    link.step(50);
    EXPECT_TRUE(has(drain(g5), Type::PEER_DISCONNECTED, 2));

    // The host leaving flushes first.
    ASSERT_TRUE(host.send(0, Channel::RELIABLE, numbered(55)));
    host.close();
    link.step(50);
    std::vector<Transport_event> at_g5 = drain(g5);
    ASSERT_EQ(at_g5.size(), 2u);
    EXPECT_EQ(number_of(at_g5[0].packet), 55);
    EXPECT_TRUE(has(at_g5, Type::PEER_DISCONNECTED, 1));
    EXPECT_TRUE(g5.connected_peers().empty());
}

TEST(Memory_link, host_accepts_or_refuses_joins) {
    struct Case {
        const char* what;
        int max_guests;
        bool refuse_new;
        std::vector<int> already;
        bool admitted;  // the earlier guests went through their handshake
        int id;
        bool accepted;
    };
    std::vector<int> waiting;
    // Fills the waiting room exactly, with ids from 10 upwards so that none of them is the
    // newcomer's id, 4.
    for (int i = 0; i < Transport::MAX_WAITING_GUESTS; ++i)
        waiting.push_back(10 + i);
    // The two cases with a table of 2 differ only in `admitted`: guests who are still waiting take
    // no place, so a third may join them.
    const std::vector<Case> cases = {
        {"a fresh id", 11, false, {}, false, 2, true},
        {"the largest id", 11, false, {}, false, 2147483647, true},
        {"the host's id", 11, false, {}, false, 1, false},
        {"id 0", 11, false, {}, false, 0, false},
        {"a negative id", 11, false, {}, false, -3, false},
        {"a duplicate", 11, false, {2}, false, 2, false},
        {"a full table", 2, false, {2, 3}, true, 4, false},
        {"a table full of guests still waiting", 2, false, {2, 3}, false, 4, true},
        {"too many waiting", 11, false, waiting, false, 4, false},
        {"newcomers refused", 11, true, {}, false, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Memory_link link(3);
        auto host = link.host(c.max_guests).take();
        std::vector<std::unique_ptr<Transport>> earlier;
        for (int id : c.already)
            earlier.push_back(link.join(id));
        link.step(100);
        drain(*host);
        for (int id : c.already) {
            if (c.admitted) {
                // Can only be done once the step above has let the earlier guests arrive.
                EXPECT_TRUE(host->admit(id));
            }
        }
        // Set after the earlier guests are in, so it can affect the newcomer alone.
        host->set_refuse_new_connections(c.refuse_new);
        auto guest = link.join(c.id);
        link.step(100);
        std::vector<Transport_event> at_host = drain(*host);
        std::vector<Transport_event> at_guest = drain(*guest);
        // Two more seconds give a leftover timer the chance to add a second event, which the
        // checks for exactly one would catch.
        link.step(2000);  // the join's time-out must not fire afterwards
        append(at_guest, drain(*guest));
        if (c.accepted) {
            EXPECT_TRUE(has(at_host, Type::PEER_CONNECTED, c.id));
            EXPECT_EQ(at_guest.size(), 1u);
            EXPECT_TRUE(has(at_guest, Type::PEER_CONNECTED, 1));
            EXPECT_TRUE(guest->send(0, Channel::RELIABLE, {1}));
        } else {
            // A refused join must leave no trace at the host, neither an arrival nor a departure.
            EXPECT_TRUE(at_host.empty());
            EXPECT_EQ(at_guest.size(), 1u);
            EXPECT_EQ(count(at_guest, Type::CONNECTION_FAILED), 1);
            EXPECT_EQ(host->connected_peers(), c.already) << "an earlier guest must stay";
            EXPECT_EQ(guest->send(0, Channel::RELIABLE, {1}).error, Error::ERR_UNAVAILABLE);
        }
    }
}

TEST(Memory_link, join_without_host_fails_after_time_out) {
    Memory_link link(5);
    auto guest = link.join(2);
    link.step(link.settings().timeout_ms - 1);
    EXPECT_TRUE(drain(*guest).empty());
    link.step(2);
    EXPECT_EQ(count(drain(*guest), Type::CONNECTION_FAILED), 1);

    // A closed host does not answer either, and its slot is free for a new one.
    auto host = link.host().take();
    // One link has room for one open host. Closing the first is what frees the slot for the last
    // check.
    EXPECT_EQ(link.host().error(), Error::ERR_ALREADY_IN_USE);
    host->close();
    // Joins after the close, so there is nobody to refuse it and the failure comes from the
    // time-out.
    auto late = link.join(3);
    link.step(link.settings().timeout_ms + 1);
    EXPECT_EQ(count(drain(*late), Type::CONNECTION_FAILED), 1);
    EXPECT_TRUE(link.host().ok());
}

TEST(Memory_link, send_refusals) {
    Party party({2});
    Transport& host = *party.host;
    Transport& guest = *party.guests[0];
    // The link is not stepped after this, so the request is still on its way when the cases run.
    auto stranger = party.link.join(3);  // not yet accepted
    struct Case {
        const char* what;
        Transport* from;
        int to;
        size_t size;
        Error expected;
    };
    // An end that is not connected gets ERR_UNAVAILABLE whatever it sends. Once connected, the
    // receiver matters: one's own id is a wrong parameter, and an id that cannot be reached does
    // not exist.
    const std::vector<Case> cases = {
        {"to every guest", &host, 0, 10, Error::OK},
        {"a full-size packet", &host, 2, Transport::MAX_PACKET_SIZE, Error::OK},
        {"one byte too many", &host, 2, Transport::MAX_PACKET_SIZE + 1, Error::ERR_INVALID_PARAMETER},
        {"to itself", &host, 1, 10, Error::ERR_INVALID_PARAMETER},
        {"to an unknown guest", &host, 9, 10, Error::ERR_DOES_NOT_EXIST},
        {"guest to the host", &guest, 1, 10, Error::OK},
        {"guest to another guest", &guest, 3, 10, Error::ERR_DOES_NOT_EXIST},
        {"before being accepted", stranger.get(), 1, 10, Error::ERR_UNAVAILABLE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.from->send(c.to, Channel::RELIABLE, Byte_array(c.size, 7)).error, c.expected);
    }
    guest.close();
    EXPECT_EQ(guest.send(1, Channel::RELIABLE, {1}).error, Error::ERR_UNAVAILABLE);
    // Closing is the guest's own act, so it gets no event about it.
    EXPECT_TRUE(drain(guest).empty());
}

TEST(Memory_link, transports_outlive_their_link) {
    // Declared outside the block so that both live on after the link is destroyed at its end.
    std::unique_ptr<Transport> host, guest;
    {
        Memory_link link(9);
        host = link.host().take();
        guest = link.join(2);
        link.step(100);
    }
    // The send still reports success, and the poll, close and reset after it must also work
    // without the link.
    EXPECT_TRUE(host->send(2, Channel::RELIABLE, {1}));
    drain(*guest);
    guest->close();
    // The host goes first, so the guest is destroyed at the end of the test with neither link nor
    // host left.
    host.reset();
}

TEST(Memory_link, a_stall_holds_reliable_packets_for_one_burst_and_a_cut_loses_unreliable_ones) {
    struct Case {
        const char* what;
        bool stall;                 // else only the unreliable packets are cut
        std::vector<int> at_200ms;  // reliable numbers the host has 200 ms in
    };
    const std::vector<Case> cases = {
        {"stall", true, {}},
        {"cut", false, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Memory_link_settings settings;
        settings.latency_ms = 20;
        Party party({2, 3}, settings);
        Transport& guest = *party.guests[0];
        if (c.stall) {
            party.link.stall(2, 500);
        } else {
            party.link.cut_unreliable(2, 500);
        }
        std::vector<Transport_event> at_host, at_guest, at_other;
        // Ten rounds of 10 ms, all inside the 500 ms of trouble. Numbers from 100, 200 and 300
        // keep the directions and phases apart.
        for (int i = 0; i < 10; ++i) {
            ASSERT_TRUE(guest.send(1, Channel::RELIABLE, numbered(i)));
            ASSERT_TRUE(guest.send(1, Channel::UNRELIABLE, numbered(100 + i)));
            ASSERT_TRUE(party.host->send(0, Channel::UNRELIABLE, numbered(200 + i)));
            party.link.step(10);
        }
        party.link.step(100);
        append(at_host, drain(*party.host));
        // At 200 ms the last reliable packet, sent at 90 ms with a latency of 20, is long due.
        // Under a cut all ten are here, under a stall none.
        EXPECT_EQ(packet_numbers(at_host, Channel::RELIABLE), c.at_200ms);
        // What goes after the end gets through as usual; the other guest is not touched.
        party.link.step(300);
        // The steps so far add up to 500 ms, so these two are sent just as the trouble ends.
        ASSERT_TRUE(guest.send(1, Channel::UNRELIABLE, numbered(300)));
        ASSERT_TRUE(party.host->send(2, Channel::UNRELIABLE, numbered(301)));
        // Ten milliseconds are less than the latency, so this drain holds what the stall kept back
        // and not yet the packet sent just now.
        party.link.step(10);
        const std::vector<Transport_event> burst = drain(*party.host);
        if (c.stall) {
            EXPECT_EQ(packet_numbers(burst, Channel::RELIABLE),
                      (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}))
                << "all at once, in order, when the stall ends";
        }
        party.link.step(30);
        append(at_host, burst);
        append(at_host, drain(*party.host));
        append(at_guest, drain(guest));
        append(at_other, drain(*party.guests[1]));
        // Packets 100 to 109 are gone in both cases: a stall keeps reliable packets for later but
        // drops the unreliable ones.
        EXPECT_EQ(packet_numbers(at_host, Channel::UNRELIABLE), std::vector<int>{300});
        EXPECT_EQ(packet_numbers(at_guest, Channel::UNRELIABLE), std::vector<int>{301});
        // Peer 3 was sent the same broadcasts and gets all ten, so the trouble stays with the one
        // guest it was set for.
        EXPECT_EQ(packet_numbers(at_other, Channel::UNRELIABLE).size(), 10u);
    }
}
