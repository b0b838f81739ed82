/*
 * Draws, tracks and judges a pimlet's objectives. init draws candidates until enough compatible
 * ones are held, mark records what happens in play, and finalize compares the pimlets on the host
 * before adding each score to the fun. The vectors objectives and status run in parallel, one
 * index meaning the same objective in both, and set_objectives sizes them together. The order of
 * the draws matters, because each one advances the shared generator. Guests get the statuses
 * through snapshots.
 */
#include "pimlet/objectives.h"

#include <algorithm>
#include <array>
#include <map>

#include "app.h"
#include "engine/i18n/translation.h"
#include "ground_objects/object_keys.h"
#include "network/network.h"
#include "pimlet/pimlet.h"
#include "pimlet/pimlet_status.h"
#include "utils/debug.h"
#include "utils/prng.h"

namespace {

using Type = Objectives::Type;

// Indexed by the number of the Type, so the order must follow the enum.
constexpr std::array<std::string_view, Objectives::NB_TYPES> TYPE_NAMES = {
    "SPRINT",    "NO_SPRINT", "NO_SCOLD", "KEEP",  "PLAY", "STEAL",   "END_WITH", "NO_STEAL",
    "NO_STOLEN", "NO_KEEP",   "NO_PLAY",  "FIRST", "LAST", "WOBBLO2", "WOBBLO3"};

// Far more draws than three compatible objectives ever take; only broken kind lists could get here.
constexpr int MAX_DRAWS = 1000;

// These hold until something breaks them, which is why mark_as_done_if_not_failed may turn them to
// DONE at the end.
bool is_no_type(Type type) {
    switch (type) {
        case Type::NO_SPRINT:
        case Type::NO_SCOLD:
        case Type::NO_STEAL:
        case Type::NO_STOLEN:
        case Type::NO_KEEP:
        case Type::NO_PLAY: return true;
        default: return false;
    }
}

bool is_pair(Type a, Type b, Type x, Type y) {
    return (a == x && b == y) || (a == y && b == x);
}

// NO_KEEP is left out so that compatible can set it against these three; takes_toy adds it back.
bool holds_toy_kind(Type type) {
    return type == Type::KEEP || type == Type::END_WITH || type == Type::STEAL;
}

std::string draw_kind(const std::vector<std::string>& kinds) {
    // An empty list returns without touching the generator. The range includes both ends: three
    // kinds draw 0, 1 or 2.
    if (kinds.empty()) return {};
    return kinds[static_cast<size_t>(
        PRNG::generator(true).randi_range(0, static_cast<int64_t>(kinds.size()) - 1))];
}

double time_on(const Pimlet_status& status, const Variant& kind) {
    const Variant* time = status.time_spent_using.find(kind);
    // A kind without a recorded time counts as zero seconds.
    return time ? time->as_real() : 0.0;
}

}  // namespace

std::string_view Objectives::type_name(Type type) {
    return TYPE_NAMES[static_cast<size_t>(type)];
}

bool Objectives::takes_toy(Type type) {
    return holds_toy_kind(type) || type == Type::NO_KEEP;
}

bool Objectives::takes_equipment(Type type) {
    return type == Type::PLAY || type == Type::NO_PLAY;
}

bool Objectives::compatible(const Objective& a, const Objective& b) {
    // Two objectives of one type clash even on different kinds, so mark has at most one match
    // among drawn objectives.
    if (a.type == b.type) return false;
    if (is_pair(a.type, b.type, Type::SPRINT, Type::NO_SPRINT) ||
        is_pair(a.type, b.type, Type::STEAL, Type::NO_STEAL) ||
        is_pair(a.type, b.type, Type::FIRST, Type::LAST) ||
        is_pair(a.type, b.type, Type::WOBBLO2, Type::WOBBLO3))
        return false;
    // Past this line only a shared kind can clash: KEEP and NO_KEEP on the same toy do, on two
    // different toys they do not, and KEEP with STEAL of the same toy fits.
    if (a.object != b.object) return true;
    if ((holds_toy_kind(a.type) && b.type == Type::NO_KEEP) ||
        (holds_toy_kind(b.type) && a.type == Type::NO_KEEP))
        return false;
    return !is_pair(a.type, b.type, Type::PLAY, Type::NO_PLAY);
}

void Objectives::init(const std::vector<std::string>& equipment_kinds,
                      const std::vector<std::string>& toy_kinds) {
    std::vector<Objective> drawn;
    Random_generator& shared = PRNG::generator(true);
    // A rejected candidate uses up a draw and has already advanced the generator. Running out of
    // draws leaves fewer than three objectives.
    for (int draws = 0; drawn.size() < NB_OBJECTIVES && draws < MAX_DRAWS; ++draws) {
        Objective candidate{static_cast<Type>(shared.randi_range(0, NB_TYPES - 1)), {}};
        // The kind is drawn after the type and only for types that need one, so the number of
        // values taken varies with the type.
        if (takes_toy(candidate.type)) candidate.object = draw_kind(toy_kinds);
        if (takes_equipment(candidate.type)) candidate.object = draw_kind(equipment_kinds);
        // Without a kind to name, an objective on one cannot be held.
        if ((takes_toy(candidate.type) || takes_equipment(candidate.type)) && candidate.object.empty())
            continue;
        const bool fits = std::all_of(drawn.begin(), drawn.end(),
                                      [&](const Objective& held) { return compatible(held, candidate); });
        if (fits) drawn.push_back(std::move(candidate));
    }
    set_objectives(std::move(drawn));
    debug().print("Objectives:");
    for (size_t i = 0; i < objectives.size(); ++i)
        debug().print(" - ", obj_string(i));
}

void Objectives::init_pimlets(const std::vector<Pimlet*>& pimlets,
                              const std::vector<std::string>& equipment_kinds,
                              const std::vector<std::string>& toy_kinds) {
    for (Pimlet* pimlet : pimlets) {
        if (pimlet && pimlet->objectives) pimlet->objectives->init(equipment_kinds, toy_kinds);
    }
}

void Objectives::set_objectives(std::vector<Objective> drawn) {
    objectives = std::move(drawn);
    // One status per objective, the size that restore_snapshot checks against.
    status.assign(objectives.size(), Status::TODO);
}

void Objectives::mark(Type type, const std::string& object, Status new_status) {
    for (size_t i = 0; i < objectives.size() && i < status.size(); ++i) {
        const Objective& objective = objectives[i];
        if (objective.type == type && (objective.object.empty() || objective.object == object)) {
            status[i] = new_status;
            break;
        }
    }
    updated.emit();
}

void Objectives::mark_as_done(Type type, const std::string& object) {
    mark(type, object, Status::DONE);
}

void Objectives::mark_as_failed(Type type, const std::string& object) {
    mark(type, object, Status::FAILED);
}

void Objectives::mark_as_done_if_not_failed() {
    for (size_t i = 0; i < objectives.size() && i < status.size(); ++i) {
        if (is_no_type(objectives[i].type) && status[i] != Status::FAILED) status[i] = Status::DONE;
    }
}

void Objectives::finalize(const std::vector<Pimlet*>& pimlets) {
    if (!network().is_server()) return;
    std::vector<Pimlet*> judged;
    for (Pimlet* pimlet : pimlets)
        if (pimlet && pimlet->status && pimlet->objectives) judged.push_back(pimlet);

    // The best values need a full pass over the pimlets before anyone can be compared with them.
    double best_sprint = 0;
    // Every kind that someone used, with the longest time anyone spent on it.
    std::map<std::string, double> best_time;
    for (const Pimlet* pimlet : judged) {
        const Pimlet_status& status = *pimlet->status;
        best_sprint = std::max(best_sprint, status.time_spent_sprinting);
        // A kind used without a recorded time enters at zero; try_emplace leaves a time already
        // there untouched.
        for (const Variant& kind : status.objects_used)
            if (kind.is_text()) best_time.try_emplace(kind.as_text(), 0.0);
        for (const auto& [kind, time] : status.time_spent_using) {
            if (!kind.is_text()) continue;
            double& best = best_time[kind.as_text()];
            best = std::max(best, time.as_real());
        }
    }
    for (Pimlet* pimlet : judged) {
        const Pimlet_status& status = *pimlet->status;
        Objectives& own = *pimlet->objectives;
        // Exact comparison works because the best is a copy of one of these values, or its
        // starting zero. Ties all win: with 12.5, 12.5 and 9 seconds, two are done and one fails.
        if (status.time_spent_sprinting == best_sprint) {
            own.mark_as_done(Type::SPRINT);
        } else {
            own.mark_as_failed(Type::SPRINT);
        }
        for (const auto& [kind, best] : best_time) {
            const bool best_one = time_on(status, Variant(kind)) == best;
            // The map mixes toys and equipment, so both types are tried; mark changes nothing for
            // a type and kind that the pimlet does not hold.
            for (Type type : {Type::KEEP, Type::PLAY}) {
                if (best_one) {
                    own.mark_as_done(type, kind);
                } else {
                    own.mark_as_failed(type, kind);
                }
            }
        }
    }
    for (Pimlet* pimlet : judged) {
        // Must come before score, or the "NO_" objectives kept to the end would be missing from
        // the sum.
        pimlet->objectives->mark_as_done_if_not_failed();
        pimlet->update_fun_silent(pimlet->objectives->score());
    }
}

size_t Objectives::nb_done() const {
    return static_cast<size_t>(std::count(status.begin(), status.end(), Status::DONE));
}

int Objectives::score() const {
    const size_t done_count = nb_done();
    // The bonus replaces the sum: two done give 200, three give 500 rather than 800.
    if (done_count == NB_OBJECTIVES) return ALL_DONE_SCORE;
    return static_cast<int>(done_count) * DONE_SCORE;
}

std::string Objectives::nb_to_string() const {
    return std::to_string(nb_done()) + "/" + std::to_string(NB_OBJECTIVES);
}

std::string Objectives::obj_string(size_t index) const {
    if (index >= objectives.size()) return {};
    const Objective& objective = objectives[index];
    const std::string text = tr("OBJ_" + std::string(type_name(objective.type)));
    if (objective.object.empty()) return text;
    return fill_placeholders(text, Dictionary{{"object", tr(article_translation_key(objective.object))}});
}

Array Objectives::save_snapshot() const {
    Array out;
    for (Status one : status)
        out.push_back(static_cast<int>(one));
    return out;
}

void Objectives::restore_snapshot(const Array& snapshot) {
    if (network().is_server()) return;
    // Gathered aside and moved in once every value and the size fit, so a bad snapshot changes
    // nothing and emits nothing.
    std::vector<Status> restored;
    for (const Variant& one : snapshot) {
        const int64_t value = one.as_int(-1);
        if (value < 0 || value > static_cast<int>(Status::FAILED)) return;  // not a status: kept as it was
        restored.push_back(static_cast<Status>(value));
    }
    if (restored.size() != objectives.size()) return;
    status = std::move(restored);
    updated.emit();
}
