/*
 * Opens the game's connections by IP address and port, and answers the platform's other questions
 * with defaults that never make the caller wait. init_server and init_client check their
 * arguments, ask the replaceable factory for a transport and hand it to the caller, who owns it.
 * The outcome stays behind in the public error, address and port fields.
 */
#include "platform/platform.h"

#include <utility>

#include "engine/net/enet_transport.h"
#include "pimlet/pimlet_config.h"
#include "utils/debug.h"
#include "utils/prng.h"

namespace {

// A Result of the derived pointer is a different type from a Result of the base pointer, so it is
// unpacked and rebuilt; a failure keeps its code and message.
Result<std::unique_ptr<Transport>> as_transport(Result<std::unique_ptr<Enet_transport>> made) {
    if (!made.ok()) return {made.error(), made.message()};
    return std::unique_ptr<Transport>(made.take());
}

}  // namespace

Result<std::unique_ptr<Transport>> Enet_transport_factory::host(int port) {
    return as_transport(Enet_transport::host(port));
}

Result<std::unique_ptr<Transport>> Enet_transport_factory::join(const std::string& ipv4_address, int port) {
    return as_transport(Enet_transport::join(ipv4_address, port));
}

Platform::Platform() : Node("Platform"), factory_(std::make_unique<Enet_transport_factory>()) {}

Platform::~Platform() = default;

void Platform::ready() {
    debug().print("Initializing default platform");
}

std::string Platform::default_name(bool player2) const {
    if (!player2) {
        std::string own = user_name();
        if (!own.empty()) return own;
    }
    return PRNG::random_element(pimlet_config().POSSIBLE_NAMES);
}

Task<> Platform::store_stats() {
    co_return;
}

// Finishes without suspending and answers true, so hosting goes straight on.
Task<bool> Platform::host(Node&) {
    co_return true;
}

Task<Dictionary> Platform::join_dialog(Node&) {
    co_return Dictionary{};
}

// The range is checked on the full integer before the cast to int. On failure `port` keeps its
// earlier value; only `error` and its message change.
bool Platform::read_port(const Dictionary& args) {
    const Variant given = args.get("port");
    if (!given.is_int() || given.as_int() < MIN_PORT || given.as_int() > MAX_PORT) {
        error = Error::ERR_INVALID_PARAMETER;
        error_message = "the port must be a whole number from " + std::to_string(MIN_PORT) + " to " +
                        std::to_string(MAX_PORT) + ", not " + given.to_text();
        debug().print("Could not open a connection: ", error_message);
        return false;
    }
    port = static_cast<int>(given.as_int());
    return true;
}

// Success is recorded too, which wipes the error of an earlier attempt. A failed attempt clears
// the address and port that its caller had just set.
std::unique_ptr<Transport> Platform::take(Result<std::unique_ptr<Transport>> made, const std::string& what) {
    error = made.error();
    error_message = made.message();
    if (!made.ok()) {
        debug().print("Could not ", what, ": ", error_text(error), " (", error_message, ")");
        address.clear();
        port = 0;
        return nullptr;
    }
    return made.take();
}

std::unique_ptr<Transport> Platform::init_server(const Dictionary& args) {
    if (!read_port(args)) return nullptr;
    return take(factory_->host(port), "host on port " + std::to_string(port));
}

std::unique_ptr<Transport> Platform::init_client(const Dictionary& args) {
    const Variant given = args.get("address");
    if (!given.is_text() || given.as_text().empty() || given.as_text().size() > MAX_ADDRESS_BYTES) {
        error = Error::ERR_INVALID_PARAMETER;
        error_message = "the address must be an IPv4 number such as 127.0.0.1";
        debug().print("Could not join: ", error_message);
        return nullptr;
    }
    // Checked before `address` is assigned, so a refused request leaves the previous address in
    // place.
    if (!read_port(args)) return nullptr;
    address = given.as_text();
    return take(factory_->join(address, port), "join " + address + ":" + std::to_string(port));
}

// Only forgets where the connection led: the transport belongs to whoever received it from
// init_server or init_client.
void Platform::close_connection() {
    address.clear();
    port = 0;
}

void Platform::set_transport_factory(std::unique_ptr<Transport_factory> factory) {
    // Null brings back the ENet factory, so `factory_` is never null and the init methods can use
    // it unchecked.
    factory_ = factory ? std::move(factory) : std::make_unique<Enet_transport_factory>();
}
