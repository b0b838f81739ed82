#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/error.h"
#include "engine/core/random.h"
#include "engine/core/signal.h"
#include "engine/core/task.h"
#include "engine/core/variant.h"
#include "engine/net/rpc_router.h"
#include "network/peer.h"
#include "network/synced_object.h"
#include "network/timeline_link.h"
#include "network/track_source.h"
#include "utils/containers/set.h"
#include "utils/debug.h"

class Clock;
class Platform;
class Timer;

// This machine's side of the game's connection: its status, the table of peers, the registry of
// synchronised objects, the shared generator, the heartbeat and the remote signals. It owns the
// router on which Client, Server and the failure report declare their calls.
class Network : public Node, public Synced_object, public Debug_probe {
  public:
    enum class Status { NOT_CONNECTED = 0, CONNECTING = 1, CONNECTED = 2, ABOUT_TO_PLAY = 3, PLAYING = 4 };
    static bool is_status(int64_t value) {
        return value >= 0 && value <= static_cast<int64_t>(Status::PLAYING);
    }

    static constexpr double HEARTBEAT_PERIOD = 0.5;
    static constexpr size_t LATENCY_SAMPLES = 9;         // the median of these is the latency
    static constexpr int64_t MAX_ROUND_TRIP_MS = 60000;  // a pong older than this is not believed
    // Host: a guest that has not finished its handshake by then is dropped, so that newcomers
    // which never finish do not hold places meant for players.
    static constexpr uint64_t HANDSHAKE_TIMEOUT_MS = 5000;

    // Caps on what peers send, in bytes of UTF-8 or in elements.
    static constexpr size_t MAX_NAME_BYTES = 64;
    static constexpr size_t MAX_KEY_BYTES = 64;  // translation keys, remote signals, method names
    static constexpr size_t MAX_TRACK_BYTES = 256;
    static constexpr size_t MAX_REPORT_BYTES = 4096;
    static constexpr size_t MAX_REASON_ARGS = 4;
    static constexpr size_t MAX_TABLE_ENTRIES = 256;  // titles and mode options
    static constexpr size_t MAX_ACCESS_ID = 8;

    Network();
    ~Network() override;

    Rpc_router& rpc() { return rpc_; }
    // The transport in use, null when not connected; offline in solo and split-screen games.
    Transport* transport() const { return rpc_.transport(); }
    bool is_offline() const { return transport() && transport()->is_offline(); }

    // ---- Status ----

    Status status() const { return status_; }
    // Stores it and raises status_changed; on the host, ABOUT_TO_PLAY keeps newcomers out and
    // CONNECTED lets them in again.
    void set_status(Status status);
    // Resume once the status is `wanted` (at once when it already is).
    Task<> status_is(Status wanted);
    // Resumes once the status is CONNECTED or NOT_CONNECTED, which it returns as true or false. A
    // guest granted its connection starts the heartbeat.
    Task<bool> connection_granted();

    // ---- Starting and closing ----

    // Solo and split-screen games: this machine alone is the host. Split screen adds peer 2, the
    // second local player, ready for the game from the start.
    void init_dummy_server(bool splitscreen = false);
    // Through the platform; an error installs nothing and leaves the status NOT_CONNECTED.
    Error init_server(const Dictionary& args);
    Error init_client(const Dictionary& args);
    void close_connection();

    // ---- Identity ----

    bool is_server() const { return transport() && transport()->is_server(); }
    bool is_self(int peer_id) const { return transport() && peer_id == transport()->unique_id(); }
    int its_id() const { return transport() ? transport()->unique_id() : 0; }  // 0 when not connected
    int its_pimlet_id() const;
    // The registered object of its_pimlet_id(), if any.
    Synced_object* its_pimlet() const;

    // ---- Peers ----

    const std::vector<std::shared_ptr<Peer>>& peers() const { return peers_; }
    std::shared_ptr<Peer> find_peer(int id) const;
    // Replaces a record of the same id where it stands, or appends.
    void put_peer(std::shared_ptr<Peer> peer);

    // ---- Registry ----

    void init_objects();  // empties the registry and registers Network as object 0
    void register_object(Synced_object& object);
    void unregister_object(int id);  // its slot stays, empty, so that later ids do not shift
    void clear_objects();
    // Null for an unknown id, an emptied slot or an object that died.
    Synced_object* object(int id) const;
    size_t object_slots() const { return objects_.size(); }

    // ---- Latency ----

    int latency() const { return latency_; }
    const std::vector<int>& latest_latencies() const { return latest_latencies_; }
    // A one-way delay measured from one ping; every LATENCY_SAMPLES samples give a new median.
    void add_latency_sample(int ms);
    bool heartbeat_running() const;

    // ---- Remote signals ----

    // Resumes once the host raised `name` (at once if it did before), consuming it.
    Task<> remote_signal(std::string name);
    void receive_remote_signal(const std::string& name);

    // Other services: null puts back the default, which does nothing. Clear before they die.
    void set_timeline_link(Timeline_link* link) { timeline_link_ = link ? link : &default_timeline_link_; }
    Timeline_link& timeline_link() { return *timeline_link_; }
    void set_track_source(Track_source* source) { track_source_ = source ? source : &default_track_source_; }
    Track_source& track_source() { return *track_source_; }

    // ---- Synced_object ----
    std::string full_id() const override { return "Network[" + std::to_string(id) + "]"; }

    // ---- Debug_probe ----
    bool is_connected() const override { return status_ != Status::NOT_CONNECTED; }
    int peer_number() const override { return its_id(); }
    int64_t timeline_time() const override;
    bool is_rewinding() const override { return timeline_link_->is_rewinding(); }
    bool is_restoring() const override { return timeline_link_->is_restoring(); }
    bool is_applying_events() const override { return timeline_link_->is_applying_events(); }
    int object_count() const override { return static_cast<int>(objects_.size()); }
    std::string describe_object(int object_id) const override;

    Set remote_signals;
    Random_generator prng;  // every peer seeds it alike at the game start and draws it in the same order
    std::string error;      // the translated reason of the last refusal

    Signal<> status_changed;
    Signal<std::string> remote_signal_received;
    Signal<std::shared_ptr<Peer>> peer_disconnected;  // a known peer left; raised before its removal
    Signal<> peers_changed;
    Signal<> server_disconnected;

    void enter_tree() override;
    void exit_tree() override;
    void physics_process(double delta) override;
    void process(double delta) override;

  private:
    struct Slot {
        Synced_object* object = nullptr;
        std::weak_ptr<const void> life;
    };
    struct Waiting_guest {
        int id = 0;
        uint64_t since_ms = 0;
    };

    Platform* platform() const;  // null before Config made it
    void install(std::unique_ptr<Transport> transport);
    void send_own_handshake();
    void send_ping();
    void stop_heartbeat();

    void on_connected_to_host();
    void on_guest_arrived(int peer_id);
    void drop_late_handshakes();
    void on_connection_failed();
    void on_peer_disconnected(int peer_id);

    void declare_remote_report();
    void send_remote_report(const std::string& message);

    Rpc_router rpc_;
    const Clock* clock_;
    Status status_ = Status::NOT_CONNECTED;
    std::vector<std::shared_ptr<Peer>> peers_;
    std::vector<Slot> objects_;
    std::vector<Waiting_guest> waiting_guests_;  // host: connected, handshake not through yet
    int latency_ = 0;
    std::vector<int> latest_latencies_;
    Timer* heartbeat_ = nullptr;

    Timeline_link default_timeline_link_;
    Timeline_link* timeline_link_ = &default_timeline_link_;
    Track_source default_track_source_;
    Track_source* track_source_ = &default_track_source_;
};

// The Network service of the App that is stepping.
Network& network();
