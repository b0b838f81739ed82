// Remote calls: the router's own cost per call, and a reliable round trip through ENet on loopback.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

#include "engine/net/enet_transport.h"
#include "engine/net/rpc_router.h"

namespace {

// Hands what one side sends straight to the other side's next poll.
class Null_transport : public Transport {
  public:
    // The two sides get the same two vectors crosswise: one side's outbox is the other's inbox.
    // Both are held by reference and must outlive the transports.
    Null_transport(int id, std::vector<Transport_event>& outbox, std::vector<Transport_event>& inbox)
        : id_(id), outbox_(outbox), inbox_(inbox) {}
    int unique_id() const override { return id_; }
    bool is_server() const override { return id_ == HOST_ID; }
    bool is_offline() const override { return false; }
    // The target is ignored, as there is only one other side. The event carries the sender's id,
    // which is what the receiver needs to know who called.
    Status send(int, Channel channel, const Byte_array& packet) override {
        outbox_.push_back({Transport_event::Type::PACKET, id_, channel, packet});
        return Status::success();
    }
    void poll(std::vector<Transport_event>& out) override {
        for (Transport_event& e : inbox_)
            out.push_back(std::move(e));
        // The events were moved from, so they must go, or the next poll would deliver emptied
        // packets.
        inbox_.clear();
    }
    void close() override {}
    void set_refuse_new_connections(bool) override {}
    std::vector<int> connected_peers() const override { return {id_ == HOST_ID ? 2 : HOST_ID}; }
    void disconnect_peer(int) override {}
    bool admit(int) override { return true; }

  private:
    int id_;
    std::vector<Transport_event>& outbox_;
    std::vector<Transport_event>& inbox_;
};

// Any peer may make a SERVER_CALL, which lets the guest call the host; a CLIENT_CALL is accepted
// from the host only.
const Rpc_mode SERVER_CALL{Rpc_caller::ANY_PEER, false, Channel::RELIABLE, true};
const Rpc_mode CLIENT_CALL{Rpc_caller::HOST_ONLY, false, Channel::RELIABLE, false};

// A typical small call: an id, a position and a short name.
void BM_rpc_router_call_overhead(benchmark::State& state) {
    std::vector<Transport_event> to_host, to_guest;
    Rpc_router guest(std::make_unique<Null_transport>(2, to_host, to_guest));
    Rpc_router host(std::make_unique<Null_transport>(1, to_guest, to_host));
    int64_t received = 0;
    // Four methods are declared though only one is called, so that the router has to find it among
    // others.
    const char* names[] = {"update_peer", "update_peer_status", "push_concurrent_access",
                           "sync_client_events"};
    for (const char* name : names) {
        guest.declare(name, SERVER_CALL, [](int, const Array&) {});
        host.declare(name, SERVER_CALL, [&](int, const Array& args) { received += args[0].as_int(); });
    }
    // One call and one poll per iteration, so each packet is delivered at once and the vectors do
    // not grow.
    for (auto _ : state) {
        guest.call("push_concurrent_access", 1, {int64_t{17}, Vector2{3.5, -2}, "player"});
        host.poll();
    }
    // Each delivered call adds its first argument, 17, so 1000 iterations must give 17000. A lost
    // or doubled call changes the sum.
    if (received != 17 * static_cast<int64_t>(state.iterations())) state.SkipWithError("calls went missing");
}
BENCHMARK(BM_rpc_router_call_overhead);

// Binding with the port left at 0 makes the system choose a free one, which getsockname then reads
// back. The result is in host byte order.
int free_udp_port() {
    int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in where{};
    where.sin_family = AF_INET;
    where.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof where;
    ::bind(fd, reinterpret_cast<sockaddr*>(&where), sizeof where);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&where), &size);
    ::close(fd);
    return ntohs(where.sin_port);
}

// Polls both routers in turn until done() holds, or returns false after three seconds. The
// condition is tested first, so one that already holds costs no poll. There is no sleep between
// polls, which would otherwise be part of the measured round trip.
template <class Done>
bool pump(Rpc_router& a, Rpc_router& b, Done done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        a.poll();
        b.poll();
    }
    return true;
}

// Guest calls the host with 2 KB; the host answers with the same bytes; the guest gets them back.
void BM_rpc_enet_reliable_round_trip_2kb(benchmark::State& state) {
    Enet_limits limits;
    limits.bind_address = "127.0.0.1";
    limits.close_wait_ms = 50;
    const int port = free_udp_port();
    auto hosted = Enet_transport::host(port, Transport::MAX_GUESTS, limits);
    auto joined = Enet_transport::join("127.0.0.1", port, limits);
    if (!hosted.ok() || !joined.ok()) {
        state.SkipWithError("no loopback connection");
        return;
    }
    Rpc_router host(hosted.take());
    Rpc_router guest(joined.take());
    bool connected = false;
    int answers = 0;
    guest.connected_to_host.connect_free([&] { connected = true; });
    // The host answers from inside its handler and flushes right away, so the answer need not wait
    // for a later flush.
    host.declare("echo", SERVER_CALL, [&](int sender, const Array& args) {
        host.call("echo_back", sender, args);
        host.flush();
    });
    guest.declare("echo", SERVER_CALL, [](int, const Array&) {});
    host.declare("echo_back", CLIENT_CALL, [](int, const Array&) {});
    guest.declare("echo_back", CLIENT_CALL, [&](int, const Array& args) {
        // Only an answer that came back with its full 2048 bytes counts; with anything else pump
        // runs into its deadline.
        if (args.size() == 1 && args[0].as_byte_array().size() == 2048) ++answers;
    });
    if (!pump(host, guest, [&] { return connected; })) {
        state.SkipWithError("did not connect");
        return;
    }
    const Array payload = {Byte_array(2048, 0xa5)};
    for (auto _ : state) {
        // Waiting for the count to pass this value keeps one call under way at a time.
        const int before = answers;
        guest.call("echo", 1, payload);
        guest.flush();
        if (!pump(host, guest, [&] { return answers > before; })) {
            state.SkipWithError("no answer");
            return;
        }
    }
}
// Judged by wall-clock time, since a round trip includes waiting that CPU time would leave out.
BENCHMARK(BM_rpc_enet_reliable_round_trip_2kb)->UseRealTime();

}  // namespace
