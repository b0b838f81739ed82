/*
 * Builds a player's record, leaving the default skin for an empty array.
 */
#include "network/peer.h"

#include <utility>

Peer::Peer(int id_, std::string name, const Array& skin_array, Status status_)
    : id(id_), pimlet_name(std::move(name)), status(status_) {
    if (!skin_array.empty()) skin.from_array(skin_array);
}
