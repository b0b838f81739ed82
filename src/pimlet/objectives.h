#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/signal.h"
#include "engine/core/variant.h"

class Pimlet;

// A pimlet's three secret objectives of a recess and how each stands: drawn alike on every machine,
// marked during play, judged at the end on the host, each one done adding fun.
class Objectives {
  public:
    enum class Status { TODO, DONE, FAILED };
    enum class Type {
        SPRINT,
        NO_SPRINT,
        NO_SCOLD,
        KEEP,
        PLAY,
        STEAL,
        END_WITH,
        NO_STEAL,
        NO_STOLEN,
        NO_KEEP,
        NO_PLAY,
        FIRST,
        LAST,
        WOBBLO2,
        WOBBLO3,
    };
    static constexpr int NB_TYPES = static_cast<int>(Type::WOBBLO3) + 1;
    static constexpr size_t NB_OBJECTIVES = 3;
    static constexpr int DONE_SCORE = 100;
    static constexpr int ALL_DONE_SCORE = 500;

    struct Objective {
        Type type;
        std::string object;  // an object type key, or empty

        bool operator==(const Objective&) const = default;
    };

    // In draw order.
    std::vector<Objective> objectives;
    std::vector<Status> status;

    Signal<> updated;

    // "SPRINT", "NO_SPRINT", ...; the translation key is "OBJ_" and the name.
    static std::string_view type_name(Type type);
    // Whether the type names a toy kind, an equipment kind, or nothing.
    static bool takes_toy(Type type);
    static bool takes_equipment(Type type);
    // Two objectives a pimlet cannot hold together.
    static bool compatible(const Objective& a, const Objective& b);

    // Draws the three objectives from the shared generator, the same on every machine given the same
    // kinds in the same order.
    void init(const std::vector<std::string>& equipment_kinds, const std::vector<std::string>& toy_kinds);
    // Every pimlet's draw, in list order: what the playground calls once the objects are placed.
    static void init_pimlets(const std::vector<Pimlet*>& pimlets,
                             const std::vector<std::string>& equipment_kinds,
                             const std::vector<std::string>& toy_kinds);
    // The tests set chosen objectives here, all to do.
    void set_objectives(std::vector<Objective> drawn);

    // The first objective of that type whose object is the one given, or that has none, takes the
    // status; a later mark overwrites an earlier one. Emits updated, found or not.
    void mark_as_done(Type type, const std::string& object = {});
    void mark_as_failed(Type type, const std::string& object = {});
    // The "NO_" objectives not failed by the end are done; no signal.
    void mark_as_done_if_not_failed();

    // The end judgement on the host: sprint and the times on each kind against the best of all, the
    // "NO_" objectives kept, then each pimlet's score added to its fun without a label.
    static void finalize(const std::vector<Pimlet*>& pimlets);

    // 100 per objective done, 500 when all three are.
    int score() const;
    size_t nb_done() const;
    // "2/3".
    std::string nb_to_string() const;
    // The translated text, the object's name with its article filled in.
    std::string obj_string(size_t index) const;
    bool done(size_t index) const { return index < status.size() && status[index] == Status::DONE; }

    // The statuses by number.
    Array save_snapshot() const;
    // The host's marks stand: what it restores it took itself, and a mark made since is never taken
    // back. A guest takes the host's statuses.
    void restore_snapshot(const Array& snapshot);

  private:
    void mark(Type type, const std::string& object, Status new_status);
};
