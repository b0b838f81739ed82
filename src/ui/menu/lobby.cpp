/*
 * Keeps a column of photographs in step with the table of peers. The static helpers work out
 * positions, tilts and texts from their arguments alone, while refresh applies them to the child
 * nodes. A photograph is tied to its peer only by its node name, built from the peer id, so no
 * separate map has to be kept in step.
 */
#include "ui/menu/lobby.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "app.h"
#include "engine/core/random.h"
#include "engine/ui/label.h"
#include "network/peer.h"
#include "ui/menu.h"
#include "ui/menu/photograph.h"

namespace {

std::string name_of(int peer_id) {
    return "Photograph_" + std::to_string(peer_id);
}

}  // namespace

// With three photographs the general formula gives 210, 210 + 490 * 1 / 2 = 455 and 700. One
// photograph needs its own case because count - 1 would divide by zero, and two stay at 210 and
// 455 instead of spreading to the bottom. Zero gives an empty list.
std::vector<Vector2> Lobby::places(size_t count) {
    if (count == 1) return {{PHOTOGRAPHS_X, FIRST_Y}};
    if (count == 2) return {{PHOTOGRAPHS_X, FIRST_Y}, {PHOTOGRAPHS_X, SECOND_Y}};
    std::vector<Vector2> found;
    for (size_t i = 0; i < count; ++i) {
        const double y =
            FIRST_Y + (LAST_Y - FIRST_Y) * static_cast<double>(i) / static_cast<double>(count - 1);
        found.push_back({PHOTOGRAPHS_X, y});
    }
    return found;
}

double Lobby::tilt_degrees(int peer_id) {
    // The generator is seeded afresh on each call, so the angle depends on the id alone and
    // nothing needs storing or sending.
    Random_generator generator(static_cast<uint64_t>(peer_id));
    return generator.randf_range(-MAX_TILT_DEGREES, MAX_TILT_DEGREES);
}

std::string Lobby::count_text(size_t others) {
    if (others == 0) return tr("NOPIMLET");
    if (others == 1) return tr("ONE_PIMLET");
    return std::to_string(others) + " " + tr("SEVERAL_PIMLETS");
}

std::string Lobby::back_text(bool crowded) {
    return tr("BACK") + (crowded ? "     " : "");
}

Lobby::Lobby(std::string name)
    : Control(std::move(name)),
      count_line(emplace_child<Label>("Count", count_text(0))),
      photographs(emplace_child<Control>("Photographs")) {
    mouse_filter = Mouse_filter::IGNORE;
    photographs.mouse_filter = Mouse_filter::IGNORE;
    count_line.mouse_filter = Mouse_filter::IGNORE;
    count_line.add_theme_font_size_override("font_size", COUNT_FONT_SIZE);
    count_line.add_theme_color_override("font_color", Menu::INK);
    // The left edge of an untilted photograph: 150 - 220 / 2 = 40.
    count_line.position = {PHOTOGRAPHS_X - Photograph::SIZE.x / 2, 0};
}

void Lobby::refresh(const std::vector<std::shared_ptr<Peer>>& peers, int self) {
    // Borrowed pointers, valid during this call because the caller's vector holds the peers.
    std::vector<const Peer*> others;
    for (const auto& peer : peers) {
        if (peer && peer->id != self) others.push_back(peer.get());
    }
    count_line.text = count_text(others.size());
    shown_ = others.size();

    // Photographs are kept from one refresh to the next, so the pimlets on them do not start over.
    std::vector<Node*> gone;
    for (const auto& child : photographs.children()) {
        const bool stays = std::any_of(others.begin(), others.end(),
                                       [&](const Peer* peer) { return child->name() == name_of(peer->id); });
        if (!stays) gone.push_back(child.get());
    }
    for (Node* child : gone)
        photographs.remove_child(*child);

    const std::vector<Vector2> free_places = places(others.size());
    // The last peer is laid first, so each photograph lies on the one below it.
    size_t laid = 0;
    // The test lowers i before the body runs, which lets an unsigned index count down to 0. With
    // three peers, others[2] becomes child 0 and others[0] child 2.
    for (size_t i = others.size(); i-- > 0;) {
        const Peer& peer = *others[i];
        Photograph* photograph = photograph_of(peer.id);
        if (!photograph) photograph = &photographs.emplace_child<Photograph>(name_of(peer.id));
        photographs.move_child(*photograph, laid++);
        photograph->position = free_places[i];
        photograph->rotation = tilt_degrees(peer.id) * std::numbers::pi / 180;
        photograph->show_peer(peer);
    }
}

Photograph* Lobby::photograph_of(int peer_id) const {
    return photographs.get_node_as<Photograph>(name_of(peer_id));
}
