/*
 * Runs a card lying on the floor, whose status its methods move only forward, from HIDDEN through
 * SHOWN to PICKED. The card is drawn when the object is built, and activate shows it and turns its
 * shape on. Feet that enter the shape only make it ask `game` for the card; the pick itself
 * arrives later through pick or a snapshot. Restoring a snapshot goes through the same steps, then
 * passes the picker to card_pick for the gains.
 */
#include "wobbloid/wobbloid_card_on_floor.h"

#include <cmath>
#include <cstdint>

#include "engine/resources/scene_registry.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/sprite2d.h"
#include "pimlet/pimlet.h"
#include "tools/art/layouts.h"
#include "ui/art_rects.h"
#include "utils/utils.h"
#include "wobbloid/card_pick.h"

namespace {

namespace layout = art::cards;

// About the size of a pimlet's body: large for a card, so that it reads at the cameras' widest zoom.
constexpr double SPRITE_SCALE = 0.6;

Sprite2D& add_sprite(Node& parent, std::string name, art::Rect region) {
    auto& sprite = parent.emplace_child<Sprite2D>(std::move(name));
    sprite.texture = std::string(layout::sheet.path);
    sprite.region_enabled = true;
    sprite.region_rect = art_rects::rect_of(region);
    sprite.scale = {SPRITE_SCALE, SPRITE_SCALE};
    return sprite;
}

}  // namespace

Wobbloid_card_on_floor::Wobbloid_card_on_floor(std::string name) : Area2d(std::move(name)) {
    // The leading :: reaches the global function, which the member of the same name hides here.
    // The draw uses the shared generator, so peers must build their floor cards in the same order
    // to hold the same ones.
    wobbloid = ::wobbloid().pick();
    // It watches the pimlets' feet and is seen by nothing.
    collision_layer = 0;
    collision_mask = Pimlet::AREA_LAYER;
    monitorable = false;
    add_shape(Shape2d::circle(PICK_UP_RADIUS));
    // Off until activate, so a card still hidden cannot be walked into.
    set_shape_disabled(0, true);
    visible = false;
    area_entered.connect(*this, [this](Area2d& area) { _on_area_entered(area); });
}

void Wobbloid_card_on_floor::ready() {
    sparkles_ = get_node_as<Sprite2D>("Sparkles");
}

void Wobbloid_card_on_floor::set_touchable(bool on) {
    // Switched once the frame is over: a pick inside an overlap signal must not change the lists under it.
    if (SceneTree* scene_tree = tree()) {
        scene_tree->call_deferred(*this, [this, on] { set_shape_disabled(0, !on); });
    } else {
        set_shape_disabled(0, !on);
    }
}

void Wobbloid_card_on_floor::activate() {
    if (status != HIDDEN) return;
    status = SHOWN;
    visible = true;
    set_touchable(true);
}

void Wobbloid_card_on_floor::activate_at(Vector2 global) {
    set_global_position(global);
    activate();
}

void Wobbloid_card_on_floor::pick() {
    // A HIDDEN card may be picked directly; activate then refuses to show it, as it accepts only
    // HIDDEN.
    if (status == PICKED) return;
    status = PICKED;
    visible = false;
    set_touchable(false);
}

// Never steps back: a target of HIDDEN changes nothing, nor does SHOWN on a picked card. From
// HIDDEN to PICKED, both steps run in turn.
void Wobbloid_card_on_floor::restore(Status target) {
    if (target != HIDDEN && status == HIDDEN) activate();
    if (target == PICKED) pick();
}

// The order of these fields is what restore_snapshot reads back by index.
Array Wobbloid_card_on_floor::snapshot() const {
    return {global_position(), static_cast<int>(status), picker_id, picker_count};
}

void Wobbloid_card_on_floor::restore_snapshot(const Variant& entry) {
    if (!entry.is_array() || entry.as_array().size() < 2) return;
    const Array& pair = entry.as_array();
    if (!pair[0].is_vector2() || !pair[1].is_int()) return;
    const int64_t target = pair[1].as_int();
    // Relies on HIDDEN being the lowest and PICKED the highest value of the enum.
    if (target < HIDDEN || target > PICKED) return;
    const Vector2 at = pair[0].as_vector2();
    if (!std::isfinite(at.x) || !std::isfinite(at.y)) return;
    // Position and status are both checked by now, so a bad entry leaves the card untouched.
    set_global_position(at);
    restore(static_cast<Status>(target));
    // The host's snapshot may bring a pick before its event does, or instead of it.
    if (pair.size() < 4 || !pair[2].is_int() || !pair[3].is_int()) return;
    const int64_t picker = pair[2].as_int();
    const int64_t count = pair[3].as_int();
    // A negative picker means that the card names nobody, so there is nothing to credit.
    if (picker < 0 || picker > INT32_MAX || count > INT32_MAX) return;
    card_pick::credit_restored(*this, static_cast<int>(picker), static_cast<int>(count));
}

void Wobbloid_card_on_floor::_on_area_entered(Area2d& area) {
    if (area.name() != "Feet" || status != SHOWN || requested_ || !game) return;
    auto* pimlet = dynamic_cast<Pimlet*>(area.parent());
    if (!pimlet || !pimlet->is_player()) return;
    // Set before asking, so that feet entering again while the request is on its way do not send a
    // second one.
    requested_ = true;
    game->request_card(*pimlet, idx);
}

void Wobbloid_card_on_floor::process(double delta) {
    if (!sparkles_ || !visible) return;
    // Kept within one period, so the time does not grow and lose precision over a long game.
    sparkle_time_ = std::fmod(sparkle_time_ + delta, SPARKLE_PERIOD);
    // The opacity swings between 0 and 1: 0.5 at the start of a period, 1 after a quarter and 0
    // after three quarters.
    sparkles_->modulate.a = 0.5 + 0.5 * std::sin(Utils::TAU * sparkle_time_ / SPARKLE_PERIOD);
}

std::unique_ptr<Wobbloid_card_on_floor> make_wobbloid_card_on_floor_scene() {
    auto card = std::make_unique<Wobbloid_card_on_floor>();
    add_sprite(*card, "Sprite", layout::floor_card);
    // ready looks this child up by name, so the two strings must match for the card to sparkle.
    add_sprite(*card, "Sparkles", layout::floor_sparkles);
    return card;
}

void register_wobbloid_card_on_floor_scene(Scene_registry& scenes) {
    scenes.add(Wobbloid_card_on_floor::SCENE, {},
               [](const Loaded_files&) { return make_wobbloid_card_on_floor_scene(); });
}
