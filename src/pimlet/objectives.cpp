#include "pimlet/objectives.h"

#include "network/network.h"

namespace {

bool is_no_type(Objectives::Type type) {
    switch (type) {
        case Objectives::Type::NO_SPRINT:
        case Objectives::Type::NO_SCOLD:
        case Objectives::Type::NO_STEAL:
        case Objectives::Type::NO_STOLEN:
        case Objectives::Type::NO_KEEP:
        case Objectives::Type::NO_PLAY: return true;
        default: return false;
    }
}

}  // namespace

void Objectives::set_objectives(std::vector<Objective> drawn) {
    objectives = std::move(drawn);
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

Array Objectives::save_snapshot() const {
    Array out;
    for (Status one : status)
        out.push_back(static_cast<int>(one));
    return out;
}

void Objectives::restore_snapshot(const Array& snapshot) {
    if (network().is_server()) return;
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
