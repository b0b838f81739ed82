/*
 * Checks that a failed check on one of three linked machines halts all of them. Each machine gets
 * a transport factory that wraps the in-memory link in a holding layer, and that layer reads the
 * machine's halted flag by reference. The halt callback sets the flag, so whatever the failing
 * machine had not flushed by then never reaches the others. The test therefore passes only if the
 * report is sent and flushed before the halt.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "net_harness.h"
#include "utils/debug.h"

namespace {

// Holds what is sent until it is flushed, as a real socket layer does, and goes dead when its machine
// halts: whatever was still held then is lost, as in an abort.
class Held_transport : public Transport {
  public:
    Held_transport(std::unique_ptr<Transport> inner, const bool& halted)
        : inner_(std::move(inner)), halted_(halted) {}

    int unique_id() const override { return inner_->unique_id(); }
    bool is_server() const override { return inner_->is_server(); }
    bool is_offline() const override { return inner_->is_offline(); }
    Status send(int peer, Channel channel, const Byte_array& packet) override {
        // Success is returned even when the packet is dropped here, so a halted sender learns
        // nothing of the loss.
        if (!halted_) held_.push_back({peer, channel, packet});
        return Status::success();
    }
    void flush() override {
        if (halted_) held_.clear();
        for (const Held& one : held_)
            inner_->send(one.peer, one.channel, one.packet);
        held_.clear();
        inner_->flush();
    }
    void poll(std::vector<Transport_event>& out) override {
        // What was sent since the last poll leaves now at the latest, in the order it was sent; a
        // halted machine only empties its list and receives nothing more.
        flush();
        if (!halted_) inner_->poll(out);
    }
    void close() override {
        flush();
        inner_->close();
    }
    void set_refuse_new_connections(bool refuse) override { inner_->set_refuse_new_connections(refuse); }
    std::vector<int> connected_peers() const override { return inner_->connected_peers(); }
    void disconnect_peer(int id) override { inner_->disconnect_peer(id); }
    bool admit(int id) override { return inner_->admit(id); }

  private:
    struct Held {
        int peer;
        Channel channel;
        Byte_array packet;
    };
    std::unique_ptr<Transport> inner_;
    // A reference, not a copy: the flag flips long after the transport is made, and the next send
    // or flush must see it.
    const bool& halted_;
    std::vector<Held> held_;
};

class Held_transport_factory : public Transport_factory {
  public:
    Held_transport_factory(Memory_link& link, int guest_id, const bool& halted)
        : memory_(link, guest_id), halted_(halted) {}
    Result<std::unique_ptr<Transport>> host(int port) override { return wrap(memory_.host(port)); }
    Result<std::unique_ptr<Transport>> join(const std::string& address, int port) override {
        return wrap(memory_.join(address, port));
    }

  private:
    Result<std::unique_ptr<Transport>> wrap(Result<std::unique_ptr<Transport>> made) {
        // A failed host or join is passed on as it is, since there is no transport to wrap.
        if (!made) return made;
        return std::unique_ptr<Transport>(std::make_unique<Held_transport>(made.take(), halted_));
    }
    Memory_transport_factory memory_;
    const bool& halted_;
};

constexpr size_t MACHINES = 3;

struct Halt_record {
    std::vector<std::string> messages[MACHINES];
    bool halted[MACHINES] = {};
};

Net_setup development_setup(Halt_record& record) {
    Net_setup setup;
    setup.release = false;
    // The callback returns, so the code after a halt keeps running in the test. It appends, so a
    // machine that halted twice would show two messages.
    setup.halt = [&record](size_t machine, const std::string& message) {
        record.messages[machine].push_back(message);
        record.halted[machine] = true;
    };
    return setup;
}

TEST(Remote_report, AFailedCheckHaltsEveryPeerOfADevelopmentBuild) {
    for (size_t failing = 0; failing < MACHINES; ++failing) {
        SCOPED_TRACE("failing machine " + std::to_string(failing));
        // Declared before the harness and so destroyed after it, because the transports and the
        // halt callback refer to it.
        Halt_record record;
        Net_harness net(MACHINES, development_setup(record));
        for (size_t i = 0; i < MACHINES; ++i) {
            net.on(i, [&] {
                config().platform->set_transport_factory(std::make_unique<Held_transport_factory>(
                    net.link, Net_harness::peer_id(i), record.halted[i]));
            });
        }
        ASSERT_TRUE(net.connect_all());

        net.on(failing, [] { debug().check(false, "boom ", 7); });
        // Compared with no step in between: check() must have called the halt by the time it
        // returns, with its arguments joined into "boom 7".
        ASSERT_EQ(record.messages[failing], std::vector<std::string>{"ASSERTION FAILED: boom 7"});
        // The outcome is not tested here; a machine that did not halt in time shows up below with
        // an empty message list.
        net.run_until([&] { return record.halted[0] && record.halted[1] && record.halted[2]; }, 60);
        for (size_t i = 0; i < MACHINES; ++i) {
            if (i == failing) continue;
            EXPECT_EQ(record.messages[i], std::vector<std::string>{"REMOTE ASSERTION FAILED: boom 7"})
                << "machine " << i;
            EXPECT_NE(net.output(i).find("REMOTE ASSERTION FAILED: boom 7"), std::string::npos);
        }
    }
}

}  // namespace
