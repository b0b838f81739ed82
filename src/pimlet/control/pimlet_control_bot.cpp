/*
 * Chooses targets for a computer player and turns each decision into the input calls a human's
 * control makes. Each tick enters physics_process, which deals with riding itself and otherwise,
 * on the tick before an active frame, runs decide to steer and to act on what is in reach. New
 * targets come from pick_target, reached from decide, the timer, a finished slap and the start or
 * end of a chase. All of these share target_type, the target, the chaser and the timer, so kind
 * and target have to change together. Once the kind is ENDGAME picking is refused, and the
 * end-of-recess methods set the targets.
 */
#include "pimlet/control/pimlet_control_bot.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "engine/physics/collision_object2d.h"
#include "engine/scene/node2d.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/timer.h"
#include "ground_objects/ground_object.h"
#include "hand_objects/ball.h"
#include "hand_objects/hand_object.h"
#include "level/ground.h"
#include "network/network.h"
#include "network/timeline.h"
#include "pimlet/pimlet.h"
#include "pimlet/pimlet_status.h"
#include "utils/debug.h"
#include "utils/unstucker.h"
#include "utils/utils.h"

namespace {

// NOTHING, RANDOM, PIMLET, HAND_OBJECT, GROUND_OBJECT; the other kinds are never drawn.
constexpr std::array<Target_type, 5> DRAWN_KINDS = {Target_type::NOTHING, Target_type::RANDOM,
                                                    Target_type::PIMLET, Target_type::HAND_OBJECT,
                                                    Target_type::GROUND_OBJECT};

// The slots follow DRAWN_KINDS, so w[3] weighs HAND_OBJECT and w[4] GROUND_OBJECT; reordering one
// means reordering the other. Slots a type does not mention keep the neutral weight.
std::array<int, 5> kind_weights(Bot_type type) {
    std::array<int, 5> w = {PRNG::VERY_RARE, PRNG::RARE, PRNG::COMMON, PRNG::VERY_COMMON, PRNG::VERY_COMMON};
    switch (type) {
        case Bot_type::NEUTRAL: break;
        case Bot_type::GROUND: w[4] = PRNG::DOMINANT; break;
        case Bot_type::HAND: w[3] = PRNG::DOMINANT; break;
        case Bot_type::VIOLENT:
            w[2] = PRNG::VERY_COMMON;
            w[4] = PRNG::RARE;
            break;
        case Bot_type::PSYCHO:
            w[2] = PRNG::DOMINANT;
            w[4] = PRNG::VERY_RARE;
            break;
    }
    return w;
}

double draw_between(double min, double max) {
    return PRNG::generator(false).randf_range(min, max);
}

// A null node passes the cast as null and gives -1, which is how "no chaser" gets into a snapshot.
int object_id_of(const Node* node) {
    const auto* synced = dynamic_cast<const Synced_object*>(node);
    return synced ? synced->id : -1;
}

// Null for a null node, for anything but a pimlet, and for a pimlet driven by another sort of
// control, so callers may hand over a target unchecked.
Pimlet_control_bot* bot_of(const Node* node) {
    const auto* other = dynamic_cast<const Pimlet*>(node);
    return other && other->control_ptr ? dynamic_cast<Pimlet_control_bot*>(other->control_ptr) : nullptr;
}

// Re-simulations replay what the first run recorded: a bot decides in live play only.
bool replaying() {
    const Timeline& line = timeline();
    return line.is_rewinding() || line.is_restoring();
}

// Lowest score first, the first one on a tie; each term spreads its values over [0, 1].
template <class F, class G>
Node2D* lowest_score(const std::vector<Node2D*>& candidates, F&& first, G&& second) {
    // Squaring the two terms favours a compromise. With firsts 0, 1, 2 and seconds 900, 500, 100,
    // the scaled pairs are (0, 1), (0.5, 0.5), (1, 0) and the scores 1, 0.5, 1, so the middle one
    // wins; plain sums would all be 1.
    double min1 = std::numeric_limits<double>::infinity(), max1 = -min1, min2 = min1, max2 = -min1;
    for (Node2D* candidate : candidates) {
        min1 = std::min(min1, first(*candidate));
        max1 = std::max(max1, first(*candidate));
        min2 = std::min(min2, second(*candidate));
        max2 = std::max(max2, second(*candidate));
    }
    // When all candidates share a value the span is zero and the division would be 0/0. Widening
    // it by 1 makes that term 0 for each of them, which leaves the choice to the other term.
    if (min1 == max1) max1 = min1 + 1;
    if (min2 == max2) max2 = min2 + 1;
    Node2D* best = nullptr;
    double best_score = 0;
    for (Node2D* candidate : candidates) {
        const double a = (first(*candidate) - min1) / (max1 - min1);
        const double b = (second(*candidate) - min2) / (max2 - min2);
        const double score = a * a + b * b;
        if (!best || score < best_score) {
            best = candidate;
            best_score = score;
        }
    }
    // Null when there are no candidates; pick_target calls the choosers with a non-empty list
    // only.
    return best;
}

std::string names_of(const std::vector<Node2D*>& nodes) {
    std::string text = "[";
    for (const Node2D* node : nodes)
        text += (text.size() > 1 ? ", " : "") + node->name();
    return text + "]";
}

}  // namespace

Pimlet_control_bot::Pimlet_control_bot(int player_index) {
    use_player_prefix(player_index);
}

Pimlet_control_bot::~Pimlet_control_bot() = default;

std::string Pimlet_control_bot::id() const {
    return actor_ && actor_->is_bot_player ? "bot_player" : "bot";
}

// actor_ stays null if the owner is not a Pimlet, which is why the methods below test it before
// use.
void Pimlet_control_bot::init(Pimlet_owner& owner) {
    Pimlet_control_remote::init(owner);
    actor_ = dynamic_cast<Pimlet*>(&owner);
    target_change_timer = &Utils::add_timer(*this, 1, false, [this] { on_target_change_timeout(); });
    const std::vector<PRNG::Proba> types(BOT_TYPE_PROBA.begin(), BOT_TYPE_PROBA.end());
    // The drawn index is cast straight to the enum, so BOT_TYPE_PROBA must stay in the order of
    // Bot_type: index 3 is VIOLENT, index 4 PSYCHO.
    set_bot_type(static_cast<Bot_type>(PRNG::random_index(types, [](const PRNG::Proba& p) { return p; })));
    level_ = PRNG::generator(false).randf();
}

// Weights become repetition: a kind of weight 3 is entered three times, so picking one entry at
// random already respects the weights. Both lists are emptied first because the type may be set
// again after init.
void Pimlet_control_bot::set_bot_type(Bot_type type) {
    bot_type = type;
    target_chances.clear();
    target_chances_object.clear();
    const std::array<int, 5> weights = kind_weights(type);
    for (size_t k = 0; k < DRAWN_KINDS.size(); ++k) {
        for (int n = 0; n < weights[k]; ++n) {
            target_chances.push_back(DRAWN_KINDS[k]);
            if (k < 2) target_chances_object.push_back(DRAWN_KINDS[k]);
        }
    }
}

Ground* Pimlet_control_bot::ground() const {
    Node* playground = pimlet ? pimlet->playground() : nullptr;
    return playground ? playground->get_node_as<Ground>("Ground") : nullptr;
}

Node* Pimlet_control_bot::object_list() const {
    Node* playground = pimlet ? pimlet->playground() : nullptr;
    return playground ? playground->get_node("Objects") : nullptr;
}

// Siblings of the bot's own pimlet. The bot itself is left out, so it neither targets itself nor
// adds to the crowd counted at its own target.
std::vector<Pimlet*> Pimlet_control_bot::other_pimlets() const {
    std::vector<Pimlet*> others;
    if (!actor_ || !actor_->parent()) return others;
    for (const auto& child : actor_->parent()->children())
        if (auto* other = dynamic_cast<Pimlet*>(child.get()); other && other != actor_)
            others.push_back(other);
    return others;
}

int Pimlet_control_bot::get_target_count(const Node& node) const {
    int count = 0;
    for (Pimlet* other : other_pimlets())
        if (Pimlet_control_bot* bot = bot_of(other); bot && bot->target() == &node) ++count;
    return count;
}

bool Pimlet_control_bot::is_riding() const {
    return actor_ && actor_->ridden_object();
}

// Press, then release: in the other order the action would stay held.
void Pimlet_control_bot::tap_action1() {
    start_action1();
    stop_action1();
}

void Pimlet_control_bot::tap_action2() {
    start_action2();
    stop_action2();
}

void Pimlet_control_bot::restart_timer(double min, double max) {
    if (target_change_timer) target_change_timer->start(draw_between(min, max));
}

// Only a Ball whose object id is exactly "Ball" is followed by its body; other kinds of ball use
// the ordinary position.
Vector2 Pimlet_control_bot::target_position(const Node& goal) const {
    if (const auto* ball = dynamic_cast<const Ball*>(&goal); ball && ball->object_id() == "Ball")
        return ball->body().global_position();
    return Pimlet_control_remote::target_position(goal);
}

// ---- Launch ----

void Pimlet_control_bot::start() {
    // A kind already set to RANDOM or GROUND_OBJECT is kept. Otherwise draws repeat until one of
    // the two comes up, so the first walk never aims at a toy or a pimlet.
    int draws = 0;
    while (target_type != Target_type::RANDOM && target_type != Target_type::GROUND_OBJECT) {
        // Chances holding neither, which no type has, would never end: a marker then.
        target_type = ++draws < 100000 ? PRNG::random_element(target_chances) : Target_type::RANDOM;
    }
    if (target_type == Target_type::RANDOM) {
        Ground* floor = ground();
        set_target(floor ? floor->random_marker() : nullptr);
        restart_timer(3, 10);
    } else {
        // Set without looking at the equipment. If the one drawn is taken, or gets taken on the
        // way, decide then picks another target instead of staying to slap its rider.
        target_is_available = true;
        restart_timer(3, 7);
        std::vector<Node*> equipment;
        if (Node* objects = object_list())
            for (const auto& child : objects->children())
                if (dynamic_cast<Ground_object*>(child.get())) equipment.push_back(child.get());
        set_target(PRNG::random_element(equipment));
    }
    set_directions(target_direction());
}

// ---- Every tick ----

void Pimlet_control_bot::physics_process(double delta) {
    // Names the base's step directly, so a step defined by the remote control in between would not
    // run for a bot.
    Pimlet_control::physics_step(delta);
    if (!actor_ || replaying()) return;
    if (Ground_object* ridden = actor_->ridden_object()) {
        // True on the first tick of a ride only. Later ticks leave the timer alone, so the 5 to 20
        // s run out and on_target_change_timeout gets the bot off.
        if (target_type != Target_type::ON_OBJECT) {
            restart_timer(5, 20);
            target_type = Target_type::ON_OBJECT;
            set_target(ridden);
        }
        // Runs on each live tick of a ride, not just before active frames. The return below keeps
        // decide from ever seeing a rider.
        if (auto* riding = dynamic_cast<Equipment_state*>(actor_->current_state())) riding->bot_process();
        return;
    }
    // Decided on the tick before an active frame, the events land in its timestamp.
    if (!timeline().next_active_frame()) return;
    decide();
}

void Pimlet_control_bot::decide() {
    // Just off the equipment: anything else.
    if (target_type == Target_type::ON_OBJECT) pick_target(target());
    // pick_target can leave action1 pressed while a toy is held; once the toy is gone the press
    // has to be released here.
    if (!actor_->held_object() && action1) stop_action1();
    set_directions(unstucker->fix_direction(target_direction()));

    // Read only now, because the pick above may have replaced the target.
    Node* goal = target();
    // A target that is gone or never resolved is no target.
    if (!goal) return;
    switch (target_type) {
        case Target_type::NOTHING:
        case Target_type::ON_OBJECT: break;
        case Target_type::RANDOM:
            // The marker just reached is passed as the one to avoid; standing on it, the bot could
            // otherwise draw it again and go nowhere.
            if ((target_position(*goal) - actor_->global_position()).length() < MARKER_DISTANCE)
                pick_target(goal);
            break;
        case Target_type::PIMLET:
        case Target_type::PIMLET_WITH_OBJECT: {
            auto* other = dynamic_cast<Pimlet*>(goal);
            if (!other) break;
            // pick_target leaves invulnerable pimlets out as well, so the same one cannot come
            // straight back.
            if (other->is_invulnerable()) {
                pick_target();
                break;
            }
            // In reach means that the hand overlaps the target's own body area; other areas are
            // skipped. Leaving the loop at the match starts a single slap for this decision.
            for (Area2d* area : actor_->hand().get_overlapping_areas()) {
                if (area != &other->body_area()) continue;
                if (SceneTree* tree = this->tree())
                    tree->call_deferred(*this, [this] { start_task(slap_with_delay()); });
                break;
            }
            break;
        }
        case Target_type::HAND_OBJECT: {
            auto* toy = dynamic_cast<Hand_object*>(goal);
            if (!toy) break;
            // Three cases: free and in reach, take it; taken by someone, choose again; free but
            // still too far, keep walking.
            if (toy->available() && actor_->reachable_ground_object() == toy) {
                tap_action1();
            } else if (!toy->available()) {
                pick_target();
            }
            break;
        }
        case Target_type::GROUND_OBJECT: {
            auto* equipment = dynamic_cast<Ground_object*>(goal);
            if (!equipment) break;
            if (equipment->available() && actor_->reachable_ground_object() == equipment) {
                tap_action1();
            } else if (target_is_available && !equipment->available()) {
                pick_target();
            } else {
                if (!timeline().is_rewinding()) actor_->get_collisions();
                // A full apparatus: slap a rider through its slap zone.
                for (const Variant& entry : actor_->reachable_objects_list) {
                    // An entry is an array headed by an object id; anything else is passed over.
                    // One occupied object is enough for one tap.
                    if (!entry.is_array() || entry.as_array().empty()) continue;
                    if (actor_->is_there_pimlet_on_object(static_cast<int>(entry.as_array()[0].as_int(-1)))) {
                        tap_action1();
                        break;
                    }
                }
            }
            break;
        }
        case Target_type::ENDGAME: walk_into_school(*goal); break;
    }
}

Task<> Pimlet_control_bot::slap_with_delay() {
    // The reaction time shrinks with the level: 0.3 s at level 0, 0.15 s at 0.5, none at 1.
    co_await Utils::pause(*this, SLAP_DELAY * (1 - level_));
    tap_action1();
    // Things may have changed during the pause, so they are tested again: the bell may have set
    // ENDGAME, under which pick_target refuses to run.
    if (pimlet && pimlet->playground() && target_type != Target_type::ENDGAME) pick_target();
}

void Pimlet_control_bot::on_target_change_timeout() {
    if (!actor_) return;
    if (!debug().check(target_type != Target_type::ENDGAME, actor_->full_id(),
                       " target change timeout on endgame"))
        return;
    Node* avoid = nullptr;
    // Only a real rider leaves: the kind says ON_OBJECT a moment longer after it got off.
    if (Ground_object* ridden = actor_->ridden_object()) {
        // The equipment being left is excluded from the next pick; being the closest, it would
        // otherwise score well and draw the bot back.
        avoid = ridden;
        tap_action1();
    }
    pick_target(avoid);
}

// ---- Choosing a target ----

Target_type Pimlet_control_bot::draw_kind() const {
    // With a toy in hand only NOTHING and RANDOM can come up, so a carrier does not go after a
    // second toy. The caller must have checked actor_.
    return PRNG::random_element(actor_->held_object() ? target_chances_object : target_chances);
}

void Pimlet_control_bot::pick_target(Node* avoid) {
    if (!actor_) return;
    if (!debug().check(target_type != Target_type::ENDGAME, actor_->full_id(), " pick target on endgame"))
        return;
    // Must come before the target is replaced, while target() still names the pimlet being chased.
    // It does nothing if that bot is fleeing from someone else.
    if (Pimlet_control_bot* chased = bot_of(target())) chased->make_unchased(*actor_);
    // Flight replaces the draw altogether, and the timer keeps the period it already had.
    if (chaser()) {
        pick_chased_target(avoid);
        return;
    }

    std::vector<Node2D*> free_equipment, free_toys, all_equipment;
    if (Node* objects = object_list()) {
        for (const auto& child : objects->children()) {
            // Skipped before the sorting, so the avoided object is missing from the list of all
            // equipment too.
            if (child.get() == avoid) continue;
            if (auto* equipment = dynamic_cast<Ground_object*>(child.get())) {
                all_equipment.push_back(equipment);
                if (equipment->available()) free_equipment.push_back(equipment);
            } else if (auto* toy = dynamic_cast<Hand_object*>(child.get()); toy && toy->available()) {
                free_toys.push_back(toy);
            }
        }
    }
    std::vector<Node2D*> pimlets;
    for (Pimlet* other : other_pimlets())
        if (!other->is_invulnerable() && other != avoid && !actor_->same_team(*other))
            pimlets.push_back(other);

    std::vector<Node2D*> candidates;
    // NOTHING weighs at least 1 in every table, so this ends; the bound only guards against a bad table.
    for (int draw = 0; draw < 100000 && candidates.empty(); ++draw) {
        // A kind without candidates is simply drawn again. Each draw restarts the timer, so the
        // period that counts is that of the last one.
        target_type = draw_kind();
        if (target_type == Target_type::NOTHING) {
            restart_timer(1, 4);
            break;
        }
        switch (target_type) {
            case Target_type::RANDOM:
                if (Ground* floor = ground())
                    for (Node2D* marker : floor->target_markers)
                        if (marker != avoid) candidates.push_back(marker);
                restart_timer(3, 10);
                break;
            case Target_type::PIMLET:
                candidates = pimlets;
                restart_timer(5, 15);
                break;
            case Target_type::HAND_OBJECT:
                candidates = free_toys;
                // With no free toy left, the bot goes after pimlets carrying one. If nobody
                // carries any, the list stays empty and another kind is drawn.
                if (candidates.empty()) {
                    target_type = Target_type::PIMLET_WITH_OBJECT;
                    for (Node2D* other : pimlets)
                        if (static_cast<Pimlet*>(other)->held_object()) candidates.push_back(other);
                }
                restart_timer(5, 15);
                break;
            case Target_type::GROUND_OBJECT:
                // Remembered for decide, which treats equipment chosen free and equipment chosen
                // full differently.
                target_is_available = !free_equipment.empty();
                candidates = target_is_available ? free_equipment : all_equipment;
                restart_timer(5, 15);
                break;
            default: break;
        }
    }
    if (candidates.empty()) target_type = Target_type::NOTHING;

    // Cleared first so that NOTHING does not keep the bot walking to its former target.
    set_target(nullptr);
    if (!candidates.empty()) {
        switch (target_type) {
            case Target_type::PIMLET:
            case Target_type::PIMLET_WITH_OBJECT: choose_pimlet(candidates); break;
            case Target_type::RANDOM: choose_marker(candidates); break;
            default: choose_object(candidates); break;
        }
    }
    if (target_type == Target_type::RANDOM) {
        const Node* marker = target();
        debug().check(marker && marker->name().starts_with("Marker"),
                      "Possible targets = ", names_of(candidates));
    }
    set_directions(target_direction());

    // The level is the chance of pressing action1, and its complement that of releasing it or
    // tapping action2. At level 0.8 an unpressed action1 is pressed 8 times in 10, a pressed one
    // released 2 times in 10, and action2 tapped 2 times in 10.
    if (actor_->held_object()) {
        if (action1) {
            if (PRNG::random_proba(1 - level_)) stop_action1();
        } else if (PRNG::random_proba(level_)) {
            start_action1();
        }
        if (PRNG::random_proba(1 - level_)) tap_action2();
    }
}

// The static casts hold because both pimlet kinds fill their candidates from the list of pimlets
// alone. A chosen bot is told of the chase and may start to flee.
void Pimlet_control_bot::choose_pimlet(const std::vector<Node2D*>& candidates) {
    const auto fun = [](const Node2D& node) { return -static_cast<const Pimlet&>(node).status->fun; };
    const auto distance = [this](const Node2D& node) { return Utils::sq_distance(*actor_, node); };
    // Most fun first: the fun enters negated, so that the lowest score still wins.
    auto* chosen = static_cast<Pimlet*>(lowest_score(candidates, fun, distance));
    set_target(chosen);
    if (Pimlet_control_bot* bot = bot_of(chosen)) bot->make_chased(*actor_);
}

// Keeps the markers that the fewest other bots head for and draws among them; distance plays no
// part. With counts 1, 0, 0, 2 the first 0 empties the list, the second joins it, and one of those
// two is drawn.
void Pimlet_control_bot::choose_marker(const std::vector<Node2D*>& candidates) {
    std::vector<Node2D*> least;
    int fewest = std::numeric_limits<int>::max();
    for (Node2D* candidate : candidates) {
        const int count = get_target_count(*candidate);
        if (count < fewest) {
            fewest = count;
            least.clear();
        }
        if (count == fewest) least.push_back(candidate);
    }
    set_target(PRNG::random_element(least));
}

// Weighs the number of other bots already heading there against the squared distance, so a near
// but crowded object can lose to a quieter one further off.
void Pimlet_control_bot::choose_object(const std::vector<Node2D*>& candidates) {
    const auto count = [this](const Node2D& node) { return static_cast<double>(get_target_count(node)); };
    const auto distance = [this](const Node2D& node) { return Utils::sq_distance(*actor_, node); };
    set_target(lowest_score(candidates, count, distance));
}

void Pimlet_control_bot::pick_chased_target(Node* avoid) {
    target_type = Target_type::RANDOM;
    Node2D* from = chaser();
    Ground* floor = ground();
    if (!from || !floor || !actor_) return;
    const Vector2 here = actor_->global_position();
    // Both directions have length 1, so the dot product runs from 1, straight away from the
    // chaser, to -1, straight at it. With the chaser at (0, 0) and the bot at (100, 0), a marker
    // at (300, 0) scores 1 and one at (100, 200) scores 0. Distance does not count.
    const Vector2 away = (here - from->global_position()).normalized();
    Node2D* best = nullptr;
    double best_dot = 0;
    for (Node2D* marker : floor->target_markers) {
        if (marker == avoid) continue;
        const double dot = away.dot((marker->global_position() - here).normalized());
        // The test on best accepts the first marker whatever its score; without it, markers all
        // lying on the chaser's side, with negative products, would give no target.
        if (!best || dot > best_dot) {
            best = marker;
            best_dot = dot;
        }
    }
    set_target(best);
}

// ---- Being chased ----

void Pimlet_control_bot::chased_by(Node2D& chaser) {
    if (target_type == Target_type::ENDGAME || replaying()) return;
    // The level is the chance of noticing: at 0.25, one chase in four. An unnoticed chaser is not
    // stored, so the matching unchased_by does nothing either.
    if (!PRNG::random_proba(level_)) return;
    // Set before the pick, which reads chaser() to choose flight over an ordinary draw.
    chaser_.set(&chaser);
    pick_target();
    stop_action1();
    start_sprint();
}

void Pimlet_control_bot::unchased_by(Node2D& chaser) {
    // Only the chaser being fled from can end the flight. activate_endgame clears it, so a late
    // call after the bell stops here and never reaches pick_target.
    if (chaser_.get() != &chaser || replaying()) return;
    chaser_.set(nullptr);
    pick_target();
    stop_sprint();
}

void Pimlet_control_bot::make_chased(Pimlet& chaser) {
    chased_by(chaser);
}
void Pimlet_control_bot::make_unchased(Pimlet& chaser) {
    unchased_by(chaser);
}
void Pimlet_control_bot::make_chased(Teacher& teacher) {
    chased_by(teacher);
}
void Pimlet_control_bot::make_unchased(Teacher& teacher) {
    unchased_by(teacher);
}

// ---- The end of recess ----

void Pimlet_control_bot::start_endgame() {
    start_task(endgame_after_bell());
}

Task<> Pimlet_control_bot::endgame_after_bell() {
    // Each bot draws its own delay, so they do not all turn for the line-up at the same moment.
    co_await Utils::pause(*this, draw_between(0.6, 1.4));
    activate_endgame();
}

void Pimlet_control_bot::activate_endgame() {
    // The first call only pushes the event; the rest runs when the event is applied, and the input
    // calls below then take effect at once. A bot already sent to its place in the line-up is not
    // called back.
    if (!applying("activate_endgame") || has_reached_end_area) return;
    // A timeout would try to pick a target, which is refused from here on.
    if (target_change_timer) target_change_timer->stop();
    if (is_riding()) tap_action1();
    chaser_.set(nullptr);
    target_type = Target_type::ENDGAME;
    Ground* floor = ground();
    set_target(floor ? floor->end_marker() : nullptr);
    // Squaring makes running rarer for weaker bots: a chance of 0.25 at level 0.5, 0.81 at level
    // 0.9.
    if (PRNG::random_proba(level_ * level_)) {
        start_sprint();
    } else {
        stop_sprint();
    }
}

void Pimlet_control_bot::end_endgame() {
    if (!applying("end_endgame")) return;
    if (target_change_timer) target_change_timer->stop();
    // A repeated event stops here, so the bot keeps the place it was given and does not ask for
    // another.
    if (has_reached_end_area) {
        debug().check(target_type == Target_type::ENDGAME, actor_ ? actor_->full_id() : id(),
                      " has wrong endgame target type:", static_cast<int>(target_type));
        return;
    }
    has_reached_end_area = true;
    target_type = Target_type::ENDGAME;
    Ground* floor = ground();
    set_target(floor ? floor->next_end_marker() : nullptr);
}

void Pimlet_control_bot::enter_school() {
    if (!applying("enter_school")) return;
    start_task(walk_into_school_in_turn());
}

Task<> Pimlet_control_bot::walk_into_school_in_turn() {
    // Read before the pause, while the target is still the place in the line-up. The number
    // follows the six letters of "Marker": "Marker3" gives 3 and, by whole division, 4 / 2 = 2
    // steps, or 0.2 s. With no number the place stays 0 and there is no wait.
    int place = 0;
    if (const Node* goal = target(); goal && goal->name().starts_with("Marker")) {
        const std::string& name = goal->name();
        std::from_chars(name.data() + 6, name.data() + name.size(), place);
    }
    // Places 1 and 2 go first, then 3 and 4, and on.
    co_await Utils::pause(*this, SCHOOL_STEP * std::floor((place + 1) / 2));
    target_type = Target_type::ENDGAME;
    set_target(marker("End_markers", SCHOOL_MARKER));
}

// ---- Snapshot ----

Array Pimlet_control_bot::save_snapshot() const {
    Array snapshot = Pimlet_control_remote::save_snapshot();
    // The order of these two must match CHASER and END_AREA in Snap, since the restore reads them
    // by index. The chaser goes in as an id because a pointer means nothing on another machine.
    snapshot.push_back(object_id_of(chaser()));
    snapshot.push_back(has_reached_end_area);
    return snapshot;
}

void Pimlet_control_bot::restore_snapshot(const Array& snapshot) {
    // Only the base's restore is called; the remote's slots are read below, so that a bot player
    // can stop after the inputs.
    Pimlet_control::restore_snapshot(snapshot);
    if (snapshot.size() <= Pimlet_control::SIZE || (actor_ && actor_->is_bot_player)) return;
    const std::string who = actor_ ? actor_->full_id() : id();
    if (unstucker) unstucker->restore_snapshot(snapshot[UNSTUCKER].as_array());
    if (snapshot.size() > TARGET) {
        const Array& descriptor = snapshot[TARGET].as_array();
        restore_target(descriptor);
        if (!descriptor.empty() && descriptor[0].as_int(-1) == static_cast<int>(Target_type::ENDGAME))
            debug().check(target() != nullptr, who, " invalid endgame target ",
                          descriptor.size() > 1 ? descriptor[1] : Variant());
    }
    // A snapshot without the bot's own slots clears both fields; otherwise a chaser or an end flag
    // from the abandoned course would survive the restore.
    if (snapshot.size() < SIZE) {
        chaser_.set(nullptr);
        has_reached_end_area = false;
        return;
    }
    // Stored directly, not through chased_by, so restoring neither draws nor picks a target.
    chaser_.set(dynamic_cast<Node2D*>(network().object(static_cast<int>(snapshot[CHASER].as_int(-1)))));
    has_reached_end_area = snapshot[END_AREA].as_bool();
    if (has_reached_end_area)
        debug().check(target_type == Target_type::ENDGAME, who,
                      " has reached end area without endgame target");
}
