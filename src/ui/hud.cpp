/*
 * Runs one local player's overlay during a game, partly by polling and partly by being told. The
 * constructor builds the parts, init ties them to a pimlet, and ready connects the signals. The
 * physics step then reads stamina and the reachable, ridden and held objects from the pimlet and
 * updates the bar and the buttons, unless faded_out is set. Notifications, fun values and cards
 * are pushed in through their own methods. A queued card starts the reveal animation, which calls
 * reveal_card by name partway through, and that in turn pushes a notification.
 */
#include "ui/hud.h"

#include <array>
#include <map>

#include "app.h"
#include "engine/input/input.h"
#include "engine/scene/animation_player.h"
#include "engine/scene/node2d.h"
#include "engine/scene/sprite2d.h"
#include "engine/scene/timer.h"
#include "engine/ui/basic_controls.h"
#include "engine/ui/label.h"
#include "games/game.h"
#include "ground_objects/ground_object.h"
#include "hand_objects/hand_object.h"
#include "network/network.h"
#include "network/timeline.h"
#include "pimlet/control/pimlet_control.h"
#include "pimlet/objectives.h"
#include "pimlet/pimlet.h"
#include "pimlet/pimlet_skin.h"
#include "pimlet/pimlet_status.h"
#include "ui/colored_bar.h"
#include "ui/face_buttons.h"
#include "ui/objective_list.h"
#include "utils/config.h"
#include "utils/debug.h"
#include "utils/fader.h"
#include "utils/input_info.h"
#include "utils/options.h"
#include "utils/prng.h"
#include "utils/utils.h"
#include "wobbloid/wobbloid_card.h"

namespace {

// Whichever App registers a key, it registers the same region: the table is constant once filled.
std::map<std::string, Rect2, std::less<>>& symbols() {
    static std::map<std::string, Rect2, std::less<>> table;
    return table;
}

// Indexed by a card's attribute, so the order must match the numbering in Pimlet_skin; a list too
// short would end in null pointers.
constexpr std::array<const char*, Pimlet_skin::NB_ATTRIBUTES> ATTRIBUTE_NAMES = {"STRENGTH", "TOUGHNESS",
                                                                                 "STAMINA", "PRECISION"};
constexpr double HINT_PADDING = 14;

std::string type_key(const Synced_object& object) {
    if (const auto* toy = dynamic_cast<const Hand_object*>(&object)) return toy->object_id();
    if (const auto* equipment = dynamic_cast<const Ground_object*>(&object)) return equipment->object_id();
    return {};
}

// Pluses by rarity; none for the commonest cards, which bring no bonus.
std::string bonus_marks(PRNG::Proba proba) {
    switch (proba) {
        case PRNG::VERY_COMMON: return "+";
        case PRNG::COMMON: return "++";
        case PRNG::RARE: return "+++";
        default: return {};
    }
}

// The first fader still at work decides; finished ones are skipped, since they may still hang
// under the item.
bool is_fading_out(const CanvasItem& item) {
    for (const auto& child : item.children()) {
        if (const auto* fader = dynamic_cast<const Fader*>(child.get()); fader && !fader->is_finished())
            return !fader->fade_in();
    }
    return false;
}

void fade_part(CanvasItem* item, bool in) {
    if (!item) return;
    if (in) {
        Fader::fadein(*item, Hud::PART_FADE_SECONDS);
    } else if (item->visible) {
        Fader::fadeout(*item, Hud::PART_FADE_SECONDS);
    }
}

// The last event of the action on the device in use, or on the other one when the action has none there.
const Input_event* hint_event(const std::vector<Input_event>& events, bool gamepad) {
    // Both pointers are overwritten as the loop goes on, so the last match wins: with keys A and B
    // and then a pad button, a gamepad user gets the pad button and a keyboard user gets B.
    const Input_event* on_device = nullptr;
    const Input_event* other = nullptr;
    for (const Input_event& event : events) {
        if (!event.is_key() && !event.is_pad()) continue;
        (event.is_pad() == gamepad ? on_device : other) = &event;
    }
    return on_device ? on_device : other;
}

}  // namespace

Hud::Hud(std::string name, Hud_layout hud_layout)
    : Screen(std::move(name)), layout(hud_layout), looks(PRNG::generator(false).get_seed()) {
    register_symbol("Sprint", 0, 400);
    register_symbol("Slap", 200, 400);
    register_symbol("Leave", 0, 600);
    register_symbol("Drop", 400, 800);
    build();
}

Hud::~Hud() = default;

void Hud::register_symbol(const std::string& key, int x, int y) {
    symbols()[key] = Rect2{{static_cast<double>(x), static_cast<double>(y)}, {SYMBOL_SIZE, SYMBOL_SIZE}};
}

std::optional<Rect2> Hud::symbol_rect(std::string_view key) {
    auto it = symbols().find(key);
    if (it == symbols().end()) return std::nullopt;
    return it->second;
}

// ---- Parts by name ----

Node2D* Hud::fun_meter() const {
    return get_node_as<Node2D>("Fun_meter");
}

Sprite2D* Hud::needle() const {
    return get_node_as<Sprite2D>("Fun_meter/Needle");
}

Timer* Hud::needle_timer() const {
    return get_node_as<Timer>("Fun_meter/Rotation_timer");
}

Node2D& Hud::action_button(int index) const {
    return *buttons_[index];
}

Sprite2D& Hud::symbol(int index) const {
    return *symbols_[index];
}

Label& Hud::hint(int index) const {
    return *hints_[index];
}

Sprite2D& Hud::hint_icon(int index) const {
    return *hint_icons_[index];
}

bool Hud::has_objectives() const {
    return game && game->flags.has_objectives;
}

bool Hud::split() const {
    return game && game->nb_local_players != 1;
}

// ---- Set-up ----

void Hud::ready() {
    Screen::ready();
    buttons_[1]->visible = false;
    input_info().input_mode_changed.connect(*this, [this] { refresh_hints(); });
    refresh_hints();
    if (config().mobile) {
        // A label's parent is its pill, so hiding that takes the text along; set_hint checks for
        // mobile too, or its next refresh would show the pill again.
        for (Label* label : hints_)
            static_cast<CanvasItem*>(label->parent())->visible = false;
    }
    if (options().large_hud) apply_large_hud();
    if (Timer* timer = needle_timer()) {
        // turn_needle stops as soon as the timer does, so its last step may fall short; this puts
        // the needle exactly on the target.
        timer->timeout.connect(*this, [this] {
            if (Sprite2D* shown = needle()) shown->rotation = fun_target_angle;
        });
    }
}

void Hud::init(Pimlet& shown) {
    pimlet = &shown;
    // The node itself changes parent, so stamina_bar_ stays valid while the canvas layer takes
    // ownership. From then on it is no child of this display, and fadeout has to name it. The
    // parent check keeps a second init from moving it again.
    if (shown.canvas_layer && stamina_bar_->parent() != shown.canvas_layer) {
        std::unique_ptr<Node> bar = stamina_bar_->parent()->remove_child(*stamina_bar_);
        shown.canvas_layer->add_child(std::move(bar));
    }
    stamina_bar_->visible = false;
    stamina_bar_->position = {-STAMINA_BAR_WIDTH / 2, STAMINA_BAR_Y};
    show_first_action("Slap");
    show_second_action({});
    show_sprint(true);
    shown.has_just_stolen_object.connect(
        *this, [this](Hand_object& toy) { push_notification(Notification::NEW_HAND_OBJECT, toy); });
}

void Hud::init_objectives(std::shared_ptr<Objectives> shown) {
    objectives_->init_in_game(std::move(shown));
    objectives_->position = Vector2{layout.width / 2, Hud_layout::HEIGHT / 2} - objectives_->size / 2;
    Fader::fadein(*objectives_, OBJECTIVES_FADE_SECONDS);
}

void Hud::make_invisible() {
    for (const auto& child : children()) {
        auto* item = dynamic_cast<CanvasItem*>(child.get());
        if (item && item != objectives_ && item != notifications_) item->visible = false;
    }
}

void Hud::fadein() {
    if (debug().HIDE_HUD) return;
    fade_part(fun_meter(), true);
    fade_part(action_group_, true);
    if (has_objectives()) fade_part(objective_button_, true);
    // The stamina bar is not faded in here: refresh_stamina brings it back once stamina is below
    // its maximum.
    faded_out = false;
}

void Hud::fadeout() {
    if (debug().HIDE_HUD) return;
    fade_part(fun_meter(), false);
    fade_part(action_group_, false);
    if (has_objectives())
        fade_part(objectives_->visible ? static_cast<CanvasItem*>(objectives_) : objective_button_, false);
    fade_part(stamina_bar_, false);
    // Stops the per-step refresh, which would otherwise bring a draining stamina bar back into
    // view.
    faded_out = true;
}

// ---- Per step ----

void Hud::physics_process(double) {
    if (pimlet && !faded_out) refresh_stamina();
    turn_needle();
    // One card at a time: the next waits for the running reveal to end. Neither the needle nor the
    // cards depend on faded_out.
    if (!card_queue.empty() && !card_animation_->is_playing()) start_next_reveal();
    if (pimlet && !faded_out && network().object_slots() > 0) {
        refresh_symbols();
        if (pimlet->control_ptr &&
            App::current().input().is_action_just_pressed(pimlet->control().kobjectives))
            toggle_objectives();
    }
}

void Hud::refresh_stamina() {
    const Pimlet_status& status = *pimlet->status;
    const double maximum = status.max_stamina();
    Colored_bar& bar = *stamina_bar_;
    if (status.stamina == maximum) {
        bar.update(1, 1);
        // The flag records that stamina was below its maximum in the last refresh, so autohide is
        // called once on recovery and not again in each full step.
        if (pimlet_was_running) {
            pimlet_was_running = false;
            bar.autohide();
        }
        return;
    }
    pimlet_was_running = true;
    // A drain that starts again before the bar has hidden keeps it: the hiding is called off.
    if (!bar.visible || is_fading_out(bar)) {
        // The bar grows with the skin's stamina attribute: a value of 1.2 gives 240 pixels, and x
        // = -120 keeps it centred over the pimlet.
        const double width = pimlet->skin->get_attribute(Pimlet_skin::STAMINA) * STAMINA_BAR_WIDTH;
        bar.size.x = width;
        bar.position = {-width / 2, STAMINA_BAR_Y};
        bar.fadein();
    } else if (!bar.timer().is_stopped()) {
        bar.timer().stop();
    }
    const double ratio = status.stamina / maximum;
    // Red while exhausted.
    bar.update(ratio, status.speed == Pimlet_status::Speed::WALKING ? 0 : ratio);
}

void Hud::update_fun_meter(double value) {
    Sprite2D* shown = needle();
    Timer* timer = needle_timer();
    if (!shown || !timer) return;
    // Starts from where the needle stands now, so a new value that arrives in mid-turn causes no
    // jump.
    fun_init_angle = shown->rotation;
    // Value 0 gives -135 degrees, 0.5 gives 0 and 1 gives 135.
    fun_target_angle = FUN_LOW_ANGLE + (FUN_HIGH_ANGLE - FUN_LOW_ANGLE) * value;
    timer->start();
}

void Hud::turn_needle() {
    Sprite2D* shown = needle();
    Timer* timer = needle_timer();
    if (!shown || !timer || timer->is_stopped()) return;
    // Turns the timer's ratio into progress, 0 at the start and 1 at the end: a turn from 0 to 135
    // degrees stands at 67.5 halfway.
    const double ratio = 1 - Utils::timer_ratio(*timer);
    shown->rotation = fun_init_angle + (fun_target_angle - fun_init_angle) * ratio;
}

// ---- Symbols ----

void Hud::refresh_symbols() {
    // Later cases override earlier ones: a held toy beats a ridden object, which beats a reachable
    // one, which beats the pimlet's own action. Only a held toy fills the second button.
    std::string first = pimlet->action1_name;
    std::string second;
    if (const Synced_object* reached = pimlet->reachable_ground_object()) first = type_key(*reached);
    if (pimlet->ridden_object()) first = "Leave";
    if (Hand_object* toy = pimlet->held_object()) {
        first = toy->object_id();
        second = "Drop";
    }
    show_first_action(first);
    show_second_action(second);
    show_sprint(pimlet->can_sprint());
}

void Hud::show_first_action(const std::string& key) {
    first_action = key;
    Node2D& button = *buttons_[0];
    Node2D& sprint = *buttons_[2];
    if (key.empty()) {
        button.visible = false;
        // Sprint moves into the free slot: on a 1920-pixel layout from x 1540 to 1710.
        sprint.position.x = layout.first_slot_x();
        return;
    }
    button.visible = true;
    sprint.position.x = layout.sprint_x();
    const Rect2 region = symbol_rect(key).value_or(Rect2{});
    // This runs again and again from the physics step, so an unchanged symbol must return here or
    // the animation would restart each time.
    if (symbols_[0]->region_rect == region) return;
    symbols_[0]->region_rect = region;
    if (key == "Slap") {
        button.modulate.a = SLAP_OPACITY;
        shine_animation_->play("Deshine");
    } else {
        button.modulate.a = 1;
        // Deshine ends by hiding the shine, so a symbol other than Slap has to show it again.
        shine_->visible = true;
        shine_animation_->play("Shine");
    }
}

void Hud::show_second_action(const std::string& key) {
    second_action = key;
    buttons_[1]->visible = !key.empty();
    if (!key.empty()) symbols_[1]->region_rect = symbol_rect(key).value_or(Rect2{});
}

void Hud::show_sprint(bool shown) {
    sprint_shown = shown;
    buttons_[2]->visible = shown;
    if (!shown) return;
    symbols_[2]->region_rect = symbol_rect("Sprint").value_or(Rect2{});
    buttons_[2]->modulate.a = SPRINT_OPACITY;
}

// ---- Hints ----

void Hud::refresh_hints() {
    if (!pimlet || !pimlet->control_ptr) return;
    const Pimlet_control& control = pimlet->control();
    const std::string* actions[3] = {&control.kaction1, &control.kaction2, &control.ksprint};
    for (int i = 0; i < 3; ++i)
        set_hint(*hints_[i], *hint_icons_[i], *actions[i]);
    set_hint(*objective_hint_, *objective_icon_, control.kobjectives);
    set_hint(objectives_->button(), objectives_->button_icon(), control.kobjectives);
}

void Hud::set_hint(Label& label, Sprite2D& icon, const std::string& action) const {
    const Input_event* event =
        hint_event(App::current().input().map.action_events(action), input_info().gamepad_used());
    const std::string name = event ? input_info().event_name(*event) : std::string();
    const std::optional<Rect2> face =
        event && event->is_pad() && is_face_button_name(name) ? face_button_icon(name) : std::nullopt;
    label.text = face ? std::string() : name;
    icon.visible = face.has_value();
    if (face) icon.region_rect = *face;
    // A hint under a button sits on a pill as wide as its text.
    if (auto* back = dynamic_cast<Panel*>(label.parent()); back && back->name() == "Hint_back") {
        // Text 60 pixels wide gives a pill of 88, from x -44 to 44, centred under the button. The
        // hint on the objectives button has a parent of another name and skips this block.
        const double width = face ? 0 : label.text_width() + 2 * HINT_PADDING;
        back->visible = !face && !name.empty() && !config().mobile;
        back->set_rect({{-width / 2, back->position.y}, {width, back->size.y}});
        label.set_rect({{0, 0}, {width, back->size.y}});
    }
}

// ---- Notifications ----

void Hud::push_notification(Notification::Type type, const Variant& argument) {
    // The set keeps the whole triple, so the same type in the same millisecond still shows when
    // its argument differs.
    if (!notification_pushed.insert(Array{timeline().current_time(), static_cast<int>(type), argument}))
        return;
    Vector2 at = FIRST_NOTIFICATION;
    const auto& cards = notifications_->children();
    // Searches from the newest card back and skips those about to be deleted, which are still
    // children. The new card goes 108 pixels below the one found: 78, then 186, then 294. With
    // none left it starts at the top again.
    for (auto it = cards.rbegin(); it != cards.rend(); ++it) {
        if (const auto* last = dynamic_cast<const Notification*>(it->get());
            last && !last->is_queued_for_deletion()) {
            at = last->position + NOTIFICATION_STEP;
            break;
        }
    }
    Notification::push(*notifications_, at, type, argument, looks);
}

void Hud::push_notification(Notification::Type type, const Synced_object& object) {
    push_notification(type, Variant(object.id));
}

// ---- Cards ----

void Hud::push_card_animation(const Card_entry& entry) {
    card_queue.push_back(entry);
}

void Hud::start_next_reveal() {
    // Copied before the erase, which would leave a reference dangling.
    const Card_entry entry = card_queue.front();
    card_queue.erase(card_queue.begin());
    // One view serves all cards, so the last card's state is cleared before the next is loaded.
    card_view_->reset();
    card_view_->init(entry);
    card_view_->visible = true;
    card_animation_->play(split() ? "Reveal_splitscreen" : "Reveal");
}

void Hud::reveal_card() {
    card_view_->reveal();
    const Card_entry& card = card_view_->wobbloid;
    const std::string marks = bonus_marks(card.proba);
    if (marks.empty()) {
        push_notification(Notification::NO_BONUS, std::string());
        return;
    }
    // A rare strength card gives the translated STRENGTH followed by three pluses.
    push_notification(Notification::BONUS,
                      tr(ATTRIBUTE_NAMES.at(static_cast<size_t>(card.attribute))) + marks);
}

bool Hud::call_method(std::string_view name, const Array& args) {
    // The reveal animation's method track knows the function just by this string, so the two names
    // must agree.
    if (name == "reveal_card") {
        reveal_card();
        return true;
    }
    return Screen::call_method(name, args);
}

// ---- Objectives ----

void Hud::toggle_objectives() {
    if (!has_objectives()) return;
    if (objectives_->visible) {
        objectives_->visible = false;
        objective_button_->visible = true;
        return;
    }
    // Centred anew at each opening for the list's current width: 600 pixels on a 1920-pixel layout
    // start at x 660.
    objectives_->position = {(layout.width - objectives_->size.x) / 2, OBJECTIVES_TOP};
    objectives_->modulate.a = 1;
    objectives_->visible = true;
    objective_button_->visible = false;
}
