/*
 * Fallback behaviour for a link with no timeline behind it: the calls that carry data only name in
 * the log what went undelivered, by peer, timestamp or access id. No state is kept, so the calls
 * may come in any order and number.
 */
#include "network/timeline_link.h"

#include "engine/core/log_text.h"
#include "utils/debug.h"

Timeline_link::~Timeline_link() = default;

void Timeline_link::push_client_events(int sender, int host_timestamp, int, const Array&) {
    debug().print("No timeline for the events of peer ", sender, " at timestamp ", host_timestamp);
}

void Timeline_link::add_concurrent_access(int sender, const Array& access_id, int, int) {
    debug().print("No timeline for the access ", log_text(Variant(access_id).to_text()), " of peer ", sender);
}

void Timeline_link::push_server_snapshots(int newest_host_timestamp, int, const Array&) {
    debug().print("No timeline for the host timestamps up to ", newest_host_timestamp);
}

void Timeline_link::solve_concurrent_access(const Array& access_id, bool) {
    debug().print("No timeline for the answer on access ", log_text(Variant(access_id).to_text()));
}

void Timeline_link::init_client() {
    debug().print("No timeline to start");
}

// Silent, because nothing was started or stored that closing would have to undo.
void Timeline_link::stop() {}
