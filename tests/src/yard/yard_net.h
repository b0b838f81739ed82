#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app.h"
#include "engine/input/input.h"
#include "network/net_harness.h"
#include "network/timeline.h"
#include "yard/yard.h"

// At `tick`, machine `machine` gets the input event, as from its player's keyboard.
struct Scripted_input {
    int tick;
    size_t machine;
    Input_event event;
};

// 100 ms each way, that share of packets lost, a timeout long enough to ride it out: the link the
// convergence tests play over.
inline Net_setup slow_lossy_link(uint64_t seed, double loss) {
    Net_setup setup;
    setup.seed = seed;
    setup.link.latency_ms = 100;
    setup.link.loss = loss;
    setup.link.timeout_ms = 5000;
    return setup;
}

// The same yard on every machine of an in-memory link: machine 0 hosts, and the player of machine i
// drives pimlet i, which every other machine sees through a remote control. Pimlets past the machines
// keep the controls that `yard` gives them, but for a bot: the guests see it through a remote bot control.
struct Yard_net {
    Net_harness net;
    std::vector<Yard> yards;

    Yard_net(size_t machines, const Net_setup& setup) : net(machines, setup), yards(machines) {}

    // Connects, builds every yard (then `furnish` adds what else each machine registers, in the same
    // order everywhere), starts the timeline and waits until every guest is in step.
    bool start(Yard_setup yard = {}, const std::function<void(size_t machine)>& furnish = {}) {
        if (!net.connect_all()) return false;
        const size_t machines = net.size();
        for (size_t machine = 0; machine < machines; ++machine) {
            Yard_setup own = yard;
            own.control_kind = [machine, machines, kind = yard.control_kind](size_t i) {
                if (i == machine) return Control_kind::PLAYER;
                if (i < machines) return Control_kind::REMOTE;
                const Control_kind own_kind = kind ? kind(i) : Control_kind::INERT;
                // The host's bots are remote bots everywhere else.
                return own_kind == Control_kind::BOT && machine != 0 ? Control_kind::REMOTE_BOT : own_kind;
            };
            net.on(machine, [&] {
                yards[machine].build(net.app(machine), own);
                if (furnish) furnish(machine);
            });
        }
        net.on(0, [] { timeline().init_server(); });
        return net.run_until(
            [&] {
                for (size_t i = 1; i < machines; ++i)
                    if (!net.app(i).timeline().is_syncing()) return false;
                return true;
            },
            120);
    }
    // As from the keyboard or pad of that machine's player.
    void press(size_t machine, const Input_event& event) {
        net.on(machine, [&] { App::current().input().push_event(event); });
    }
    // Every scripted input due at that tick.
    void press_due(const std::vector<Scripted_input>& inputs, int tick) {
        for (const Scripted_input& input : inputs)
            if (input.tick == tick) press(input.machine, input.event);
    }
    std::vector<Array> state(size_t machine) {
        return net.on(machine, [&] { return yards[machine].state(); });
    }
};
