/*
 * Builds the pimlet's rig and paints it by editing the regions, colours and visibility of its
 * sprites. The constructor creates the nodes and keeps pointers to them, which the other methods
 * use without null checks. `sprites` is the rig being painted, either the internal one or a lent
 * surrogate; two init functions switch between them and reapply the mood. One of these must have
 * run, as ready() does, before arms, legs, wind or mood are set. Between physics steps `position`
 * holds the leftover offset of a rewind, which shrinks towards zero.
 */
#include "pimlet/pimlet_body.h"

#include <cmath>

#include "app.h"
#include "engine/scene/sprite2d.h"
#include "engine/scene/timer.h"
#include "network/timeline.h"
#include "pimlet/body_effects.h"
#include "pimlet/pimlet_animations.h"
#include "pimlet/pimlet_rig_scene.h"
#include "pimlet/pimlet_skin.h"
#include "utils/debug.h"
#include "utils/utils.h"

namespace {

using Part = Pimlet_sprites::Part;
// Indexed by the numeric value of Pimlet_picture, so the order must follow that enum, and a new
// picture needs a new entry here.
const std::string PICTURE_OF[] = {
    std::string(Pimlet_config::PICTURE_PATHS[0]), std::string(Pimlet_config::PICTURE_PATHS[1]),
    std::string(Pimlet_config::PICTURE_PATHS[2]), std::string(Pimlet_config::PICTURE_PATHS[3]),
    std::string(Pimlet_config::PICTURE_PATHS[4]), std::string(Pimlet_config::PICTURE_PATHS[5]),
    std::string(Pimlet_config::PICTURE_PATHS[6])};

void set_region_y(const std::vector<Sprite2D*>& list, double y) {
    for (Sprite2D* sprite : list)
        sprite->region_rect.position.y = y;
}

void set_visible(const std::vector<Sprite2D*>& list, bool visible) {
    for (Sprite2D* sprite : list)
        sprite->visible = visible;
}

Random_generator& local() {
    return App::current().local_random();
}

}  // namespace

// Gives the column for the first view; set_eyes_column adds the offset of the others. SAD, NEUTRAL
// and HAPPY share the default column.
int Pimlet_body::eyes_column(Mood mood) {
    switch (mood) {
        case Pimlet_config::SADDEST: return 900;
        case Pimlet_config::HAPPIEST: return 600;
        case Pimlet_config::FROZEN: return 1500;
        default: return 300;
    }
}

int Pimlet_body::mouth_column(Mood mood) {
    switch (mood) {
        case Pimlet_config::SADDEST:
        case Pimlet_config::SAD: return 0;
        case Pimlet_config::NEUTRAL: return 300;
        case Pimlet_config::HAPPY: return 600;
        case Pimlet_config::HAPPIEST: return 900;
        case Pimlet_config::FROZEN: return 1500;
    }
    // Reached only by a value that no case names, which then gets the HAPPY mouth.
    return 600;
}

Pimlet_body::Pimlet_body(std::string name) : Character_body(std::move(name)) {
    // Must come first: the lookups below find nodes that this call creates, and their results are
    // used straight away.
    build_pimlet_rig(*this);
    animations_ = get_node_as<Pimlet_animations>("Animations");
    eye_blink_timer_ = get_node_as<Timer>("Eye_blink_timer");
    boom_ = get_node_as<Sprite2D>("Boom");
    boom_timer_ = get_node_as<Timer>("Boom/Timer");
    cry_sound_ = get_node_as<Sound_player_2d>("Cry_sound");
    slap_sound_ = get_node_as<Sound_player_2d>("Slap_sound");
    tears_l_ = get_node_as<Particle_emitter>("Tears_L");
    tears_r_ = get_node_as<Particle_emitter>("Tears_R");
    zzzz_ = get_node_as<Particle_emitter>("Zzzz");
    stars_ = get_node_as<Particle_emitter>("Stars");
    rain_ = get_node_as<Particle_emitter>("Rain");
    cloud_ = get_node_as<Sprite2D>("Cloud");
    eye_blink_timer_->timeout.connect(*this, [this] { on_blink_timeout(); });
    boom_timer_->timeout.connect(*this, [this] { boom_->visible = false; });
    internal_sprites = std::make_shared<Pimlet_sprites>();
    internal_sprites->init(*this);
}

Pimlet_body::~Pimlet_body() = default;

// The name must belong to an existing pose, as the result is dereferenced unchecked.
Node2D& Pimlet_body::pose(const std::string& name) const {
    return *get_node_as<Node2D>(name);
}

void Pimlet_body::ready() {
    // The internal sprites are collected before they become the active rig, because
    // init_from_internal_sprites already writes the mood to them.
    internal_sprites->init(*this);
    init_from_internal_sprites();
    restart_blink_timer();
}

void Pimlet_body::physics_process(double) {
    if (!boom_timer_->is_stopped()) {
        // The ratio runs from 1 down to 0 over the boom's life. At 0.94, grown is 0.06, so the
        // scale is 0.06 / 0.15 = 0.4 and alpha 0.94; from 0.85 downwards the boom keeps its full
        // size and only fades.
        const double r = Utils::timer_ratio(*boom_timer_);
        const double grown = 1 - r;
        const double s = grown < BOOM_GROWTH ? grown / BOOM_GROWTH : 1;
        boom_->scale = {s, s};
        boom_->modulate.a = r;
    }
    // Takes back a quarter of the offset per step: 8 becomes 6, then 4.5. The delta is not used,
    // so the speed of the easing depends on the physics rate.
    if (Timeline::SMOOTH_POSITIONS) position = position * (1 - SMOOTHING);
}

// ---- Skin ----

void Pimlet_body::update_skin(const std::vector<Sprite2D*>& list, Pimlet_picture picture, int row) {
    for (Sprite2D* sprite : list) {
        sprite->texture = PICTURE_OF[static_cast<size_t>(picture)];
        // Only y changes, since x holds the column chosen by mood and view.
        sprite->region_rect.position.y = Pimlet_config::SHEET_ROW_HEIGHT * row;
    }
}

void Pimlet_body::update_skin(const std::vector<Sprite2D*>& list, const Pimlet_style& style) {
    update_skin(list, style.picture, style.row);
}

void Pimlet_body::update_color(const std::vector<Sprite2D*>& list, Color color) {
    for (Sprite2D* sprite : list)
        sprite->self_modulate = color;
}

void Pimlet_body::set_skin(std::shared_ptr<Pimlet_skin> new_skin) {
    skin = std::move(new_skin);
    // The new skin is stored even when nothing can be painted yet; a null skin leaves the old look
    // on the sprites.
    if (!skin || !sprites) return;
    const Pimlet_sprites& rig = *sprites;
    update_skin(rig.part(Part::HAIR), skin->get_hair_skin());
    update_skin(rig.part(Part::HEAD), skin->get_head_skin());
    update_skin(rig.part(Part::EYES), skin->get_eyes_skin());
    update_skin(rig.part(Part::TSHIRT), skin->get_tshirt_skin());
    update_skin(rig.part(Part::PANTS), skin->get_pants_skin());
    update_skin(rig.part(Part::SHOES), skin->get_shoes_skin());
    // Resets every sprite to white before the tints. It has to precede the colour calls below, or
    // it would wipe them out, and it clears old tints from parts that get none.
    update_color(rig.part(Part::ALL));
    update_color(rig.part(Part::HAIR), skin->get_hair_color());
    update_color(rig.part(Part::SKIN), skin->get_skin_color());
    update_color(rig.part(Part::TSHIRT), skin->get_tshirt_color());
    update_color(rig.part(Part::PANTS), skin->get_pants_color());
    update_color(rig.part(Part::SHOES), skin->get_shoes_color());
}

// ---- Limbs ----

void Pimlet_body::set_arms(Arm_state state) {
    const bool slap = state == Arm_state::SLAP;
    set_visible(sprites->part(Part::ARMS), !slap);
    set_visible(sprites->part(Part::ARM_SLAP), slap);
    // The ordinary arms are hidden during a slap, so their row is left alone until the next call
    // with another state.
    if (!slap) set_region_y(sprites->part(Part::ARMS), state == Arm_state::IDLE ? ARMS_REST_Y : ARMS_MOVE_Y);
}

// At rest the shoes use a fixed row and shoes_row is ignored. When moving, any negative value asks
// for the skin's row, while 0 counts as a real row.
void Pimlet_body::set_legs(Leg_state state, int shoes_row) {
    if (state == Leg_state::IDLE) {
        set_region_y(sprites->part(Part::LEGS), LEGS_REST_Y);
        set_region_y(sprites->part(Part::SHOES), SHOES_REST_Y);
    } else {
        if (shoes_row < 0)
            shoes_row = skin ? skin->get_shoes_skin_index() : Pimlet_config::POSSIBLE_SHOES_SKINS[0].row;
        set_region_y(sprites->part(Part::LEGS), LEGS_MOVE_Y);
        set_region_y(sprites->part(Part::SHOES), Pimlet_config::SHEET_ROW_HEIGHT * shoes_row);
    }
}

void Pimlet_body::set_wind(bool visible) {
    for (Sprite2D* wind : sprites->part(Part::WIND)) {
        wind->visible = visible;
        // Restores full opacity, so that wind faded earlier does not reappear half transparent.
        wind->modulate.a = 1;
    }
}

// Uses the same "one row below" picture as the "up" limb operations, but for all shoes of the
// active rig at once.
void Pimlet_body::lift_shoes() {
    const int row = skin ? skin->get_shoes_skin_index() : Pimlet_config::POSSIBLE_SHOES_SKINS[0].row;
    set_region_y(sprites->part(Part::SHOES), Pimlet_config::SHEET_ROW_HEIGHT * (row + 1));
}

// ---- Effects ----

void Pimlet_body::play_boom() {
    boom_->rotation = local().randf_range(0, Utils::TAU);
    // Scale goes to zero before the sprite is shown; otherwise the full size of the last boom
    // could be seen until the next physics step.
    boom_->scale = {0, 0};
    boom_->modulate.a = 1;
    boom_->visible = true;
    boom_timer_->start();
}

void Pimlet_body::set_tears(bool on) {
    tears_l_->emitting = on;
    tears_r_->emitting = on;
}

// Stops only the sound and the tears; the pose and its animation go on.
void Pimlet_body::cancel_cry() {
    cry_sound_->stop();
    set_tears(false);
}

void Pimlet_body::play_cry_sound() {
    const std::vector<std::string>& bank = pimlet_config().CRY_SOUNDS;
    // An empty bank would make the upper bound of the draw -1. With four sounds the index runs
    // from 0 to 3.
    if (bank.empty()) return;
    const auto index = local().randi_range(0, static_cast<int64_t>(bank.size()) - 1);
    cry_sound_->set_sound(bank[static_cast<size_t>(index)]);
    const int voice = skin ? skin->voice_pitch : Pimlet_config::HIGH;
    // These bounds serve HIGH and any voice other than MEDIUM or LOW, as well as a body without a
    // skin.
    double low = 1.15, high = 1.25;
    if (voice == Pimlet_config::MEDIUM) {
        low = 0.95;
        high = 1.05;
    } else if (voice == Pimlet_config::LOW) {
        low = 0.75;
        high = 0.85;
    }
    cry_sound_->set_pitch_scale(local().randf_range(low, high));
    cry_sound_->play();
}

void Pimlet_body::pause_animation() {
    // Keeps an earlier true value. On a second pause in a row the player is no longer playing, and
    // a plain assignment would forget that resume_animation must start it again.
    paused_while_playing_ = paused_while_playing_ || animations_->is_playing();
    animations_->pause();
    eye_blink_timer_->process_mode = Process_mode::DISABLED;
}

void Pimlet_body::resume_animation() {
    // A player stopped for a pose stays stopped.
    if (paused_while_playing_) animations_->play();
    paused_while_playing_ = false;
    eye_blink_timer_->process_mode = Process_mode::INHERIT;
}

// ---- Rigs ----

void Pimlet_body::hide_views_and_poses() {
    // Looks among the body's own nodes even while a surrogate is lent, and skips names that are
    // not there.
    for (const char* view : VIEWS)
        if (auto* node = Node::get_node_as<Node2D>(view)) node->visible = false;
    for (const char* name : POSES)
        if (auto* node = Node::get_node_as<Node2D>(name)) node->visible = false;
    boom_->visible = false;
}

void Pimlet_body::init_from_surrogate(std::shared_ptr<Pimlet_sprites> rig, std::string position_name) {
    surrogate = std::move(rig);
    surrogate_position = std::move(position_name);
    hide_views_and_poses();
    updown.clear();
    leftright.clear();
    // The rig must not be null, and the switch has to come before the two calls below, which paint
    // whatever `sprites` points to. Handing set_skin the body's own skin simply repaints it on the
    // new rig.
    sprites = surrogate;
    set_skin(skin);
    update_mood(current_mood);
}

void Pimlet_body::init_from_internal_sprites() {
    position = {};
    // Dropped before init(), so that get_skin_node finds the body's own views again from here on.
    surrogate.reset();
    surrogate_position.clear();
    hide_views_and_poses();
    sprites = internal_sprites;
    init();
    update_mood(current_mood);
}

// Only an "all" surrogate is searched for views by name. With a one-view surrogate the body's own
// views are returned, although they are not the ones being painted. The result may be null.
Node2D* Pimlet_body::get_skin_node(const std::string& name) const {
    if (surrogate && surrogate_position == "all")
        return dynamic_cast<Node2D*>(surrogate->get_node_or_null(name));
    return Node::get_node_as<Node2D>(name);
}

// Measures how far the hip has moved from its place at time 0 of the assigned animation, not the
// size of the body: a hip at y -40 at the start and -46 now gives -6.
double Pimlet_body::get_body_height() const {
    const Sprite2D* hip = nullptr;
    // Takes the first pants sprite whose parent view is visible. That parent's name leads to the
    // track, for example "Skin_D/Hip:position".
    for (const Sprite2D* candidate : sprites->part(Part::PANTS)) {
        const auto* view = dynamic_cast<const CanvasItem*>(candidate->parent());
        if (view && view->visible) {
            hip = candidate;
            break;
        }
    }
    if (!debug().check(hip != nullptr, "Body has no height at the moment")) return 0;
    const auto animation = animations_->get_animation(animations_->assigned_animation());
    const int track = animation ? animation->find_track(hip->parent()->name() + "/Hip:position",
                                                        Animation::Track_type::VALUE)
                                : -1;
    if (!debug().check(track >= 0, "Can't find hip animation track")) return 0;
    const double now = animations_->current_animation_position();
    return animation->value_track_interpolate(track, now).as_vector2().y -
           animation->value_track_interpolate(track, 0).as_vector2().y;
}

// ---- Rewind smoothing ----

void Pimlet_body::push_position() {
    saved_position = global_position();
}

// If the saved global x is 100 and the rewind moved the body to 108, the local x drops by 8. A
// global difference is added to a local position, so the parents must have no rotation or scale.
// Without a saved position nothing happens, and a saved one is used once.
void Pimlet_body::pop_position() {
    if (!saved_position) return;
    // Drawn where it was before the rewind; the physics step then eases it back.
    position = position + (*saved_position - global_position());
    saved_position.reset();
}

void Pimlet_body::clear_position() {
    saved_position.reset();
}
