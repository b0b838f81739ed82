#include "ui/hud.h"

#include <map>

#include "ground_objects/ground_object.h"
#include "hand_objects/hand_object.h"
#include "network/network.h"
#include "pimlet/pimlet.h"
#include "pimlet/pimlet_skin.h"
#include "pimlet/pimlet_status.h"
#include "ui/colored_bar.h"

namespace {

// Whichever App registers a key, it registers the same region: the table is constant once filled.
std::map<std::string, Rect2, std::less<>>& symbols() {
    static std::map<std::string, Rect2, std::less<>> table;
    return table;
}

constexpr double STAMINA_BAR_WIDTH = 200;
constexpr double STAMINA_BAR_Y = -260;

std::string type_key(const Synced_object& object) {
    if (const auto* toy = dynamic_cast<const Hand_object*>(&object)) return toy->object_id();
    if (const auto* equipment = dynamic_cast<const Ground_object*>(&object)) return equipment->object_id();
    return {};
}

}  // namespace

Hud::Hud(std::string name) : Screen(std::move(name)) {
    register_symbol("Sprint", 0, 400);
    register_symbol("Slap", 200, 400);
    register_symbol("Leave", 0, 600);
    register_symbol("Drop", 400, 800);
    stamina_bar_ = &emplace_child<Colored_bar>("Stamina_bar");
    stamina_bar_->visible = false;
}

void Hud::register_symbol(const std::string& key, int x, int y) {
    symbols()[key] = Rect2{{static_cast<double>(x), static_cast<double>(y)}, {SYMBOL_SIZE, SYMBOL_SIZE}};
}

std::optional<Rect2> Hud::symbol_rect(std::string_view key) {
    auto it = symbols().find(key);
    if (it == symbols().end()) return std::nullopt;
    return it->second;
}

void Hud::init(Pimlet& shown) {
    pimlet = &shown;
    if (stamina_bar_->parent() != shown.canvas_layer) {
        std::unique_ptr<Node> bar = stamina_bar_->parent()->remove_child(*stamina_bar_);
        shown.canvas_layer->add_child(std::move(bar));
    }
    stamina_bar_->visible = false;
    stamina_bar_->position = {-STAMINA_BAR_WIDTH / 2, STAMINA_BAR_Y};
    first_action = "Slap";
    second_action.clear();
    sprint_shown = true;
    shown.has_just_stolen_object.connect(*this, [this](Hand_object& toy) {
        notifications.push_back(Array{"NEW_HAND_OBJECT", toy.object_id()});
    });
}

void Hud::physics_process(double) {
    if (!pimlet || faded_out) return;
    refresh_stamina();
    if (network().object_slots() > 0) refresh_symbols();
}

void Hud::refresh_stamina() {
    const Pimlet_status& status = *pimlet->status;
    const double maximum = status.max_stamina();
    Colored_bar& bar = *stamina_bar_;
    if (status.stamina == maximum) {
        bar.update(1, 1);
        if (pimlet_was_running) {
            pimlet_was_running = false;
            bar.autohide();
        }
        return;
    }
    pimlet_was_running = true;
    if (!bar.visible) {
        const double width = pimlet->skin->get_attribute(Pimlet_skin::STAMINA) * STAMINA_BAR_WIDTH;
        bar.size.x = width;
        bar.position = {-width / 2, STAMINA_BAR_Y};
        bar.fadein();
    }
    const double ratio = status.stamina / maximum;
    // Red while exhausted.
    bar.update(ratio, status.speed == Pimlet_status::Speed::WALKING ? 0 : ratio);
}

void Hud::refresh_symbols() {
    first_action = pimlet->action1_name;
    second_action.clear();
    if (const Synced_object* reached = pimlet->reachable_ground_object()) first_action = type_key(*reached);
    if (pimlet->ridden_object()) first_action = "Leave";
    if (Hand_object* toy = pimlet->held_object()) {
        first_action = toy->object_id();
        second_action = "Drop";
    }
    sprint_shown = pimlet->can_sprint();
}
