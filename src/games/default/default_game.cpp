/*
 * Runs one recess from the black screen to the scoreboard as a chain of coroutines: intro, play,
 * line-up, closing and titles. The host draws the times, launches the pimlets, drops the cards,
 * scores and gives the titles; guests follow through the methods in callable(), which the host
 * calls by name. Recalls and card picks travel as timeline events, listed in event_methods(), and
 * save_snapshot() and restore_snapshot() cover the state that goes with them. Four one-shot timers
 * drive the camera, the moods, the cards and the end of the recess. `is_endgame`, `closing_` and
 * `titles_received` mark how far the ending has come.
 */
#include "games/default/default_game.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "app.h"
#include "engine/input/input.h"
#include "engine/resources/scene_registry.h"
#include "engine/scene/drawables2d.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/timer.h"
#include "hand_objects/hand_object.h"
#include "level/ground.h"
#include "level/playground.h"
#include "level/school.h"
#include "network/client.h"
#include "network/network.h"
#include "network/resync.h"
#include "network/timeline.h"
#include "network/timestamp.h"
#include "pimlet/control/control_kind.h"
#include "pimlet/control/pimlet_control_bot.h"
#include "pimlet/control/pimlet_control_remote.h"
#include "pimlet/objectives.h"
#include "pimlet/pimlet.h"
#include "pimlet/pimlet_body.h"
#include "pimlet/pimlet_config.h"
#include "pimlet/pimlet_status.h"
#include "pimlet/state/pimlet_state.h"
#include "teacher/teacher.h"
#include "ui/camera.h"
#include "ui/hud.h"
#include "ui/menu/scoreboard.h"
#include "ui/music.h"
#include "ui/objective_list.h"
#include "utils/config.h"
#include "utils/debug.h"
#include "utils/fader.h"
#include "utils/input_actions.h"
#include "utils/input_info.h"
#include "utils/load.h"
#include "utils/prng.h"
#include "utils/utils.h"
#include "wobbloid/card_pick.h"
#include "wobbloid/wobbloid.h"

namespace {

// The waits of the sequences below, in seconds. With one local player and the objectives shown,
// the door opens 0.5 + 5 + 1 + 1 + 3 = 10.5 s into the intro; without the objectives, after 5.5 s.
constexpr double INTRO_FIRST_WAIT = 0.5;
constexpr double OBJECTIVES_SECONDS = 5;
constexpr double OBJECTIVES_FADE_SECONDS = 1;
constexpr double FADE_IN_SECONDS = 3;
constexpr double BEFORE_BELL = 1;
constexpr double BEFORE_DOOR = 3;
constexpr double MIN_LAUNCH_PAUSE = 0.05, MAX_LAUNCH_PAUSE = 0.2;
constexpr double BEFORE_END_OF_INTRO = 0.75;
constexpr double OUT_OF_SCHOOL_SECONDS = 1;
constexpr double FUN_UPDATE_SECONDS = 1;
constexpr double BELL_AFTER_TEACHER = 5;
constexpr double END_MUSIC_FADE = 0.1;
constexpr double CLOSING_DOOR_WAIT = 0.5;
constexpr double BEFORE_FADE_OUT = 1.5, FADE_OUT_SECONDS = 3, AFTER_FADE_OUT = 1.5;
constexpr double AMBIENT_FADE_SECONDS = 1.5;
constexpr double BEFORE_SCOREBOARD = 2;
constexpr int SKIP_INTRO_MAX_SECONDS = 240, SKIP_INTRO_LESS = 5;

// Null when there is no control or one of another kind. Ask again after a wait instead of keeping
// the pointer, since update_control() installs a different control.
Pimlet_control_bot* bot_control(const Pimlet& pimlet) {
    return pimlet.control_ptr ? dynamic_cast<Pimlet_control_bot*>(pimlet.control_ptr) : nullptr;
}

// Can hold only under bot control, which recall_pimlet() gives a player's pimlet on the host.
// Guests put remote control on a recalled pimlet, so the line-up is judged on the host.
bool in_line(const Pimlet& pimlet) {
    const Pimlet_control_bot* bot = bot_control(pimlet);
    return bot && bot->has_reached_end_area;
}

// Switches both directions at once, what the pimlet is found as and what it looks for, and leaves
// the other layer bits alone.
void set_pimlet_layer(Pimlet& pimlet, bool on) {
    if (on) {
        pimlet.collision_layer |= Pimlet::PIMLET_LAYER;
        pimlet.collision_mask |= Pimlet::PIMLET_LAYER;
    } else {
        pimlet.collision_layer &= ~Pimlet::PIMLET_LAYER;
        pimlet.collision_mask &= ~Pimlet::PIMLET_LAYER;
    }
}

void set_ground_collision(Pimlet& pimlet, bool enabled) {
    pimlet.set_shape_disabled(static_cast<size_t>(pimlet.ground_collision_shape()), !enabled);
}

// This and draw_real() serve host-only steps, so their results need not match on other machines.
int draw_int(int from, int to) {
    return static_cast<int>(PRNG::generator(false).randi_range(from, to));
}

double draw_real(double from, double to) {
    return PRNG::generator(false).randf_range(from, to);
}

// The place of the line-up a marker stands for: the number after "Marker".
int place_of(const std::string& marker) {
    // Reads the digits right after the word: "Marker12" gives 12 and "Marker2_b" gives 2. Without
    // the word or without digits the result stays 0, which matches none of the rewarded places.
    int place = 0;
    const size_t at = marker.find("Marker");
    if (at == std::string::npos) return 0;
    // 6 is the length of "Marker". The end of the range is passed along, so a name ending in its
    // digits is read no further.
    const char* from = marker.data() + at + 6;
    std::from_chars(from, marker.data() + marker.size(), place);
    return place;
}

}  // namespace

// Creates the timers as children and connects their handlers, but starts none. All are one-shot,
// so the ones that repeat, for moods and cards, are started again by their own handlers.
Default_game::Default_game(std::string name) : Game(std::move(name)) {
    scoreboard = SCOREBOARD;
    auto add = [this](const char* timer_name, double wait) {
        Timer& timer = emplace_child<Timer>(timer_name);
        timer.one_shot = true;
        timer.wait_time = wait;
        return &timer;
    };
    init_camera_timer = add("Init_camera_timer", 3);
    fun_update_timer = add("Fun_update_timer", FUN_UPDATE_SECONDS);
    recess_timer = add("Recess_timer", MIN_RECESS_SECONDS);
    wobbloid_timer = add("Wobbloid_timer", 60);
    fun_update_timer->timeout.connect(*this, [this] { _on_fun_update_timer_timeout(); });
    // The timer is started on the host alone, and launch_endgame_sequence() turns guests away as
    // well.
    recess_timer->timeout.connect(*this, [this] { start_task(launch_endgame_sequence()); });
    wobbloid_timer->timeout.connect(*this, [this] { _on_wobbloid_timer_timeout(); });
}

Default_game::~Default_game() = default;

// Null when the scene does not yield a Default_game; `built` then frees what was made. The raw
// pointer stays good after the move because the tree takes over the same object.
Default_game* Default_game::open(Node& root, bool splitscreen) {
    std::unique_ptr<Node> built = load().instance(SCENE);
    auto* game = dynamic_cast<Default_game*>(built.get());
    if (!game) return nullptr;
    root.add_child(std::move(built));
    game->init(splitscreen);
    return game;
}

void Default_game::update_config() {
    // Resets first, so a flag not named below falls back to its default.
    flags = {};
    flags.has_hand_objects = true;
    flags.has_ground_object_interactions = true;
    flags.has_objectives = true;
    flags.has_custom_interactions = false;
    flags.has_fun_points = true;
}

// ---- Set-up ----

void Default_game::init(bool splitscreen) {
    // Requested at the start of the game, so that the loading can go on during the recess, well
    // before switch_to_scoreboard() needs the scene.
    load().load_background(scoreboard);
    Game::init(splitscreen);
    // run() is not started without a playground, which is why the intro uses it without testing.
    if (!playground) return;
    if (playground->ground)
        playground->ground->recall_pimlet = [this](int pimlet_id) { recall_pimlet(pimlet_id); };
    build_field(true);
    wobbloid().card_won.connect(*this, [this](Pimlet& picker, const Card_entry& card) {
        if (Hud* hud = hud_of(picker)) hud->push_card_animation(card);
    });
    // The filter belongs to the host, which decides on guests' picks. The life token is tested
    // before `wobbloid_cards` and `id` are read, as `this` may be gone.
    if (network().is_server()) {
        // The check outlives the game in the timeline: a pick for a game that is gone is refused.
        timeline().resync().allow_guest_event(
            card_pick::EVENT, [this, alive = life()](int sender, const Event& event) {
                return !alive.expired() && card_pick::guest_may_pick(wobbloid_cards, id, sender, event);
            });
    }
    start_task(run(splitscreen));
}

// Shows the pattern used by the coroutines here: take a life token before the first wait and test
// it after a wait, before touching a member, since the game may have been destroyed in between. A
// wait with nothing after it needs no test.
Task<> Default_game::run(bool) {
    const std::weak_ptr<const void> alive = life();
    co_await wait_for_start();
    if (alive.expired()) co_return;
    if (debug().SKIP_INTRO) {
        skip_intro_sequence();
        co_return;
    }
    co_await launch_intro_sequence();
}

void Default_game::init_bots(Set& names_taken) {
    Game::init_bots(names_taken);
}

void Default_game::init_pimlets() {
    for (Pimlet* pimlet : pimlets())
        hide_in_school(*pimlet);
}

// Undone in two steps: launch_pimlet() makes the pimlet visible, and _on_pimlet_out_of_school() a
// second later restores its ground collision and its canvas layer. The canvas layer has a visible
// flag of its own, hence the separate line.
void Default_game::hide_in_school(Pimlet& pimlet) {
    pimlet.visible = false;
    set_ground_collision(pimlet, false);
    if (pimlet.canvas_layer) pimlet.canvas_layer->visible = false;
    // A random point on a circle of radius SCHOOL_SPREAD, so the pimlets do not all stand on one
    // spot.
    const double angle = PRNG::random_angle(true);
    pimlet.set_global_position(SCHOOL_INSIDE + Vector2{std::cos(angle), std::sin(angle)} * SCHOOL_SPREAD);
}

// Three cards per peer up to 3 peers, two up to 9, then one: 1 peer gives 3, 3 give 9, 4 give 8, 9
// give 18 and 10 give 10. A count of 0 is treated as 1.
int Default_game::nb_wobbloid_cards(int nb_peers) {
    if (nb_peers <= 3) return 3 * std::max(nb_peers, 1);
    if (nb_peers <= 9) return 2 * nb_peers;
    return nb_peers;
}

// Makes all the cards up front; _on_wobbloid_timer_timeout() later only activates them one at a
// time.
void Default_game::init_wobbloid_cards() {
    const int count = nb_wobbloid_cards(static_cast<int>(network().peers().size()));
    next_wobbloid_idx = 0;
    for (int i = 0; i < count; ++i) {
        // Each card draws its entry as it is made: the same on every machine, in this order.
        std::unique_ptr<Node> built = load().instance(WOBBLOID_CARD_SCENE);
        auto* card = dynamic_cast<Wobbloid_card_on_floor*>(built.get());
        if (!card) {
            debug().check(false, full_id(), " could not make a Wobbloid card");
            return;
        }
        card->game = this;
        // The card's own place in the list, read before it is added. Requests and snapshots refer
        // to cards by this place, so the list must keep its order.
        card->idx = static_cast<int>(wobbloid_cards.size());
        debug().print("Wobbloid card ", card->wobbloid.name_key, " initialized");
        // The playground becomes the owner and the list keeps bare pointers.
        playground->playground->add_child(std::move(built));
        wobbloid_cards.push_back(card);
    }
}

// ---- The intro ----

Task<> Default_game::launch_intro_sequence() {
    // Each machine plays these steps with its own pauses; the host alone starts the recess and
    // launches the pimlets.
    const std::weak_ptr<const void> alive = life();
    co_await Utils::pause(*this, INTRO_FIRST_WAIT);
    if (alive.expired()) co_return;
    co_await init_objectives();
    if (alive.expired()) co_return;
    const bool host = network().is_server();
    // The recess already runs during the rest of the intro, so launch_pimlets() later works with
    // the time left and not with the time drawn.
    if (host) {
        recess_timer->start(draw_int(MIN_RECESS_SECONDS, MAX_RECESS_SECONDS));
        step_reached.emit("recess_timer");
    }
    Fader::fade_from_black(*playground, FADE_IN_SECONDS);
    // process() turns the progress of this timer into the zoom.
    if (!debug().GLOBAL_VIEW) init_camera_timer->start();
    step_reached.emit("fade_in");
    co_await Utils::pause(*this, BEFORE_BELL);
    if (alive.expired()) co_return;
    // init_objectives() may have hidden them, in which case there is nothing to fade.
    if (Hud* hud = first_hud(); hud && hud->objectives().visible)
        Fader::fadeout(hud->objectives(), OBJECTIVES_FADE_SECONDS);
    co_await Utils::pause(*this, BEFORE_BELL);
    if (alive.expired()) co_return;
    if (playground->school) playground->school->ring_bell();
    step_reached.emit("bell");
    co_await Utils::pause(*this, BEFORE_DOOR);
    if (alive.expired()) co_return;
    // Started without waiting, so the shake and the teacher come while the door is opening.
    if (playground->school) start_task(playground->school->open_door(true));
    if (!debug().GLOBAL_VIEW) playground->shake_camera();
    if (Teacher* teacher = playground->teacher) {
        teacher->visible = true;
        teacher->start();
    }
    step_reached.emit("door");
    // Guests stop here. The host's calls to launch_pimlet() and end_intro_sequence() do the rest
    // for them.
    if (!host) co_return;
    co_await launch_pimlets();
}

Task<> Default_game::init_objectives() {
    // Pairs players and displays by index and ends with the shorter list; an empty player slot is
    // skipped.
    for (size_t i = 0; i < playground->players.size() && i < playground->huds.size(); ++i) {
        if (Pimlet* player = playground->players[i]) playground->huds[i]->init_objectives(player->objectives);
    }
    // Split screen leaves out the objectives and, by returning early, their five seconds too.
    if (nb_local_players > 1 || debug().SKIP_OBJECTIVES) {
        for (Hud* hud : playground->huds)
            hud->objectives().visible = false;
        co_return;
    }
    co_await Utils::pause(*this, OBJECTIVES_SECONDS);
}

// Launches in a random order drawn on the host. Guests get one call per pimlet as it goes, so they
// follow the same order without drawing it.
Task<> Default_game::launch_pimlets() {
    const std::weak_ptr<const void> alive = life();
    for (Pimlet* pimlet : PRNG::shuffle(pimlets())) {
        // The id is what other machines can look up, and it is what launch_pimlet() expects here
        // as well.
        const int pimlet_id = pimlet->id;
        launch_pimlet(pimlet_id);
        client().call_function(id, "launch_pimlet", pimlet_id);
        co_await Utils::pause(*this, draw_real(MIN_LAUNCH_PAUSE, MAX_LAUNCH_PAUSE));
        if (alive.expired()) co_return;
    }
    co_await Utils::pause(*this, BEFORE_END_OF_INTRO);
    if (alive.expired()) co_return;
    end_intro_sequence();
    client().call_function(id, "end_intro_sequence");
    // Dividing by one more than the number of cards leaves an interval free after the last: with
    // 180 s left and 8 cards, one drops every 20 s from 20 to 160. It also avoids a division by
    // zero when there are no cards.
    wobbloid_interval = static_cast<int>(std::round(recess_timer->time_left() / (nb_cards() + 1)));
    debug().print("Droping one Wobbloid card every ", wobbloid_interval, "s");
    if (nb_cards() > 0) wobbloid_timer->start(wobbloid_interval);
}

// Called directly on the host and by name on guests, hence the Variant. An id that leads to no
// pimlet is ignored.
void Default_game::launch_pimlet(const Variant& pimlet_id) {
    Pimlet* pimlet = pimlet_by_id(pimlet_id);
    if (!pimlet) return;
    pimlet->visible = true;
    // Where the pimlet is remote-controlled it gets a marker to head for; other controls are left
    // alone.
    if (auto* remote = dynamic_cast<Pimlet_control_remote*>(pimlet->control_ptr))
        remote->set_marker_target(Target_type::RANDOM, LAUNCH_MARKER);
    start_task(out_of_school_after(*pimlet));
}

// Needs two life tokens, because the pimlet is held by reference and may go while the game stays.
Task<> Default_game::out_of_school_after(Pimlet& pimlet) {
    const std::weak_ptr<const void> alive = life();
    const std::weak_ptr<const void> pimlet_alive = pimlet.life();
    co_await Utils::pause(*this, OUT_OF_SCHOOL_SECONDS);
    if (alive.expired() || pimlet_alive.expired()) co_return;
    _on_pimlet_out_of_school(pimlet);
}

// Settles who drives the pimlet, and the answer differs by machine. A player's pimlet gets player
// control on its own machine and remote control on the host, while other guests leave it as it is.
// Pimlets without a peer are bots, run by the host's bot control and merely flagged on guests.
void Default_game::_on_pimlet_out_of_school(Pimlet& pimlet) {
    set_ground_collision(pimlet, true);
    if (pimlet.canvas_layer) pimlet.canvas_layer->visible = true;
    set_pimlet_layer(pimlet, true);
    const bool host = network().is_server();
    if (const int local = local_index(pimlet); local >= 0) {
        pimlet.control().set_walking_direction({});
        // A single local player gets 0. In split screen the numbers start at 1, so the second
        // player, with local index 1, gets 2.
        const int index = nb_local_players > 1 ? local + 1 : 0;
        if (debug().PLAYERS_ARE_BOTS) {
            // The flag makes ring_bell() send this pimlet to the line-up, and
            // launch_endgame_sequence() skip it.
            pimlet.is_bot_player = true;
            static_cast<Pimlet_control_bot&>(pimlet.update_control(make_control(Control_kind::BOT, index)))
                .start();
        } else {
            pimlet.update_control(make_control(Control_kind::PLAYER, index));
        }
        input_info().input_mode_changed.emit();
        if (Hud* hud = hud_of(pimlet)) hud->fadein();
        input_info().set_mouse_mode(Input_info::Mouse_mode::AUTO);
        if (Hand_object* toy = pimlet.held_object()) {
            if (Hud* hud = hud_of(pimlet)) hud->push_notification(Notification::HAS_HAND_OBJECT, *toy);
        }
        return;
    }
    // Another machine's player. A guest has nothing to change here, but must still return so that
    // the pimlet is not taken for a bot.
    if (pimlet.peer_id > 0) {
        if (host) pimlet.update_control(make_control(Control_kind::REMOTE));
        return;
    }
    if (debug().NO_BOTS) {
        pimlet.update_control(make_control(Control_kind::INERT));
        // Parked far away and not removed, so it still counts in pimlets().
        pimlet.set_global_position({10000, 10000});
        return;
    }
    if (Pimlet_control_bot* bot = bot_control(pimlet)) {
        bot->start();
    } else if (auto* remote = dynamic_cast<Pimlet_control_remote*>(pimlet.control_ptr)) {
        remote->is_remote_bot = true;
    }
}

// The parameter is unused and there to fit the call table; the host calls it without one.
void Default_game::end_intro_sequence(const Variant&) {
    if (playground->school) playground->school->close_door();
    fun_update_timer->start();
    game_on = true;
    step_reached.emit("play");
}

// Brings about the state the intro ends in, with no pauses and without calling guests: each
// machine gets here by its own setting.
void Default_game::skip_intro_sequence() {
    // Takes the place of the fade from black, as zoom_in(1) does for the whole camera move.
    playground->modulate = {1, 1, 1, 1};
    playground->zoom_in(1);
    // Written for any node type, since the teacher is placed in the same way as the pimlets.
    auto place = [](auto& node) {
        const double angle = PRNG::random_angle(true);
        node.set_global_position(SKIP_INTRO_PLACE +
                                 Vector2{std::cos(angle), std::sin(angle)} * SKIP_INTRO_SPREAD);
    };
    for (Pimlet* pimlet : pimlets()) {
        pimlet->visible = true;
        place(*pimlet);
        _on_pimlet_out_of_school(*pimlet);
    }
    if (Teacher* teacher = playground->teacher) {
        place(*teacher);
        teacher->visible = true;
        teacher->start();
    }
    fun_update_timer->start();
    game_on = true;
    // The shorter recess runs from MIN_RECESS_SECONDS - 5 to 235 s, drawn on the host as in the
    // full intro.
    if (network().is_server())
        recess_timer->start(draw_int(MIN_RECESS_SECONDS, SKIP_INTRO_MAX_SECONDS) - SKIP_INTRO_LESS);
}

// ---- Play ----

void Default_game::_on_fun_update_timer_timeout() {
    // Ranks the pimlets from least to most fun and derives mood and meter from the rank, not from
    // the fun itself. The stable sort keeps pimlets with equal fun in the order of pimlets().
    std::vector<Pimlet*> sorted = pimlets();
    std::stable_sort(sorted.begin(), sorted.end(), [](const Pimlet* a, const Pimlet* b) {
        return Pimlet_status::compare_fun(*a->status, *b->status);
    });
    const size_t n = sorted.size();
    for (size_t k = 0; k < n; ++k) {
        // Rank scaled to 0..1. Five pimlets stand at 0, 0.25, 0.5, 0.75 and 1, which gives
        // SADDEST, SAD, NEUTRAL, HAPPY and HAPPIEST. The test on n avoids dividing by zero.
        const double standing = n > 1 ? static_cast<double>(k) / static_cast<double>(n - 1) : 1;
        Pimlet_config::Mood mood = Pimlet_config::HAPPY;
        if (k == 0) {
            mood = Pimlet_config::SADDEST;
        } else if (k == n - 1) {
            mood = Pimlet_config::HAPPIEST;
        } else if (standing < 1.0 / 3) {
            mood = Pimlet_config::SAD;
        } else if (standing < 2.0 / 3) {
            mood = Pimlet_config::NEUTRAL;
        }
        if (sorted[k]->body) sorted[k]->body->update_mood(mood);
    }
    // The timer is one-shot, so this line is what keeps the updates coming.
    fun_update_timer->start(FUN_UPDATE_SECONDS);
    for (size_t k = 0; k < n; ++k) {
        // hud_of() is null except for local players, so other pimlets are skipped.
        if (Hud* hud = hud_of(*sorted[k]))
            hud->update_fun_meter(n > 1 ? static_cast<double>(k) / static_cast<double>(n - 1) : 1);
    }
}

void Default_game::_on_wobbloid_timer_timeout() {
    // The second test also protects the index into `wobbloid_cards` further down.
    if (!network().is_server() || next_wobbloid_idx >= nb_cards()) return;
    std::vector<Pimlet*> moving, idle;
    for (Pimlet* pimlet : pimlets()) {
        // Only bots that are not riding can drop a card. Walking ones are preferred, and the idle
        // ones count when nobody walks.
        if (!bot_control(*pimlet) || pimlet->ridden_object()) continue;
        (pimlet->is_walking() ? moving : idle).push_back(pimlet);
    }
    Vector2 at;
    if (Pimlet* bot = PRNG::random_element(moving.empty() ? idle : moving)) {
        // The card appears where the chosen bot is. With no such bot a random marker of the ground
        // serves, and with neither `at` keeps its default value.
        at = bot->global_position();
    } else if (Node2D* marker = playground->ground ? playground->ground->random_marker() : nullptr) {
        at = marker->global_position();
    }
    Wobbloid_card_on_floor& card = *wobbloid_cards[static_cast<size_t>(next_wobbloid_idx)];
    card.activate_at(at);
    debug().print("Wobbloid card ", card.wobbloid.name_key, " activated");
    // Counted before the test below, so the timer is not started again after the last card.
    ++next_wobbloid_idx;
    step_reached.emit("card");
    if (next_wobbloid_idx < nb_cards()) {
        debug().print("Next wobbloid card is ", next_wobbloid_idx, "/", nb_cards());
        wobbloid_timer->start(wobbloid_interval);
    }
}

// ---- Cards ----

void Default_game::request_card(Pimlet& pimlet, int idx) {
    // Passes the id and not the pimlet, because the request waits for an answer and the pimlet
    // could be gone by then.
    start_task(ask_for_card(pimlet.id, idx));
}

Task<> Default_game::ask_for_card(int pimlet_id, int idx) {
    // Settles who gets a card that several machines may reach for. The request is registered under
    // [CARD_ACCESS, idx], and the pick event is pushed only once it is granted; a refusal ends
    // here without a trace.
    const std::weak_ptr<const void> alive = life();
    const Array access_id{CARD_ACCESS, idx};
    Resync& resync = timeline().resync();
    resync.push_concurrent_access(access_id);
    const bool granted = co_await resync.concurrent_access_granted(access_id);
    if (alive.expired() || !granted) co_return;
    timeline().push_event(id, card_pick::EVENT, card_pick::argument(pimlet_id, idx), true);
}

void Default_game::pick_card(const Variant& argument) {
    // Only a pick that really took place is announced; the other outcomes of apply() stay silent.
    if (card_pick::apply(wobbloid_cards, argument) == card_pick::Outcome::PICKED) step_reached.emit("pick");
}

// ---- The end ----

void Default_game::ring_bell(const Variant&) {
    // Runs on each machine, directly on the host and by call on guests.
    if (playground->school) playground->school->ring_bell();
    music().fade_out(END_MUSIC_FADE);
    if (Hud* hud = first_hud()) hud->push_notification(Notification::END_MESSAGE);
    for (Pimlet* player : playground->players) {
        // Players driven by a bot are sent off here because this runs on their own machine; the
        // host's loop in launch_endgame_sequence() leaves them out.
        if (!player || !player->is_bot_player) continue;
        if (Pimlet_control_bot* bot = bot_control(*player)) bot->start_endgame();
    }
    step_reached.emit("end_bell");
}

Task<> Default_game::launch_endgame_sequence() {
    // `closing_` covers the time from here until end_endgame_sequence_task() sets `is_endgame`.
    // Without it, the recess timer and the development key could start the ending twice.
    if (!network().is_server() || is_endgame || closing_) co_return;
    closing_ = true;
    const std::weak_ptr<const void> alive = life();
    Teacher* teacher = playground->teacher;
    if (teacher) {
        teacher->start_endgame();
        client().call_function(teacher->id, "start_endgame");
    }
    step_reached.emit("endgame");
    co_await Utils::pause(*this, BELL_AFTER_TEACHER);
    if (alive.expired()) co_return;
    ring_bell();
    client().call_function(id, "ring_bell");
    if (playground->ground) playground->ground->endgame();
    for (Pimlet* pimlet : pimlets()) {
        // ring_bell() above has already started the host's own bot players, so starting them again
        // is avoided.
        if (Pimlet_control_bot* bot = bot_control(*pimlet); bot && !pimlet->is_bot_player)
            bot->start_endgame();
    }
    // Looks once a second whether all are in line and gives up after MAX_LINE_UP_WAITS looks;
    // whoever is missing is scored as late. The list is fetched anew each time, as it may change
    // during the wait.
    for (int i = 0; i < MAX_LINE_UP_WAITS; ++i) {
        co_await Utils::pause(*this, 1);
        if (alive.expired()) co_return;
        const std::vector<Pimlet*> all = pimlets();
        if (std::all_of(all.begin(), all.end(), [](const Pimlet* p) { return in_line(*p); })) break;
    }
    // Read again because the earlier pointer may be out of date after the waits.
    if ((teacher = playground->teacher)) {
        teacher->end_endgame();
        client().call_function(teacher->id, "end_endgame");
    }
    co_await Utils::pause(*this, 1);
    if (alive.expired()) co_return;
    end_endgame_sequence();
    client().call_function(id, "end_endgame_sequence");
}

// Passes through here twice. A call from the ground only pushes the event; when the timeline
// applies it, the method is called again and does the work, so all machines take the same step at
// that point.
void Default_game::recall_pimlet(const Variant& pimlet_id) {
    if (!timeline().is_applying_events()) {
        timeline().push_event(id, "recall_pimlet", pimlet_id);
        return;
    }
    Pimlet* pimlet = pimlet_by_id(pimlet_id);
    // A pimlet already in line is left alone, so a second recall does not restart it.
    if (!pimlet || in_line(*pimlet)) return;
    const bool host = network().is_server();
    // Not inside the physics step that found it in the end area.
    if (SceneTree* scene_tree = tree()) {
        scene_tree->call_deferred(*pimlet, [pimlet] { set_ground_collision(*pimlet, false); });
    } else {
        set_ground_collision(*pimlet, false);
    }
    pimlet->name_label().visible = false;
    // Takes the pimlet out of collisions with the others on its way to the line.
    set_pimlet_layer(*pimlet, false);
    if (local_index(*pimlet) >= 0) {
        if (Hud* hud = hud_of(*pimlet)) hud->fadeout();
        if (host && debug().PLAYERS_ARE_BOTS) pimlet->is_bot_player = false;
    }
    // A rewind applies the event again, and the line should not be printed twice.
    if (!timeline().is_rewinding()) debug().print("Recall ", pimlet->pimlet_name);
    pimlet->change_state("Walk");
    // The host's bot takes over the walk, even for a guest's player, and guests follow by remote
    // control. A control of the right kind is kept, so applying the event again does not replace
    // it.
    if (host) {
        if (!bot_control(*pimlet)) pimlet->update_control(make_control(Control_kind::BOT));
        pimlet->control().end_endgame();
    } else if (!dynamic_cast<Pimlet_control_remote*>(pimlet->control_ptr)) {
        pimlet->update_control(make_control(Control_kind::REMOTE));
    }
    // The toy in hand at the moment of recall is the one that counts for this objective.
    if (Hand_object* toy = pimlet->held_object())
        pimlet->objectives->mark_as_done(Objectives::Type::END_WITH, toy->object_id());
}

// Leaves the cameras of recalled players behind in the world, so they do not follow the pimlets
// any further. Players still in control keep theirs.
void Default_game::detach_camera() {
    if (debug().GLOBAL_VIEW) return;
    for (Pimlet* player : playground->players) {
        if (!player || player->is_player() || !player->camera) continue;
        Camera* camera = player->camera;
        const Vector2 at = player->global_position();
        // Both links are cut, as camera and pimlet point at each other.
        player->camera = nullptr;
        camera->pimlet = nullptr;
        if (Node* holder = camera->parent()) {
            // Holds the camera between the two parents; dropping this value would destroy it.
            std::unique_ptr<Node> moved = holder->remove_child(*camera);
            Node2D& world = *playground->playground;
            world.add_child(std::move(moved));
            // Turns the world position into one relative to the new parent, so the view stays put:
            // a player at (300, 200) in a world at (100, 50) gives (200, 150).
            camera->position = at - world.global_position();
        }
    }
    // The timer that drove the zoom in now drives the zoom out, since process() chooses by
    // `is_endgame`.
    init_camera_timer->start(END_ZOOM_SECONDS);
}

void Default_game::notify_late() {
    for (Pimlet* player : playground->players) {
        // A recall replaces player control, so whoever still has it when the doors close did not
        // make it.
        if (!player || !player->is_player()) continue;
        if (Hud* hud = hud_of(*player)) {
            hud->fadeout();
            hud->push_notification(Notification::YOU_ARE_LATE);
        }
    }
}

void Default_game::end_endgame_sequence(const Variant&) {
    // Ignores a repeated call, as the task sets `is_endgame`.
    if (is_endgame) return;
    start_task(end_endgame_sequence_task());
}

Task<> Default_game::end_endgame_sequence_task() {
    const std::weak_ptr<const void> alive = life();
    // Set before detach_camera() starts the camera timer; otherwise process() could take it for
    // the zoom in.
    is_endgame = true;
    detach_camera();
    step_reached.emit("closing");
    co_await Utils::pause(*this, CLOSING_DOOR_WAIT);
    if (alive.expired()) co_return;
    if (playground->school) start_task(playground->school->open_door(false));
    if (Teacher* teacher = playground->teacher) teacher->enter_school();
    notify_late();
    // The host judges every pimlet, late ones included. A guest looks at its first player alone,
    // and remote control there means the pimlet was recalled in time.
    if (network().is_server()) {
        score_line_up();
    } else if (Pimlet* own = playground->players.empty() ? nullptr : playground->players[0];
               own && !dynamic_cast<Pimlet_control_remote*>(own->control_ptr)) {
        cry_late(*own);
    }
    co_await Utils::pause(*this, BEFORE_FADE_OUT);
    if (alive.expired()) co_return;
    Fader::fade_to_black(*playground, FADE_OUT_SECONDS);
    for (Hud* hud : playground->huds)
        hud->fadeout();
    // Covers the fade itself as well: 3 + 1.5 = 4.5 s until the door closes.
    co_await Utils::pause(*this, FADE_OUT_SECONDS + AFTER_FADE_OUT);
    if (alive.expired()) co_return;
    if (playground->school) playground->school->close_door();
    music().fade_ambient_out(AMBIENT_FADE_SECONDS);
    // Titles are given once, on the host, and sent with the ranking they were based on, so guests
    // need not work out either.
    if (network().is_server()) {
        const std::vector<Pimlet*> ranked = ranking();
        titles = Titles::assign_titles(ranked, playground->nb_object_types);
        // Emptied only after ranking() has been used. From then on ranking() returns this fixed
        // order instead of sorting by fun.
        ranked_ids.clear();
        Array ids;
        for (const Pimlet* pimlet : ranked) {
            ranked_ids.push_back(pimlet->id);
            ids.push_back(pimlet->id);
        }
        titles_received = true;
        client().call_function(id, "set_titles", Array{ids, Titles::to_pairs(titles)});
    }
    step_reached.emit("titles");
    co_await Utils::pause(*this, BEFORE_SCOREBOARD);
    if (alive.expired()) co_return;
    timeline().stop();
    // Guests' pauses are their own, so one may get here before the host's titles arrive.
    co_await wait_for_titles();
    if (alive.expired()) co_return;
    switch_to_scoreboard();
}

// Hands out the last fun points and objectives; host only, as it depends on in_line().
void Default_game::score_line_up() {
    const int n = playground->ground ? playground->ground->end_marker_idx : 0;
    for (Pimlet* pimlet : pimlets()) {
        if (!in_line(*pimlet)) {
            cry_late(*pimlet);
            pimlet->push_fun(LATE_FUN);
            continue;
        }
        Pimlet_control_bot& bot = *bot_control(*pimlet);
        const Node* target = bot.target();
        // check() reports the problem and returns the condition, so a pimlet without a proper
        // target is passed over and gets no reward for its place.
        if (!debug().check(target != nullptr, pimlet->full_id(), " has no target")) continue;
        if (!debug().check(target->name().find("Marker") != std::string::npos, pimlet->full_id(),
                           " has no marker target: ", target->name()))
            continue;
        const int place = place_of(target->name());
        if (place == 1 || place == 2) {
            pimlet->push_fun(FIRST_PLACES_FUN);
            pimlet->objectives->mark_as_done(Objectives::Type::FIRST);
        } else if (place == 15) {
            pimlet->push_fun(PLACE_15_FUN);
        }
        // Places go in pairs, 1 with 2, 3 with 4, and `n` is one past the last one taken. With n =
        // 8, place 7 has no partner and is last alone; with n = 9, places 7 and 8 are last
        // together.
        const bool last = n % 2 == 0 ? place == n - 1 : (place == n - 1 || place == n - 2);
        if (last) pimlet->objectives->mark_as_done(Objectives::Type::LAST);
        bot.enter_school();
    }
    // Comes after the loop, so that the places are marked before the objectives are closed.
    Objectives::finalize(pimlets());
}

void Default_game::cry_late(Pimlet& pimlet) {
    // Replaces the control first, so the former player or bot no longer drives the crying pimlet.
    pimlet.update_control(make_control(Control_kind::INERT));
    pimlet.change_state("Cry", Pimlet_state_cry::LATE);
}

// Expects [ids in ranking order, title pairs], as the closing task sends it. Anything of another
// shape is dropped and leaves `titles_received` unset, so the wait goes on. The host keeps its own
// titles.
void Default_game::set_titles(const Variant& received) {
    if (network().is_server() || !received.is_array() || received.as_array().size() != 2) return;
    const Array& parts = received.as_array();
    if (!parts[0].is_array()) return;
    ranked_ids.clear();
    for (const Variant& pimlet_id : parts[0].as_array()) {
        if (pimlet_id.is_int()) ranked_ids.push_back(static_cast<int>(pimlet_id.as_int()));
    }
    // Needs `ranked_ids` filled first, because ranking() then gives the host's order.
    titles = Titles::from_pairs(parts[1], ranking());
    titles_received = true;
}

// Tests the flag again after each signal, since the function called may have been a different one.
// Titles that came early, or a run on the host, skip the loop.
Task<> Default_game::wait_for_titles() {
    const std::weak_ptr<const void> alive = life();
    while (!titles_received && !network().is_server()) {
        co_await client().function_called;
        if (alive.expired()) co_return;
    }
}

void Default_game::switch_to_scoreboard() {
    const std::vector<Pimlet*> ranked = ranking();
    // Lines the titles up with the ranking by index. A pimlet without an award keeps NONE, and of
    // two awards for one pimlet the later one stands.
    std::vector<Titles::Type> ranked_titles(ranked.size(), Titles::NONE);
    for (const Titles::Award& award : titles) {
        for (size_t i = 0; i < ranked.size(); ++i) {
            if (ranked[i]->id == award.pimlet_id) ranked_titles[i] = award.title;
        }
    }
    // Kept alive for the end screen, which frees them.
    std::vector<std::unique_ptr<Node>> kept;
    // Taken out of the tree before the switch, because they would otherwise go down with the
    // game's scene.
    for (Pimlet* pimlet : ranked) {
        if (Node* holder = pimlet->parent()) kept.push_back(holder->remove_child(*pimlet));
    }
    if (network().is_offline()) disconnect_focus_pause();
    ::titles().save.add_mode_played(game_name());
    // Read while the game still stands: switch_scene() replaces it, so the lines after that call
    // use locals only.
    const int nb_types = playground->nb_object_types;
    auto* next = dynamic_cast<Scoreboard*>(load().switch_scene(*this, scoreboard));
    // `kept` goes out of scope here and frees the pimlets.
    if (!next) return;
    next->init(std::move(kept), std::move(ranked_titles), nb_types);
}

// ---- Helpers ----

std::vector<Pimlet*> Default_game::pimlets() const {
    return playground ? playground->pimlets() : std::vector<Pimlet*>{};
}

// Best first. Before the titles are given the order comes from fun, and afterwards from
// `ranked_ids`.
std::vector<Pimlet*> Default_game::ranking() const {
    std::vector<Pimlet*> out = pimlets();
    if (!ranked_ids.empty()) {
        // The order the titles were given in, the host's own included: equal fun could sort apart on
        // two machines, and fun that still moves before the end screen would reorder only some of them.
        std::vector<Pimlet*> ordered;
        for (const int ranked_id : ranked_ids) {
            // Ids of absent pimlets and repeated ids are skipped, and pimlets without an id in the
            // list follow at the end: pimlets 4, 7, 9 with ids 9, 4, 9, 12 come out as 9, 4, 7.
            const auto found =
                std::find_if(out.begin(), out.end(), [&](Pimlet* p) { return p->id == ranked_id; });
            if (found != out.end() && std::find(ordered.begin(), ordered.end(), *found) == ordered.end())
                ordered.push_back(*found);
        }
        for (Pimlet* pimlet : out) {
            if (std::find(ordered.begin(), ordered.end(), pimlet) == ordered.end()) ordered.push_back(pimlet);
        }
        return ordered;
    }
    // The arguments are swapped compared with the mood update, which turns the order round to most
    // fun first.
    std::stable_sort(out.begin(), out.end(), [](const Pimlet* a, const Pimlet* b) {
        return Pimlet_status::compare_fun(*b->status, *a->status);
    });
    return out;
}

// Null for a value that is not a number, for an unknown id and for an object that is not a pimlet,
// so callers can pass on what they received and test the result.
Pimlet* Default_game::pimlet_by_id(const Variant& pimlet_id) const {
    if (!pimlet_id.is_number()) return nullptr;
    return dynamic_cast<Pimlet*>(network().object(static_cast<int>(pimlet_id.as_int())));
}

// Compares addresses, so an empty slot among the players does not match. The result, -1 for
// others, also serves as the index of the player's display.
int Default_game::local_index(const Pimlet& pimlet) const {
    const std::vector<Pimlet*>& players = playground->players;
    const auto found = std::find(players.begin(), players.end(), &pimlet);
    return found == players.end() ? -1 : static_cast<int>(found - players.begin());
}

Hud* Default_game::hud_of(const Pimlet& pimlet) const {
    const int index = local_index(pimlet);
    if (index < 0 || static_cast<size_t>(index) >= playground->huds.size()) return nullptr;
    return playground->huds[static_cast<size_t>(index)];
}

// ---- Timeline and calls ----

Array Default_game::save_snapshot() {
    // Stored as [end marker, [one snapshot per card]], with cards in list order, because
    // restore_snapshot() matches them by index alone.
    Array cards;
    for (const Wobbloid_card_on_floor* card : wobbloid_cards)
        cards.push_back(card->snapshot());
    return Array{playground && playground->ground ? playground->ground->end_marker_idx : 0, cards};
}

void Default_game::restore_snapshot(const Array& snapshot) {
    // A snapshot that is too short, or a game without its ground, changes nothing.
    if (snapshot.size() < SIZE || !playground || !playground->ground) return;
    playground->ground->end_marker_idx = static_cast<int>(snapshot[END_MARKER].as_int());
    if (!snapshot[WOBBLOID].is_array()) return;
    const Array& cards = snapshot[WOBBLOID].as_array();
    // Stops at the shorter list, so a snapshot with more cards than were made here does no harm.
    for (size_t i = 0; i < cards.size() && i < wobbloid_cards.size(); ++i)
        wobbloid_cards[i]->restore_snapshot(cards[i]);
}

// The names must equal those given to push_event(). The table is built on first use and shared by
// all games, as it holds methods and no object.
const Event_table& Default_game::event_methods() const {
    static const Event_table table = {
        event_method("recall_pimlet", &Default_game::recall_pimlet),
        event_method(card_pick::EVENT, &Default_game::pick_card),
    };
    return table;
}

// What the host may call by name on guests; a new call_function() on this game's id needs its
// entry here.
const Call_table& Default_game::callable() const {
    static const Call_table table = {
        callable_method("launch_pimlet", &Default_game::launch_pimlet),
        callable_method("end_intro_sequence", &Default_game::end_intro_sequence),
        callable_method("ring_bell", &Default_game::ring_bell),
        callable_method("end_endgame_sequence", &Default_game::end_endgame_sequence),
        callable_method("set_titles", &Default_game::set_titles),
    };
    return table;
}

void Default_game::process(double delta) {
    Game::process(delta);
    // A development shortcut to the end of the recess.
    if (!config().release && App::current().input().is_action_just_pressed(input_actions::DEBUG_TEST))
        start_task(launch_endgame_sequence());
    // While the camera timer stands still there is nothing to zoom, and the frame's work ends
    // here.
    if (!playground || init_camera_timer->is_stopped()) return;
    // Runs from 0 to 1 as the time goes by: with a wait of 3 s and 0.75 s left it is 0.75.
    const double ratio = 1 - init_camera_timer->time_left() / init_camera_timer->wait_time;
    if (is_endgame) {
        playground->zoom_out(ratio);
    } else {
        playground->zoom_in(ratio);
    }
    if (debug().SHOW_SLAPPED_PIMLET) show_slapped_pimlets();
}

void Default_game::show_slapped_pimlets() {
    const Pimlet* first = playground->players.empty() ? nullptr : playground->players[0];
    // Without a first player, or one with a status, there is no list to show.
    if (!first || !first->status) return;
    for (const Variant& victim : first->status->pimlets_slapped) {
        if (Pimlet* pimlet = pimlet_by_id(victim)) pimlet->modulate = SLAPPED_TINT;
    }
}

void register_default_game_scene(Scene_registry& scenes) {
    // Needs no files loaded beforehand, so the factory ignores them and builds the game in code;
    // open() gets it by the same SCENE name.
    scenes.add(Default_game::SCENE, {}, [](const Loaded_files&) { return std::make_unique<Default_game>(); });
}
