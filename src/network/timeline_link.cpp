#include "network/timeline_link.h"

#include "utils/debug.h"

Timeline_link::~Timeline_link() = default;

void Timeline_link::push_client_events(int sender, int host_timestamp, int, const Array&) {
    debug().print("No timeline for the events of peer ", sender, " at timestamp ", host_timestamp);
}

void Timeline_link::add_concurrent_access(int sender, const Array& access_id, int, int) {
    debug().print("No timeline for the access ", Variant(access_id), " of peer ", sender);
}

void Timeline_link::push_server_snapshots(int newest_host_timestamp, int, const Array&) {
    debug().print("No timeline for the host timestamps up to ", newest_host_timestamp);
}

void Timeline_link::solve_concurrent_access(const Array& access_id, bool) {
    debug().print("No timeline for the answer on access ", Variant(access_id));
}

void Timeline_link::init_client() {
    debug().print("No timeline to start");
}

void Timeline_link::stop() {}
