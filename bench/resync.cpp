// What keeping guests in step costs: the host's merge of one late guest timestamp and of a stalled
// guest's burst, the guest's replay of one answer, a guest's flood of claims, and the bytes each guest
// sends and receives in a four-peer game.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app.h"
#include "engine/net/memory_link.h"
#include "engine/physics/collision_object2d.h"
#include "engine/scene/scene_tree.h"
#include "network/network.h"
#include "network/resync.h"
#include "network/synced_object.h"
#include "network/timeline.h"
#include "network/timeline_object.h"
#include "platform/platform.h"
#include "utils/config.h"

namespace {

// Runs whole App instances inside one process, joined by a Memory_link, and measures the network
// and timeline code in them. Bench_net builds the apps and gives each a Counting_factory, so the
// transport its network opens comes wrapped in a Counting_transport that adds up the bytes sent.
// Bench_net::start connects the apps and fills them with matching pimlets and things; step then
// moves the apps and the link on tick by tick. The free functions network(), timeline() and
// config() act on the app named by the App::Scope in force, so a scope must be open before they
// are called.
class Bench_control : public Event_target {
  public:
    Vector2 direction;
    const Event_table& event_methods() const override {
        static const Event_table table = {event_method("set_walking_direction", &Bench_control::walk)};
        return table;
    }
    void walk(const Variant& value) { direction = value.as_vector2(); }
};

// A walking pimlet with a snapshot of the size the game's have.
class Bench_pimlet : public Character_body2d,
                     public Synced_object,
                     public Timeline_object,
                     public Timeline_pimlet {
  public:
    explicit Bench_pimlet(bool nplayer) : player(nplayer) {}
    std::string full_id() const override { return "Bench_pimlet[" + std::to_string(id) + "]"; }
    // Position and direction must stay at indices 0 and 1, where restore_snapshot reads them. The
    // other entries are constants that only give the snapshot its size.
    Array save_snapshot() override {
        return {position,
                control.direction,
                "walk",
                3,
                0.5,
                false,
                Array{false, false, false, Vector2{}, Vector2{}},
                -1};
    }
    // Needs at least two entries, in save_snapshot's order. Velocity is not restored because
    // walk() works it out from the direction before each move.
    void restore_snapshot(const Array& s) override {
        position = s[0].as_vector2();
        control.direction = s[1].as_vector2();
    }
    // A replayed frame and a live one run the same walk() and ignore the time step, so the same
    // position and direction ask for the same move in both.
    void rewind_process(double) override { walk(); }
    void physics_process(double) override { walk(); }
    void walk() {
        // The direction is not normalised: {0, 1} gives a velocity of {0, 300}, and a longer
        // vector walks faster.
        velocity = control.direction * 300.0;
        timeline().move_and_slide(*this);
    }
    Event_target* event_control() override { return &control; }
    int ridden_object_id() const override { return -1; }
    int held_object_id() const override { return -1; }
    void get_collisions() override {}
    bool is_player() const override { return player; }
    Bench_control control;
    bool player;
};

// A piece of equipment that only snapshots.
class Bench_thing : public Node, public Synced_object, public Timeline_object {
  public:
    explicit Bench_thing(int seed) : seed_(seed) {}
    std::string full_id() const override { return "Bench_thing[" + std::to_string(id) + "]"; }
    // Built from the seed alone, so a thing has the same snapshot on each machine and at any time.
    // Seed 4 gives the vector {40, 12} and the number 4 % 3 = 1.
    Array save_snapshot() override {
        return {Vector2{seed_ * 10.0, seed_ * 3.0}, seed_ % 3, Array{-1, -1}, 0.25};
    }
    // Nothing to put back: the seed is fixed at construction and the snapshot follows from it.
    void restore_snapshot(const Array&) override {}

  private:
    int seed_;
};

// Counts what goes out of one machine.
class Counting_transport : public Transport {
  public:
    // Takes over the inner transport but only refers to the map, which must outlive this object.
    // Bench_net owns that map.
    Counting_transport(std::unique_ptr<Transport> inner, std::map<int, size_t>& sent)
        : inner_(std::move(inner)), sent_(sent) {}
    int unique_id() const override { return inner_->unique_id(); }
    bool is_server() const override { return inner_->is_server(); }
    bool is_offline() const override { return inner_->is_offline(); }
    Status send(int peer, Channel channel, const Byte_array& packet) override {
        // Peer 0 addresses everyone connected, so such a packet counts once per connected peer:
        // 100 bytes with three guests add 300 under key 0.
        const size_t copies = peer == 0 ? inner_->connected_peers().size() : 1;
        // Counted before the packet is handed on, so one that the inner transport fails to send is
        // in the sum too.
        sent_[peer] += packet.size() * copies;
        return inner_->send(peer, channel, packet);
    }
    void flush() override { inner_->flush(); }
    void poll(std::vector<Transport_event>& out) override { inner_->poll(out); }
    void close() override { inner_->close(); }
    void set_refuse_new_connections(bool refuse) override { inner_->set_refuse_new_connections(refuse); }
    std::vector<int> connected_peers() const override { return inner_->connected_peers(); }
    void disconnect_peer(int id) override { inner_->disconnect_peer(id); }
    bool admit(int id) override { return inner_->admit(id); }

  private:
    std::unique_ptr<Transport> inner_;
    std::map<int, size_t>& sent_;
};

class Counting_factory : public Transport_factory {
  public:
    Counting_factory(Memory_link& link, int id, std::map<int, size_t>& sent)
        : link_(link), id_(id), sent_(sent) {}
    // The port is ignored, since the link lives in memory. A failed result goes back as it is,
    // with nothing to wrap.
    Result<std::unique_ptr<Transport>> host(int) override {
        Result<std::unique_ptr<Transport>> made = link_.host();
        if (!made.ok()) return made;
        return std::unique_ptr<Transport>(std::make_unique<Counting_transport>(made.take(), sent_));
    }
    // Address and port are ignored; the guest joins under the id given at construction, which
    // Bench_net sets to the machine index plus 1.
    Result<std::unique_ptr<Transport>> join(const std::string&, int) override {
        return std::unique_ptr<Transport>(std::make_unique<Counting_transport>(link_.join(id_), sent_));
    }

  private:
    Memory_link& link_;
    int id_;
    std::map<int, size_t>& sent_;
};

// Peers in one process: machine i plays peer i + 1, with 4 pimlets and 16 other objects everywhere.
struct Bench_net {
    static constexpr int OBJECTS = 20;
    // The factories and transports refer to this link and to the elements of sent, so both must
    // outlive the apps, and sent must not be resized once the constructor has handed out its
    // references.
    Memory_link link;
    std::vector<std::ostringstream> outs;
    std::vector<std::unique_ptr<App>> apps;
    std::vector<std::map<int, size_t>> sent;
    std::vector<std::vector<Bench_pimlet*>> pimlets;

    Bench_net(size_t machines, Memory_link_settings settings)
        : link(7, settings), outs(machines), sent(machines), pimlets(machines) {
        for (size_t i = 0; i < machines; ++i) {
            App_setup setup;
            // A directory for each machine, so that the apps do not share files; the destructor
            // removes it.
            setup.data_dir =
                std::filesystem::temp_directory_path() / ("quimpa-bench-resync-" + std::to_string(i));
            setup.out = &outs[i];
            setup.system_locale = "en_US";
            apps.push_back(std::make_unique<App>(setup));
            apps.back()->start();
            App::Scope scope(*apps.back());
            // Done inside the app's scope, because config() must give this app's platform, and
            // before start(), whose init calls open the transports.
            config().platform->set_transport_factory(
                std::make_unique<Counting_factory>(link, static_cast<int>(i) + 1, sent[i]));
        }
    }
    ~Bench_net() {
        // The apps go here, last to first, while link, outs and sent are still alive. The path is
        // copied before its app is destroyed, and a directory that can't be removed is passed
        // over.
        while (!apps.empty()) {
            const auto dir = apps.back()->data_dir();
            apps.pop_back();
            std::error_code ignored;
            std::filesystem::remove_all(dir, ignored);
        }
    }
    // Each app steps once, in index order, and only then does the link advance by one tick's
    // length in milliseconds. Time on the link is therefore counted in steps, not read from a
    // clock, and a run simulates the same span on a slow machine.
    void step(int ticks = 1) {
        for (int t = 0; t < ticks; ++t) {
            for (auto& app : apps) {
                App::Scope scope(*app);
                app->step();
            }
            link.step(1000.0 / App::PHYSICS_TICKS_PER_SECOND);
        }
    }
    // Connects first and creates the objects afterwards, because the pimlets are assigned to peers
    // that must already be known. Returns false when an init call fails.
    bool start() {
        {
            App::Scope scope(*apps[0]);
            if (network().init_server(Dictionary{{"port", 27000}}) != Error::OK) return false;
        }
        for (size_t i = 1; i < apps.size(); ++i) {
            App::Scope scope(*apps[i]);
            if (network().init_client(Dictionary{{"address", "127.0.0.1"}, {"port", 27000}}) != Error::OK)
                return false;
        }
        // Waits, for at most 600 steps, until each app lists as many peers as there are apps. A
        // machine counts itself, so with four apps each list must reach four.
        for (int t = 0; t < 600; ++t) {
            bool all = true;
            for (auto& app : apps)
                all = all && app->network().peers().size() == apps.size();
            if (all) break;
            step();
        }
        for (size_t i = 0; i < apps.size(); ++i) {
            App::Scope scope(*apps[i]);
            network().init_objects();
            // The order is the same on each machine, pimlets first and then things, so an object
            // has the same place in the registration order everywhere.
            for (size_t p = 0; p < 4; ++p) {
                auto& pimlet = apps[i]->tree().root().emplace_child<Bench_pimlet>(p == i);
                pimlet.position = {100.0 * static_cast<double>(p), 0};
                network().register_object(pimlet);
                pimlets[i].push_back(&pimlet);
                // All four pimlets exist whatever the number of machines, so a peer may not be
                // found; with two machines the pimlets at indices 2 and 3 stay without one. The id
                // is read after register_object.
                if (auto peer = network().find_peer(static_cast<int>(p) + 1)) peer->pimlet_id = pimlet.id;
            }
            for (int k = 4; k < OBJECTS; ++k)
                network().register_object(apps[i]->tree().root().emplace_child<Bench_thing>(k));
        }
        {
            // Only the host's timeline is started here, once its objects are registered and its
            // peers know their pimlets. The 60 steps that follow let it run before anything is
            // measured.
            App::Scope scope(*apps[0]);
            timeline().init_server();
        }
        step(60);
        return true;
    }
    Timeline& line(size_t i) { return apps[i]->timeline(); }
};

void walk(Bench_net& net, size_t machine, int tick) {
    App::Scope scope(*net.apps[machine]);
    const double angle = tick * 0.05 + static_cast<double>(machine);
    timeline().push_event(net.pimlets[machine][machine]->id, "set_walking_direction",
                          Vector2{std::cos(angle), std::sin(angle)});
}

// The host files `count` timestamps of one guest, each with one event, naming the host timestamp
// `back` frames ago and `offset_step` ms further each, then merges them at its next active frame.
void host_merges(benchmark::State& state, int back, int count, int offset_step) {
    // One machine is enough: the guest is a Peer entry made by hand, and its timestamps are filed
    // directly instead of crossing the link.
    Bench_net net(1, {});
    net.start();
    App::Scope scope(*net.apps[0]);
    auto guest = std::make_shared<Peer>(2);
    guest->pimlet_id = net.pimlets[0][1]->id;
    network().put_peer(guest);
    Timeline& line = timeline();
    // Started again, so that the new guest is one of the game's players.
    line.init_server();
    net.step(60);
    Timestamp sent(3, 0, 0);
    const int pimlet = net.pimlets[0][1]->id;
    for (auto _ : state) {
        state.PauseTiming();
        // Steps untimed until the coming step is an active frame, so that the timed step holds the
        // merge. The loop body runs at least once, which moves the timeline on between iterations.
        do {
            net.apps[0]->step();
        } while (!line.next_active_frame());
        // Worked out after the untimed steps, since these can change the list. With 40 timestamps
        // and back = 5 the index is 35.
        const int index = static_cast<int>(line.timestamps().size()) - back;
        state.ResumeTiming();
        for (int k = 0; k < count; ++k) {
            sent.events = {{pimlet, "set_walking_direction", Vector2{1, 0.01 * k}}};
            // All timestamps name the same index and differ in their offset: with offset_step 67
            // the third one, k = 2, lies 134 ms after the named timestamp.
            line.push_client_events(2, index, offset_step * k, sent.to_sent_form().as_array());
        }
        net.apps[0]->step();  // the active frame and its merge
    }
}

// One guest timestamp 300 ms late (about five timestamps back).
void BM_host_merge_late_message(benchmark::State& state) {
    host_merges(state, 5, 1, 0);
}
BENCHMARK(BM_host_merge_late_message)->Unit(benchmark::kMicrosecond);

// The burst of a guest whose line stalled for two seconds: thirty timestamps naming one answer 600 ms
// back, all arrived at once.
void BM_host_merge_burst(benchmark::State& state) {
    // Thirty timestamps 67 ms apart have offsets from 0 to 29 * 67 = 1943 ms, close to the two
    // seconds of the stall.
    host_merges(state, 9, 30, 67);
}
BENCHMARK(BM_host_merge_burst)->Unit(benchmark::kMicrosecond);

// A guest replays an answer of five host timestamps over its last eight frames.
void BM_guest_replay_answer(benchmark::State& state) {
    // Bench_net::start is not called, so there is no host: the one app runs its timeline as a
    // client and the answers are made up locally.
    Bench_net net(1, {});
    App::Scope scope(*net.apps[0]);
    network().init_objects();
    for (int k = 0; k < Bench_net::OBJECTS; ++k) {
        auto& pimlet = net.apps[0]->tree().root().emplace_child<Bench_pimlet>(k == 1);
        network().register_object(pimlet);
    }
    timeline().init_client();
    for (int i = 0; i < 40; ++i)
        net.apps[0]->step();
    Array answer;
    for (int k = 0; k < 5; ++k) {
        // The answer is made from the guest's own snapshots, each given an event that turns object
        // 2 to {0, 1}. It is built once; later iterations change only its id and start index.
        Timestamp host = timeline().get_snapshot(100 + k);
        host.events = {{2, "set_walking_direction", Vector2{0, 1}}};
        answer.push_back(host.to_sent_form());
    }
    for (auto _ : state) {
        state.PauseTiming();
        do {
            net.apps[0]->step();
        } while (!timeline().next_active_frame());
        const int from = static_cast<int>(timeline().timestamps().size()) - 8;
        // The id is one above the last the timeline knows, so each iteration brings a new answer.
        // Filing it is untimed; the step after it is what gets measured.
        timeline().push_server_snapshots(timeline().server_id() + 1, from, answer);
        state.ResumeTiming();
        net.apps[0]->step();
    }
}
BENCHMARK(BM_guest_replay_answer)->Unit(benchmark::kMicrosecond);

// A guest files claims on ever new resources as fast as its link carries them: past its cap each is
// refused at once, so the cost per claim stays the same however many came before.
void BM_claim_flood(benchmark::State& state) {
    Bench_net net(2, {});
    if (!net.start()) {
        state.SkipWithError("could not connect");
        return;
    }
    App::Scope scope(*net.apps[0]);
    Timeline& line = timeline();
    const int64_t claims = state.range(0);
    int64_t next = 0;
    for (auto _ : state) {
        // Stays valid for the whole inner loop, because no step runs until the claims are filed.
        const int newest = static_cast<int>(line.timestamps().size()) - 1;
        // The counter next runs on across iterations, so no claim repeats an earlier resource. The
        // claims are filed on the host as peer 2's, without going over the link.
        for (int64_t i = 0; i < claims; ++i)
            line.add_concurrent_access(2, {"flood", next++}, newest, 0);
        state.PauseTiming();
        net.step(8);  // the refusals go out and what waits is decided
        state.ResumeTiming();
    }
    state.SetComplexityN(claims);
}
// Runs with 256, 1024, 4096 and 16384 claims and fits the times to a straight line; a cost per
// claim that grew with their number would show as a poor fit.
BENCHMARK(BM_claim_flood)->RangeMultiplier(4)->Range(256, 16384)->Complexity(benchmark::oN);

// Four peers, each guest steering all the time, over a link like the internet's.
void BM_bytes_per_guest(benchmark::State& state) {
    for (auto _ : state) {
        Memory_link_settings settings;
        settings.latency_ms = 80;
        settings.jitter_ms = 30;
        settings.loss = 0.1;
        Bench_net net(4, settings);
        if (!net.start()) {
            state.SkipWithError("could not connect");
            return;
        }
        // A copy taken after start(), so that subtracting it leaves out the traffic of connecting
        // and setting up.
        std::vector<std::map<int, size_t>> before = net.sent;
        const int seconds = 10;
        // Ten simulated seconds, counted in ticks; how long they take to compute has no effect on
        // the byte rates.
        for (int tick = 0; tick < seconds * App::PHYSICS_TICKS_PER_SECOND; ++tick) {
            if (tick % 12 == 0) {
                for (size_t m = 0; m < 4; ++m)
                    walk(net, m, tick);
            }
            net.step();
        }
        for (int guest = 2; guest <= 4; ++guest) {
            const double down =
                static_cast<double>(net.sent[0][guest] - before[0][guest] + net.sent[0][0] - before[0][0]) /
                seconds;
            // Peer ids start at 1 and machine indices at 0, so guest 2 is machine 1.
            const size_t m = static_cast<size_t>(guest - 1);
            const double up = static_cast<double>(net.sent[m][1] - before[m][1]) / seconds;
            std::printf("guest %d: %.1f KB/s down, %.1f KB/s up\n", guest, down / 1024, up / 1024);
            state.counters["down_B_per_s_guest" + std::to_string(guest)] = down;
            state.counters["up_B_per_s_guest" + std::to_string(guest)] = up;
        }
    }
}
// One iteration, because the result is the byte counters and not the time; each further one would
// print its lines again and overwrite the counters.
BENCHMARK(BM_bytes_per_guest)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
