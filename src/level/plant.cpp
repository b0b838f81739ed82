/*
 * Builds a plant with all its variants hidden, then shows one of them and fades it when a local
 * player's pimlet goes behind. The area signals of the chosen variant lead to start_fade, which
 * notes the two ends of the fade and starts the timer. While the timer runs, physics_process sets
 * the alpha, and the timeout sets the final value. init must come after the scene is built, since
 * it finds the variants by name.
 */
#include "level/plant.h"

#include <string>

#include "engine/physics/shape2d.h"
#include "engine/scene/sprite2d.h"
#include "engine/scene/timer.h"
#include "pimlet/pimlet.h"
#include "tools/art/layouts.h"
#include "ui/art_rects.h"
#include "utils/prng.h"
#include "utils/utils.h"

namespace {

namespace plants = art::playground::plants;

// What a pimlet bumps into: the trunk of the tree, the foot of the bush, the edge of the bed.
constexpr double OBSTACLE_RADIUS[Plant::VARIANTS] = {50, 90, 110};

std::string variant_name(int i) {
    return "Variant" + std::to_string(i + 1);
}

}  // namespace

std::unique_ptr<Plant> make_plant_scene() {
    auto plant = std::make_unique<Plant>();
    for (int i = 0; i < Plant::VARIANTS; ++i) {
        const art::Named_rect& part = plants::variants[static_cast<size_t>(i)];
        auto& sprite = plant->emplace_child<Sprite2D>(variant_name(i));
        sprite.texture = std::string(plants::picture.path);
        sprite.region_enabled = true;
        sprite.region_rect = art_rects::rect_of(part.rect);
        // Standing on the bottom centre of its picture, on the marker.
        sprite.centered = false;
        // Puts the origin at the foot: a picture 200 wide and 300 high is drawn from (-100, -300)
        // to (100, 0).
        sprite.offset = {-part.rect.w / 2.0, -static_cast<double>(part.rect.h)};
        sprite.visible = false;
        // The picture above the ground line: a pimlet whose body is there stands behind the plant.
        auto& visibility = sprite.emplace_child<Area2d>("Visibility");
        visibility.add_shape(Shape2d::rectangle({part.rect.w * 0.8, part.rect.h * 0.8}),
                             {0, -part.rect.h * 0.5});
        // The area only looks for others: on no layer and not monitorable, it can't be detected
        // itself.
        visibility.collision_layer = 0;
        visibility.collision_mask = Pimlet::AREA_LAYER;
        visibility.monitorable = false;
        // Stays off until init turns it on for the chosen variant, so the hidden ones report
        // nothing.
        visibility.monitoring = false;
    }
    auto& timer = plant->emplace_child<Timer>("Timer");
    timer.one_shot = true;
    timer.wait_time = Plant::FADE_SECONDS;
    Plant* owner = plant.get();
    // The raw pointer stays good when the unique_ptr is handed over, because the plant itself
    // doesn't move.
    timer.timeout.connect(*owner, [owner] { owner->_on_timer_timeout(); });
    return plant;
}

void Plant::init() {
    const int chosen = PRNG::random_index(std::vector<int>(VARIANTS), nullptr, true);
    for (int i = 0; i < VARIANTS; ++i) {
        auto* sprite = get_node_as<Sprite2D>(variant_name(i));
        if (!sprite) continue;
        sprite->visible = i == chosen;
        if (i == chosen) active = sprite;
    }
    // Drawn before the check on the active variant, so that a plant uses up the same shared draws
    // even when its sprite is not found.
    const bool mirrored = PRNG::generator(true).randi_range(0, 1) == 0;
    if (!active) return;
    Utils::set_mirror(*active, mirrored);
    // The obstacle follows the variant: index 1 gets a circle of radius 90 in place of whatever
    // shape was there.
    clear_shapes();
    add_shape(Shape2d::circle(OBSTACLE_RADIUS[chosen]));
    if (auto* visibility = active->get_node_as<Area2d>("Visibility")) {
        visibility->monitoring = true;
        visibility->area_entered.connect(*this, [this](Area2d& area) { _pimlet_entered(area); });
        visibility->area_exited.connect(*this, [this](Area2d& area) { _pimlet_exited(area); });
    }
}

void Plant::_pimlet_entered(Area2d& area) {
    start_fade(area, BEHIND_ALPHA);
}

void Plant::_pimlet_exited(Area2d& area) {
    start_fade(area, SHOWN_ALPHA);
}

void Plant::start_fade(Area2d& area, double target) {
    if (area.name() != "Body" || !active) return;
    // Only the players on this machine look through plants: a bot or another machine's player has no camera.
    const auto* pimlet = dynamic_cast<const Pimlet*>(area.parent());
    if (!pimlet || !pimlet->camera) return;
    // Starts from the present alpha, not from the other end, so a fade that is turned round
    // halfway doesn't jump. A pimlet that leaves at 0.75 makes the plant go from 0.75 to 1.
    init_alpha = active->modulate.a;
    target_alpha = target;
    if (Timer* fade = timer()) fade->start();
}

void Plant::physics_process(double delta) {
    (void)delta;
    const Timer* fade = timer();
    // Outside a fade the alpha is left alone.
    if (!active || !fade || fade->is_stopped()) return;
    active->modulate.a = Utils::timer_lerp(init_alpha, target_alpha, *fade);
}

void Plant::_on_timer_timeout() {
    // The last physics step may fall short of the end of the fade, so the exact target is set
    // here.
    if (active) active->modulate.a = target_alpha;
}

Timer* Plant::timer() const {
    return get_node_as<Timer>("Timer");
}
