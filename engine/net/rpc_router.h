#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/error.h"
#include "engine/core/signal.h"
#include "engine/core/variant.h"
#include "engine/net/transport.h"

enum class Rpc_caller {
    HOST_ONLY,  // only peer 1 makes it; it runs wherever it is sent
    ANY_PEER,   // any peer makes it, and only the host runs it
};

struct Rpc_mode {
    Rpc_caller who = Rpc_caller::HOST_ONLY;
    bool call_local = false;  // also runs on the caller when the target includes it
    Channel channel = Channel::RELIABLE;
    bool before_admission = false;  // accepted from a peer whose handshake is not done yet
};

using Rpc_handler = std::function<void(int sender, const Array& args)>;

// Remote calls by name over a Transport. On the wire a call is the binary form of the Array
// [name, args...]. Everything received is checked before it runs: the packet must decode within
// tight limits and name a declared call that this sender may make here; anything else is dropped
// and logged. The handler gets the arguments as they came: checking their types is its job.
class Rpc_router {
  public:
    static constexpr size_t MAX_NAME_LENGTH = 64;
    static constexpr size_t MAX_DEPTH = 16;

    Rpc_router();
    explicit Rpc_router(std::unique_ptr<Transport> transport);
    ~Rpc_router();
    Rpc_router(const Rpc_router&) = delete;
    Rpc_router& operator=(const Rpc_router&) = delete;

    // Closes and drops the previous transport; admissions are forgotten. Allowed inside a handler:
    // the rest of that poll's events are then dropped.
    void set_transport(std::unique_ptr<Transport> transport);
    void close_transport() { set_transport(nullptr); }
    Transport* transport() const { return transport_.get(); }

    // ERR_ALREADY_EXISTS for a name declared before; names are 1 to MAX_NAME_LENGTH bytes.
    Status declare(std::string name, Rpc_mode mode, Rpc_handler handler);
    bool is_declared(std::string_view name) const;

    // target: 0 = every peer, 1 = the host, n = that peer. Sends first, then, with call_local and
    // a target that includes this machine, runs the handler at once with this machine's id as the
    // sender: on the offline transport a call to the host runs inside the caller. A guest may not
    // make a HOST_ONLY call.
    Status call(std::string_view name, int target, Array args = {});

    // Pumps the transport and dispatches what came. Connection events become the signals below.
    void poll();
    void flush();

    // Set by the game once a peer's handshake is through; forgotten when it leaves. The host,
    // peer 1, is always admitted: guests trust it once connected. On a host, admitting a guest
    // takes one of the transport's places for guests: false, and not admitted, when none is left.
    bool set_admitted(int peer, bool admitted);
    bool is_admitted(int peer) const;

    std::function<void(const std::string&)> log;  // every dropped call is told here

    Signal<int> peer_connected;
    Signal<int> peer_disconnected;
    Signal<> connection_failed;
    Signal<> connected_to_host;  // guest: the host accepted us (peer_connected(1) follows)

  private:
    struct Entry {
        std::string name;
        Rpc_mode mode;
        Rpc_handler handler;
    };
    struct Name_hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };

    // False when the router or its transport went away meanwhile: stop touching them.
    bool handle(Transport_event& event, const std::weak_ptr<char>& alive, uint64_t generation);
    bool still(const std::weak_ptr<char>& alive, uint64_t generation) const {
        return !alive.expired() && generation_ == generation;
    }
    void dispatch(int sender, Channel channel, const Byte_array& packet);
    void drop(const std::string& why);

    std::unique_ptr<Transport> transport_;
    std::vector<std::shared_ptr<const Entry>> entries_;
    std::unordered_map<std::string, size_t, Name_hash, std::equal_to<>> index_;
    std::unordered_set<int> admitted_;
    std::vector<Transport_event> events_;
    Byte_array packet_;        // reused for every send
    uint64_t generation_ = 0;  // bumped with each transport change
    bool polling_ = false;
    std::shared_ptr<char> alive_ = std::make_shared<char>('\0');
};
