/*
 * Picks which of five child views shows a character's direction. The state is the pair updown and
 * leftright; current_skin() turns it into a view name, and update_position() swaps the visible
 * node and mirrors it for left. update_position_from_angle() only translates an angle into such a
 * pair.
 */
#include "utils/character_body.h"

#include <numbers>

#include "utils/debug.h"
#include "utils/utils.h"

namespace {

constexpr const char* VIEW_NAMES[] = {"Skin_D", "Skin_U", "Skin_S", "Skin_DS", "Skin_US"};

}  // namespace

void Character_body::init() {
    updown.clear();
    leftright.clear();
    // Whatever the scene left visible goes, so only the chosen view shows.
    for (const char* view : VIEW_NAMES) {
        if (Node2D* node = get_skin_node(view)) node->visible = false;
    }
    // Forced, so the down-right view is shown whatever state came before.
    update_position("", "", true);
}

std::string Character_body::current_skin() const {
    return "Skin_" + updown + (leftright.empty() ? "" : "S");
}

Array Character_body::current_direction() const {
    const std::string skin = current_skin();
    if (skin == "Skin_D" || skin == "Skin_U") return {Variant(updown), Variant("")};
    if (skin == "Skin_S" || skin == "Skin_DS" || skin == "Skin_US") {
        const Node2D* node = get_skin_node(skin);
        // The node's own mirroring is trusted over leftright, which serves only when the view has
        // no node.
        const bool mirrored = node ? Utils::is_mirrored(*node) : leftright == "L";
        return {Variant(updown), Variant(mirrored ? "L" : "R")};
    }
    // Reached for example with both strings empty, as before init(), when the name is just
    // "Skin_".
    debug().check(false, "Unkwown direction ", skin);
    return {Variant(""), Variant("")};
}

Node2D* Character_body::get_skin_node(const std::string& skin) const {
    return get_node_as<Node2D>(skin);
}

void Character_body::update_position(const std::string& new_updown, const std::string& new_leftright,
                                     bool force) {
    // Taken before the state changes, as it names the view to hide.
    const std::string old_skin = current_skin();
    if (new_updown.empty() && new_leftright.empty()) {
        updown = "D";
        leftright = "R";
    } else {
        updown = new_updown;
        leftright = new_leftright;
    }
    const std::string new_skin = current_skin();
    Node2D* shown = get_skin_node(new_skin);
    if (old_skin != new_skin || force) {
        // Hiding comes before showing: in a forced update both names can be the same node, which
        // must end up visible.
        if (Node2D* old_node = get_skin_node(old_skin)) old_node->visible = false;
        if (shown) shown->visible = true;
    }
    // Done even when the view is unchanged, since left and right share one node.
    if (shown) Utils::set_mirror(*shown, leftright == "L");
}

void Character_body::update_position_from_angle(double angle) {
    using std::numbers::pi;
    const double a = Utils::normalize_angle(angle);
    // On a boundary the side wins over straight up or down, and a plain side over a diagonal.
    std::string lr;
    // Right and left each span 3π/4, as do down and up below. Where two spans overlap the result
    // is a diagonal, so each of the eight directions gets about π/4: π/4 gives "D" and "R", π/2
    // only "D". At least one string is always set.
    if (a <= 3 * pi / 8 || a >= 13 * pi / 8) {
        lr = "R";
    } else if (a >= 5 * pi / 8 && a <= 11 * pi / 8) {
        lr = "L";
    }
    std::string ud;
    if (a > pi / 8 && a < 7 * pi / 8) {
        ud = "D";
    } else if (a > 9 * pi / 8 && a < 15 * pi / 8) {
        ud = "U";
    }
    update_position(ud, lr);
}
