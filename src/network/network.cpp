/*
 * Runs this machine's end of the connection: it opens and closes transports, tracks the status,
 * keeps the tables of peers and objects, measures the delay to the host and passes failure reports
 * around. The physics step polls the router and then drops guests whose handshake is overdue,
 * while the frame step flushes what waits to be sent. A start closes the old connection first and
 * installs a transport only once the platform has delivered one. Tasks wait on the status through
 * status_changed, so closing empties everything before it raises that signal.
 */
#include "network/network.h"

#include <algorithm>
#include <utility>

#include "app.h"
#include "engine/net/offline_transport.h"
#include "engine/os/os.h"
#include "engine/scene/timer.h"
#include "network/call_args.h"
#include "network/server.h"
#include "platform/platform.h"
#include "utils/config.h"

namespace {

// The longest prefix of at most `max_bytes` that ends on a character boundary.
std::string cut_utf8(const std::string& text, size_t max_bytes) {
    // A byte of the form 10xxxxxx continues a character, so the cut moves back until the first
    // byte left out begins one. With "aé" (3 bytes) and a limit of 2, text[2] is the second byte
    // of é, the cut goes to 1 and "a" remains.
    if (text.size() <= max_bytes) return text;
    size_t cut = max_bytes;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return text.substr(0, cut);
}

const char* const REMOTE_REPORT = "Debug.remote_report";
const char* const RELAYED_REPORT = "Debug.relayed_report";

}  // namespace

// The clock belongs to the App that is current at construction; only its address is kept, so it
// must outlive this node.
Network::Network() : Node("Network"), clock_(&App::current().clock()) {
    // Remote calls and the heartbeat go on while the game is paused: a mode waits paused for its start.
    process_mode = Process_mode::ALWAYS;
    // Set up here but started by connection_granted(), on guests alone.
    heartbeat_ = &emplace_child<Timer>("Heartbeat");
    heartbeat_->wait_time = HEARTBEAT_PERIOD;
    heartbeat_->timeout.connect(*this, [this] { send_ping(); });

    rpc_.log = [](const std::string& line) { debug().print(line); };
    rpc_.connected_to_host.connect(*this, [this] { on_connected_to_host(); });
    rpc_.peer_connected.connect(*this, [this](int peer_id) { on_guest_arrived(peer_id); });
    rpc_.connection_failed.connect(*this, [this] { on_connection_failed(); });
    rpc_.peer_disconnected.connect(*this, [this](int peer_id) { on_peer_disconnected(peer_id); });
    declare_remote_report();
}

Network::~Network() {
    end_life();
}

void Network::enter_tree() {
    // The probe and the report hook both refer to this node, so exit_tree() has to take both back.
    debug().set_probe(this);
    debug().remote_report = [this](const std::string& message) { send_remote_report(message); };
}

void Network::exit_tree() {
    // Closing comes first, while the probe and the hook still serve whatever the status change
    // wakes.
    close_connection();
    debug().remote_report = nullptr;
    debug().set_probe(nullptr);
}

void Network::physics_process(double) {
    // Polled before the deadlines are checked, so that a handshake delivered in this step still
    // counts.
    rpc_.poll();
    drop_late_handshakes();
}

void Network::process(double) {
    rpc_.flush();
}

Platform* Network::platform() const {
    return config().platform;
}

// ---- Status ----

void Network::set_status(Status status) {
    // Stored before the signal, since the tasks it wakes read status_ again. During
    // close_connection() the transport is already gone, so is_server() is false and the platform
    // is not told.
    status_ = status;
    if (is_server()) {
        if (Platform* p = platform()) {
            if (status == Status::ABOUT_TO_PLAY) p->refuse_clients();
            if (status == Status::CONNECTED) p->accept_clients();
        }
    }
    status_changed.emit();
}

Task<> Network::status_is(Status wanted) {
    // The signal is raised for other statuses too: a wait for PLAYING wakes at ABOUT_TO_PLAY and
    // goes back to waiting.
    while (status_ != wanted)
        co_await status_changed;
}

Task<bool> Network::connection_granted() {
    // A call made while NOT_CONNECTED returns false at once, so a guest must call this after
    // init_client() has set CONNECTING.
    while (status_ != Status::CONNECTED && status_ != Status::NOT_CONNECTED)
        co_await status_changed;
    const bool granted = status_ == Status::CONNECTED;
    // Only guests measure their delay to the host.
    if (granted && !is_server()) heartbeat_->start();
    co_return granted;
}

// ---- Starting and closing ----

void Network::install(std::unique_ptr<Transport> transport) {
    // The reason of a refusal is cleared here and not on closing, so it can still be read after
    // the connection has ended.
    error.clear();
    waiting_guests_.clear();
    rpc_.set_transport(std::move(transport));
}

void Network::send_own_handshake() {
    // A guest sends this once its transport reaches the host; a host or a solo machine calls it
    // for itself right after install().
    server().init_peer(Dictionary{{"version", config().version_number()}});
}

void Network::init_dummy_server(bool splitscreen) {
    if (status_ != Status::NOT_CONNECTED) close_connection();
    install(std::make_unique<Offline_transport>());
    send_own_handshake();
    // Written directly: this line raises no status_changed and does not ask the platform to accept
    // clients.
    status_ = Status::CONNECTED;
    if (splitscreen) {
        Pimlet_skin skin;
        skin.random_init();
        put_peer(std::make_shared<Peer>(2, "", skin.to_array(), Peer::Status::GAME_READY));
        peers_changed.emit();
    }
}

Error Network::init_server(const Dictionary& args) {
    if (status_ != Status::NOT_CONNECTED) close_connection();
    Platform* p = platform();
    if (!p) return Error::ERR_UNAVAILABLE;
    std::unique_ptr<Transport> opened = p->init_server(args);
    // The platform's own error if it set one, else FAILED, so that a missing transport is not
    // reported as OK. The previous connection is already closed by then and does not come back.
    if (!opened) return p->error == Error::OK ? Error::FAILED : p->error;
    install(std::move(opened));
    debug().print("Server init, multiplayer id = ", its_id());
    send_own_handshake();
    status_ = Status::CONNECTED;
    return Error::OK;
}

Error Network::init_client(const Dictionary& args) {
    if (status_ != Status::NOT_CONNECTED) close_connection();
    Platform* p = platform();
    if (!p) return Error::ERR_UNAVAILABLE;
    std::unique_ptr<Transport> opened = p->init_client(args);
    if (!opened) return p->error == Error::OK ? Error::FAILED : p->error;
    // No handshake is sent yet, unlike on the host: on_connected_to_host() sends it when the link
    // is up.
    install(std::move(opened));
    debug().print("Client init, multiplayer id = ", its_id());
    status_ = Status::CONNECTING;  // no signal: the menu starts waiting right after
    return Error::OK;
}

void Network::close_connection() {
    // A second close does nothing, as when exit_tree() follows a failed connection.
    if (status_ == Status::NOT_CONNECTED) return;
    stop_heartbeat();
    latest_latencies_.clear();
    latency_ = 0;
    if (Platform* p = platform()) p->close_connection();
    rpc_.close_transport();
    waiting_guests_.clear();
    // Emptied without raising peers_changed: listeners learn of it from the status change below.
    peers_.clear();
    objects_.clear();
    timeline_link_->stop();
    // Last, so that whoever the change wakes finds everything closed and may connect again at once.
    set_status(Status::NOT_CONNECTED);
}

// ---- Connection events ----

void Network::on_connected_to_host() {
    debug().print("Connected to server");
    send_own_handshake();
}

void Network::on_guest_arrived(int peer_id) {
    // The deadline runs from this moment, not from the first message of the guest.
    if (is_server() && !is_self(peer_id)) waiting_guests_.push_back({peer_id, clock_->msec()});
}

void Network::drop_late_handshakes() {
    const uint64_t now = clock_->msec();
    // Ids are collected first and disconnected afterwards, because a disconnection can lead to
    // on_peer_disconnected(), which edits the same list.
    std::vector<int> late;
    std::erase_if(waiting_guests_, [&](const Waiting_guest& guest) {
        // Asked before the timeout, so a guest admitted in time just leaves the list. Otherwise
        // one that arrived at 1000 ms still waits at 5999 and is dropped at 6000.
        if (rpc_.is_admitted(guest.id)) return true;
        if (now - guest.since_ms < HANDSHAKE_TIMEOUT_MS) return false;
        late.push_back(guest.id);
        return true;
    });
    for (int id : late) {
        debug().print("Dropped peer ", id, ": no handshake within ", HANDSHAKE_TIMEOUT_MS, " ms");
        if (transport()) transport()->disconnect_peer(id);
    }
}

void Network::on_connection_failed() {
    debug().print("Connection failed");
    // The change to NOT_CONNECTED makes a pending connection_granted() return false.
    close_connection();
}

void Network::on_peer_disconnected(int peer_id) {
    std::erase_if(waiting_guests_, [&](const Waiting_guest& guest) { return guest.id == peer_id; });
    debug().print("Peer ", peer_id, " disconnected");
    if (peer_id == Transport::HOST_ID) debug().print("WARNING: peer is server!");
    // A handler may destroy this Network, so the token is checked after an emit before members are
    // touched again.
    const std::weak_ptr<const void> alive = life();
    if (std::shared_ptr<Peer> record = find_peer(peer_id)) {
        peer_disconnected.emit(record);
        if (alive.expired()) return;
        // Compares pointers: a new record that a handler put under the same id stays.
        std::erase(peers_, record);
        peers_changed.emit();
        if (alive.expired()) return;
        if (is_server()) server().peer_left(peer_id);
    }
    if (peer_id == Transport::HOST_ID && !is_server()) {
        debug().print("Server disconnected");
        // From CONNECTED on, the status and the tables stay as they are and listeners are only
        // told.
        stop_heartbeat();
        // Lost before the handshake ended: the wait for it must not go on forever.
        if (status_ == Status::CONNECTING) {
            close_connection();
            if (alive.expired()) return;
        }
        server_disconnected.emit();
    }
}

// ---- Identity and peers ----

int Network::its_pimlet_id() const {
    std::shared_ptr<Peer> own = find_peer(its_id());
    return own ? own->pimlet_id : Peer::NO_PIMLET;
}

Synced_object* Network::its_pimlet() const {
    // Without a connection or a record the id is NO_PIMLET, -1, for which object() gives null.
    return object(its_pimlet_id());
}

std::shared_ptr<Peer> Network::find_peer(int peer_id) const {
    for (const auto& peer : peers_) {
        if (peer->id == peer_id) return peer;
    }
    return nullptr;
}

void Network::put_peer(std::shared_ptr<Peer> peer) {
    for (auto& existing : peers_) {
        if (existing->id == peer->id) {
            // Whoever holds the old record keeps a stale one. The caller raises peers_changed, as
            // init_dummy_server() does.
            existing = std::move(peer);
            return;
        }
    }
    peers_.push_back(std::move(peer));
}

// ---- Registry ----

void Network::init_objects() {
    objects_.clear();
    register_object(*this);
}

void Network::register_object(Synced_object& object) {
    // The id is the slot's index and emptied slots are not reused: after 0, 1 and 2, with 1
    // unregistered, the next object gets 3.
    object.id = static_cast<int>(objects_.size());
    // The life token lets object() notice an object that died without being unregistered, whose
    // pointer would dangle.
    objects_.push_back({&object, object.sync_life()});
    debug().print("Register ", object.full_id(), " as ", object.id);
}

void Network::unregister_object(int object_id) {
    if (object_id >= 0 && static_cast<size_t>(object_id) < objects_.size())
        objects_[static_cast<size_t>(object_id)] = {};
}

void Network::clear_objects() {
    objects_.clear();
}

Synced_object* Network::object(int object_id) const {
    if (object_id < 0 || static_cast<size_t>(object_id) >= objects_.size()) return nullptr;
    const Slot& slot = objects_[static_cast<size_t>(object_id)];
    if (!slot.object || slot.life.expired()) return nullptr;
    return slot.object;
}

// ---- Heartbeat and latency ----

void Network::send_ping() {
    server().ping(static_cast<int64_t>(clock_->msec()));
}

void Network::stop_heartbeat() {
    heartbeat_->stop();
}

bool Network::heartbeat_running() const {
    return !heartbeat_->is_stopped();
}

void Network::add_latency_sample(int ms) {
    latest_latencies_.push_back(ms);
    // Until the first nine samples are in, latency_ keeps its former value, 0 after a close. The
    // samples 10, 12, 11, 50, 11, 10, 12, 13, 11 sort to a middle value of 11, so the single peak
    // of 50 has no effect.
    if (latest_latencies_.size() < LATENCY_SAMPLES) return;
    const int newest = latest_latencies_.back();
    std::vector<int> sorted = latest_latencies_;
    std::sort(sorted.begin(), sorted.end());
    latency_ = sorted[LATENCY_SAMPLES / 2];
    // The newest sample opens the next round, so each later median takes LATENCY_SAMPLES - 1 new ones.
    latest_latencies_.assign(1, newest);
}

// ---- Remote signals ----

Task<> Network::remote_signal(std::string name) {
    const Variant key(name);
    // Loops because another name also wakes it, and because another task waiting for the same name
    // may have consumed it first. Being a set, it counts two raises before a wait as one.
    while (!remote_signals.has(key))
        co_await remote_signal_received;
    remote_signals.erase(key);
}

void Network::receive_remote_signal(const std::string& name) {
    // Inserted before the emit, since the woken task looks for the name in the set.
    remote_signals.insert(name);
    remote_signal_received.emit(name);
}

// ---- Debug_probe ----

int64_t Network::timeline_time() const {
    // Without a running timeline the local clock stands in.
    return timeline_link_->timeline_clock().value_or(static_cast<int64_t>(clock_->msec()));
}

std::string Network::describe_object(int object_id) const {
    return object_id >= 0 && object(object_id) == this ? "Network" : "?";
}

// ---- Remote failure report ----

void Network::declare_remote_report() {
    // A guest reaches only the host, which passes it on to the other guests before it shows the report:
    // showing it halts a development build, and the relay must be out by then.
    declare_call(rpc_, REMOTE_REPORT, {Rpc_caller::ANY_PEER, false, Channel::RELIABLE, false},
                 {arg::text(MAX_REPORT_BYTES)}, [this](int sender, const Array& args) {
                     const std::string& message = args[0].as_text();
                     for (const auto& peer : peers_) {
                         // The sender raised the report and the host shows it below, so neither
                         // needs a copy.
                         if (peer->id != sender && !is_self(peer->id))
                             rpc_.call(RELAYED_REPORT, peer->id, {message});
                     }
                     rpc_.flush();
                     debug().receive_remote_report(message);
                 });
    // This handler only shows the report and passes nothing on, so a report cannot circle between
    // machines.
    declare_call(rpc_, RELAYED_REPORT, {Rpc_caller::HOST_ONLY, false, Channel::RELIABLE, false},
                 {arg::text(MAX_REPORT_BYTES)},
                 [](int, const Array& args) { debug().receive_remote_report(args[0].as_text()); });
}

void Network::send_remote_report(const std::string& message) {
    if (!transport() || transport()->is_offline()) return;
    // Both calls declare this same cap for their text, so the message is cut to it before sending.
    const Array args{Variant(cut_utf8(message, MAX_REPORT_BYTES))};
    if (is_server()) {
        rpc_.call(RELAYED_REPORT, 0, args);
    } else {
        rpc_.call(REMOTE_REPORT, Transport::HOST_ID, args);
    }
    // The caller halts next: nothing would flush it later.
    rpc_.flush();
}
