#pragma once

#include <string>
#include <vector>

#include "engine/core/signal.h"
#include "engine/core/variant.h"

// A pimlet's three secret objectives of a recess and how each stands. The draw, the end judgement and
// the texts come with the recess; here are the marks made during play and the snapshot.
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

    struct Objective {
        Type type;
        std::string object;  // an object type key, or empty
    };

    // In draw order.
    std::vector<Objective> objectives;
    std::vector<Status> status;

    Signal<> updated;

    // Until the draw comes with the recess, the playground and the tests set the objectives here.
    void set_objectives(std::vector<Objective> drawn);

    // The first objective of that type whose object is the one given, or that has none, takes the
    // status; a later mark overwrites an earlier one. Emits updated, found or not.
    void mark_as_done(Type type, const std::string& object = {});
    void mark_as_failed(Type type, const std::string& object = {});
    // The "NO_" objectives not failed by the end are done; no signal.
    void mark_as_done_if_not_failed();
    bool done(size_t index) const { return index < status.size() && status[index] == Status::DONE; }

    // The statuses by number.
    Array save_snapshot() const;
    // The host's marks stand: what it restores it took itself, and a mark made since is never taken
    // back. A guest takes the host's statuses.
    void restore_snapshot(const Array& snapshot);

  private:
    void mark(Type type, const std::string& object, Status new_status);
};
