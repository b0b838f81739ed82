/*
 * Answers sends on a machine without peers: a broadcast succeeds with nothing sent, and a single
 * peer as target is an error.
 */
#include "engine/net/offline_transport.h"

#include <string>

Status Offline_transport::send(int peer, Channel, const Byte_array& packet) {
    // Checked first, so an oversized broadcast fails too.
    if (packet.size() > max_packet_size())
        return Status::failure(Error::ERR_INVALID_PARAMETER, "packet larger than the packet size limit");
    if (peer == 0) return Status::success();
    if (peer == HOST_ID)
        return Status::failure(Error::ERR_INVALID_PARAMETER, "a transport does not send to itself");
    return Status::failure(Error::ERR_DOES_NOT_EXIST, "no peer " + std::to_string(peer) + " when offline");
}
