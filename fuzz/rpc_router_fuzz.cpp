// Packets from peers, as a router would get them, in any order and any shape. Input: a sequence of
// frames [flags][length u16 LE][bytes]; the last frame takes whatever is left.
//   flags bit 0: this machine is the host; bits 1-2: the sender (1-4); bit 3: unreliable channel;
//   bit 4: the sender leaves after this packet.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/net/rpc_router.h"

namespace {

// A transport without a network: the fuzz loop fills queued, and the router takes the events out
// through poll.
class Fuzz_transport : public Transport {
  public:
    // Set anew for each frame, so one router sees traffic both as host and as client.
    bool server = true;
    std::vector<Transport_event> queued;
    size_t sent = 0;

    // The host is 1. The client id 9 lies outside the sender range 1 to 4, so no packet seems to
    // come from this machine.
    int unique_id() const override { return server ? 1 : 9; }
    bool is_server() const override { return server; }
    bool is_offline() const override { return false; }
    Status send(int, Channel, const Byte_array& packet) override {
        if (packet.size() > max_packet_size()) std::abort();  // the router checks this before sending
        ++sent;
        return Status::success();
    }
    void poll(std::vector<Transport_event>& out) override {
        for (Transport_event& e : queued)
            out.push_back(std::move(e));
        // Moved-from events must go, or the next poll would deliver them again.
        queued.clear();
    }
    void close() override {}
    void set_refuse_new_connections(bool) override {}
    std::vector<int> connected_peers() const override { return {2, 3, 4}; }
    void disconnect_peer(int) override {}
    bool admit(int) override { return true; }
};

// Whatever decodes must encode back to something that decodes to the same value.
void check_round_trip(const Array& args) {
    const Variant value(args);
    Result<Variant> again = decode_binary(encode_binary(value));
    if (!again.ok() || !(again.value() == value)) std::abort();
}

// The handlers keep a reference to the router that holds them, so it must stay at the same
// address.
void declare_calls(Rpc_router& router) {
    router.declare("hello", {Rpc_caller::ANY_PEER, true, Channel::RELIABLE, true},
                   [&router](int sender, const Array& args) {
                       // The sender's own first argument decides, so the input can admit a peer
                       // and later withdraw that with another "hello".
                       router.set_admitted(sender, !args.empty() && args[0].truthy());
                   });
    router.declare("echo", {Rpc_caller::ANY_PEER, true, Channel::RELIABLE, false},
                   [&router](int sender, const Array& args) {
                       check_round_trip(args);
                       // Sends the decoded arguments back out, which takes the input through the
                       // sending side too.
                       router.call("state", sender, args);
                   });
    router.declare("state", {Rpc_caller::HOST_ONLY, false, Channel::RELIABLE, false},
                   [](int, const Array& args) {
                       for (const Variant& arg : args)
                           (void)arg.to_text();
                   });
    router.declare("fast", {Rpc_caller::ANY_PEER, true, Channel::UNRELIABLE, false},
                   [](int, const Array& args) {
                       int64_t sum = 0;
                       for (const Variant& arg : args)
                           sum += arg.as_int() + static_cast<int64_t>(arg.as_array().size());
                       (void)sum;
                   });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto owned = std::make_unique<Fuzz_transport>();
    // The router takes ownership of the transport; this reference keeps access to it and is valid
    // while the router lives.
    Fuzz_transport& transport = *owned;
    Rpc_router router(std::move(owned));
    router.log = [](const std::string&) {};
    declare_calls(router);
    size_t at = 0;
    while (at < size) {
        const uint8_t flags = data[at++];
        // With fewer than 2 bytes left there is no length field and the rest is the packet.
        // Otherwise the length is cut to what remains: 1000 declared with 10 bytes left gives 10.
        size_t length = size - at;
        if (size - at >= 2) {
            length = std::min<size_t>(data[at] | (data[at + 1] << 8), size - at - 2);
            at += 2;
        }
        transport.server = flags & 1;
        // Flags 5 (binary 101) mean host, with sender 1 + 2 = 3.
        const int sender = 1 + ((flags >> 1) & 3);
        Transport_event packet;
        packet.type = Transport_event::Type::PACKET;
        packet.peer = sender;
        packet.channel = (flags & 8) ? Channel::UNRELIABLE : Channel::RELIABLE;
        packet.packet.assign(data + at, data + at + length);
        transport.queued.push_back(std::move(packet));
        // Queued behind the packet, so the same poll delivers the packet first and the departure
        // after it.
        if (flags & 16) {
            Transport_event left;
            left.type = Transport_event::Type::PEER_DISCONNECTED;
            left.peer = sender;
            transport.queued.push_back(std::move(left));
        }
        // Polled once per frame because server holds only for this frame. Admissions carry over,
        // as the router is the same throughout.
        router.poll();
        at += length;
    }
    return 0;
}
