/*
 * Checks how a signal treats its handlers when connections, receivers and even the signal itself
 * go away, often in the middle of an emit. A handler is tied to a receiver with connect or stands
 * alone with connect_free, and either call gives a Connection for later queries and disconnects.
 * Most tests append to a log or a counter inside the handlers and then compare it, so both the
 * order and the number of calls are checked. The later tests free objects from inside a running
 * handler.
 */
#include "engine/core/signal.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Adds nothing to Object; the tests need only something whose lifetime they can end.
struct Receiver : Object {};

TEST(Signal, PassesArgumentsToHandlersInConnectionOrder) {
    Signal<int, const std::string&> signal;
    Receiver receiver;
    std::vector<std::string> log;
    signal.connect(receiver,
                   [&](int n, const std::string& s) { log.push_back("a" + std::to_string(n) + s); });
    // A free handler sits between two bound ones to show that both kinds share one order.
    signal.connect_free([&](int n, const std::string& s) { log.push_back("b" + std::to_string(n) + s); });
    signal.connect(receiver,
                   [&](int n, const std::string& s) { log.push_back("c" + std::to_string(n) + s); });
    signal.emit(7, "x");
    EXPECT_EQ(log, (std::vector<std::string>{"a7x", "b7x", "c7x"}));
}

TEST(Signal, ConnectionDiesWithItsReceiver) {
    Signal<> signal;
    int kept = 0, dropped = 0;
    Receiver stays;
    auto goes = std::make_unique<Receiver>();
    Connection stay_connection = signal.connect(stays, [&] { ++kept; });
    Connection go_connection = signal.connect(*goes, [&] { ++dropped; });
    signal.connect_free([&] { ++kept; });
    EXPECT_EQ(signal.connection_count(), 3u);

    goes.reset();
    // No emit has happened since the receiver died, so the connection must go at destruction and
    // not at the next emit.
    EXPECT_FALSE(signal.is_connected(go_connection));
    EXPECT_TRUE(signal.is_connected(stay_connection));
    EXPECT_EQ(signal.connection_count(), 2u);
    signal.emit();
    EXPECT_EQ(kept, 2);
    EXPECT_EQ(dropped, 0);
}

TEST(Signal, OneShotFiresOnceAndDisconnectStops) {
    Signal<> signal;
    int once = 0, always = 0;
    // The second argument makes the handler one-shot: it is disconnected by the first emit that
    // calls it.
    Connection one = signal.connect_free([&] { ++once; }, true);
    Connection many = signal.connect_free([&] { ++always; });
    signal.emit();
    EXPECT_FALSE(signal.is_connected(one));
    signal.emit();
    signal.disconnect(many);
    signal.emit();
    EXPECT_EQ(once, 1);
    EXPECT_EQ(always, 2);
    EXPECT_EQ(signal.connection_count(), 0u);
}

// Handler "a" runs `action` during the first emit only; the log shows who ran in each of two emits.
struct Emit_case {
    const char* name;
    // Gets the signal, the connections in the order a, b, c, the receiver that c is bound to, and
    // the log.
    std::function<void(Signal<>&, std::vector<Connection>&, std::unique_ptr<Receiver>&, std::string&)> action;
    const char* first;
    const char* second;
};

TEST(Signal, ChangesMadeByAHandlerDuringEmit) {
    // In "emit again" the outer emit logs a, the nested one runs a, b and c, then the outer one
    // goes on with b and c: "aabcbc". A handler connected during an emit waits for the next one,
    // so d shows up only in the second log.
    const std::vector<Emit_case> cases = {
        {"nothing", [](auto&, auto&, auto&, auto&) {}, "abc", "abc"},
        {"disconnect a later handler", [](auto& s, auto& c, auto&, auto&) { s.disconnect(c[2]); }, "ab",
         "ab"},
        {"disconnect itself", [](auto& s, auto& c, auto&, auto&) { s.disconnect(c[0]); }, "abc", "bc"},
        {"disconnect all", [](auto& s, auto&, auto&, auto&) { s.disconnect_all(); }, "a", ""},
        {"destroy a later handler's receiver", [](auto&, auto&, auto& r, auto&) { r.reset(); }, "ab", "ab"},
        {"connect a new handler",
         [](auto& s, auto&, auto&, auto& log) { s.connect_free([&log] { log += 'd'; }); }, "abc", "abcd"},
        {"emit again", [](auto& s, auto&, auto&, auto&) { s.emit(); }, "aabcbc", "abc"},
    };
    for (const Emit_case& test : cases) {
        SCOPED_TRACE(test.name);
        Signal<> signal;
        std::vector<Connection> connections;
        auto receiver = std::make_unique<Receiver>();
        std::string log;
        bool first = true;
        // Captures the connections by reference while the vector is still empty; all three are in
        // it by the time of the first emit.
        connections.push_back(signal.connect_free([&] {
            log += 'a';
            if (!first) return;
            // Cleared before the action runs, or "emit again" would enter the action each time and
            // recurse without end.
            first = false;
            test.action(signal, connections, receiver, log);
        }));
        connections.push_back(signal.connect_free([&] { log += 'b'; }));
        connections.push_back(signal.connect(*receiver, [&] { log += 'c'; }));
        signal.emit();
        EXPECT_EQ(log, test.first);
        log.clear();
        signal.emit();
        EXPECT_EQ(log, test.second);
    }
}

// Owns its signal as a member, so destroying the emitter destroys the signal too.
struct Emitter : Object {
    Signal<int> changed;
};

TEST(Signal, HandlerMayDestroyTheEmitterMidEmit) {
    auto emitter = std::make_unique<Emitter>();
    std::vector<std::string> log;
    // The capture is heap-allocated so a freed handler would be caught by the address sanitizer.
    emitter->changed.connect_free([&, tag = std::string(64, 'x')](int n) {
        emitter.reset();
        // Reads the capture after the emitter is gone: a running handler must stay alive until it
        // returns, though its signal does not. The handler after it must not be called.
        log.push_back(tag.substr(0, 1) + std::to_string(n));
    });
    emitter->changed.connect_free([&](int) { log.push_back("late"); });
    emitter->changed.emit(4);
    EXPECT_EQ(emitter, nullptr);
    EXPECT_EQ(log, std::vector<std::string>{"x4"});
}

TEST(Signal, HandlerMayDestroyItsOwnReceiver) {
    Signal<> signal;
    auto receiver = std::make_unique<Receiver>();
    int calls = 0;
    signal.connect(*receiver, [&, tag = std::string(64, 'y')] {
        receiver.reset();
        // The tag is read after the receiver's death has ended this connection. It adds 64 once,
        // and the second emit adds nothing.
        calls += static_cast<int>(tag.size());
    });
    signal.emit();
    signal.emit();
    EXPECT_EQ(calls, 64);
    EXPECT_EQ(signal.connection_count(), 0u);
}

struct Kept_alive_by_its_handler {
    Signal<> done;
};

// A handler may hold the last reference to the object owning the signal (the usual way to keep
// something alive until a callback fires): dropping that handler then frees the signal itself.
TEST(Signal, DroppingAHandlerMayFreeTheSignal) {
    struct Case {
        const char* how;
        std::function<void(Signal<>&, Connection)> drop;
    };
    const std::vector<Case> cases = {
        {"one-shot fires", [](Signal<>& s, Connection) { s.emit(); }},
        {"disconnect", [](Signal<>& s, Connection c) { s.disconnect(c); }},
        {"disconnect_all", [](Signal<>& s, Connection) { s.disconnect_all(); }},
        {"disconnect from a handler",
         [](Signal<>& s, Connection c) {
             // The helper handler frees the signal whose emit is calling it, so that emit must not
             // touch the signal once the handler returns.
             s.connect_free([&s, c] { s.disconnect(c); }, true);
             s.emit();
         }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.how);
        auto owner = std::make_shared<Kept_alive_by_its_handler>();
        std::weak_ptr<Kept_alive_by_its_handler> watch = owner;
        // Taken while owner is still set; the reference stays valid after the reset below because
        // the handler's capture keeps the object.
        Signal<>& signal = owner->done;
        // Closes a cycle: the object owns the signal, the signal the handler, and the handler the
        // object. Only dropping the handler breaks it.
        Connection connection = signal.connect_free([keep = owner] {}, true);
        owner.reset();
        // The signal reference dangles once this returns, so only the weak pointer is looked at
        // afterwards.
        test.drop(signal, connection);
        EXPECT_TRUE(watch.expired());
    }
}

}  // namespace
