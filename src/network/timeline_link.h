#pragma once

#include <cstdint>
#include <optional>

#include "engine/core/variant.h"

// What the connection hands over to the rewind timeline. Every argument has been checked for its
// shape and decompressed within the network's size limit. Until the timeline takes these over, they
// are logged and dropped.
class Timeline_link {
  public:
    virtual ~Timeline_link();

    // Host: a guest's timestamp (its five-element array), filed against the host's timestamp index
    // plus an offset in ms.
    virtual void push_client_events(int sender, int host_timestamp, int offset, const Array& timestamp);
    // Host: a guest's claim on a contested resource.
    virtual void add_concurrent_access(int sender, const Array& access_id, int host_timestamp, int offset);
    // Guest: the host's timestamps from the one answering ours up to the newest.
    virtual void push_server_snapshots(int newest_host_timestamp, int guest_timestamp,
                                       const Array& timestamps);
    // Guest: the host's decision on one of our claims.
    virtual void solve_concurrent_access(const Array& access_id, bool granted);
    // Guest: the host started its timeline.
    virtual void init_client();
    // The connection closed.
    virtual void stop();

    // What log lines show of the timeline: its clock (none until one runs) and its phases.
    virtual std::optional<int64_t> timeline_clock() const { return std::nullopt; }
    virtual bool is_rewinding() const { return false; }
    virtual bool is_restoring() const { return false; }
    virtual bool is_applying_events() const { return false; }
};
