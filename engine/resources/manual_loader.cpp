/*
 * Runs loads on the caller's thread, when the caller asks for it. request() parks a RUNNING job
 * under a new ticket, complete() or fail() moves it to its end state, and take() or drop() removes
 * it. An unknown ticket reports FAILED from status() and is ignored by complete(), fail() and
 * drop().
 */
#include "engine/resources/manual_loader.h"

Manual_loader::Manual_loader(const Resource_tree& tree, const Decoder_registry& decoders)
    : tree_(tree), decoders_(decoders) {}

Load_ticket Manual_loader::request(std::vector<std::string> paths) {
    const Load_ticket ticket = ++last_ticket_;
    Job& job = jobs_[ticket];
    // Planned before the next line gives `paths` away; the plan keeps its own copies of them.
    job.plan = plan_load(decoders_, paths);
    job.paths = std::move(paths);
    return ticket;
}

Load_state Manual_loader::status(Load_ticket ticket) const {
    const auto found = jobs_.find(ticket);
    return found == jobs_.end() ? Load_state::FAILED : found->second.state;
}

void Manual_loader::complete(Load_ticket ticket) {
    const auto found = jobs_.find(ticket);
    // A load ends once: after fail(), a later complete() changes nothing, and the other way round.
    if (found == jobs_.end() || found->second.state != Load_state::RUNNING) return;
    Job& job = found->second;
    job.result = read_and_decode(tree_, job.plan);
    job.state = job.result ? Load_state::DONE : Load_state::FAILED;
}

void Manual_loader::fail(Load_ticket ticket, std::string why) {
    const auto found = jobs_.find(ticket);
    if (found == jobs_.end() || found->second.state != Load_state::RUNNING) return;
    found->second.result = {Error::FAILED, std::move(why)};
    found->second.state = Load_state::FAILED;
}

void Manual_loader::complete_all() {
    for (const Load_ticket ticket : tickets())
        complete(ticket);
}

Result<Loaded_files> Manual_loader::take(Load_ticket ticket) {
    const auto found = jobs_.find(ticket);
    if (found == jobs_.end()) return {Error::ERR_DOES_NOT_EXIST, "no load with that ticket"};
    if (found->second.state == Load_state::RUNNING) {
        ++waits_;
        complete(ticket);
    }
    // Moved out before the erase destroys it; finishers then run with the ticket already gone.
    Job job = std::move(found->second);
    jobs_.erase(found);
    return finish_load(std::move(job.result), job.plan);
}

void Manual_loader::drop(Load_ticket ticket) {
    if (jobs_.erase(ticket) > 0) ++drops_;
}

std::vector<Load_ticket> Manual_loader::tickets() const {
    std::vector<Load_ticket> known;
    for (const auto& [ticket, job] : jobs_)
        known.push_back(ticket);
    return known;
}

const std::vector<std::string>& Manual_loader::paths(Load_ticket ticket) const {
    // Static, so that the reference returned for an unknown ticket outlives the call.
    static const std::vector<std::string> none;
    const auto found = jobs_.find(ticket);
    return found == jobs_.end() ? none : found->second.paths;
}
