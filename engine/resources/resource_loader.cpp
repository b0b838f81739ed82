/*
 * Runs loads on worker threads that share one queue. request() puts a job in both the ticket map
 * and the queue, a worker reads and decodes it with the mutex released, and take() waits for the
 * outcome and runs the finishers on the calling thread. The mutex guards the map, queue, job
 * states and counters; one condition variable announces new work, finished jobs and shutdown.
 */
#include "engine/resources/resource_loader.h"

#include <algorithm>

#include "engine/resources/resource_tree.h"

const char* load_state_name(Load_state state) {
    switch (state) {
        case Load_state::RUNNING: return "running";
        case Load_state::DONE: return "done";
        case Load_state::FAILED: return "failed";
    }
    return "failed";
}

Resource_loader::~Resource_loader() = default;

Threaded_loader::Threaded_loader(const Resource_tree& tree, const Decoder_registry& decoders, int threads)
    : tree_(tree), decoders_(decoders) {
    // At least one worker, even for zero or less, or no request would ever finish.
    for (int i = 0; i < std::max(threads, 1); ++i)
        threads_.emplace_back([this] { work(); });
}

Threaded_loader::~Threaded_loader() {
    {
        // Set under the lock, so a worker about to sleep cannot miss it. The lock must be free
        // again before the join, as workers need it to leave.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    threads_.clear();  // joins
}

void Threaded_loader::work() {
    std::unique_lock lock(mutex_);
    while (true) {
        changed_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        // Tested before the queue is touched, which is how waiting jobs get skipped at shutdown.
        if (stopping_) return;
        std::shared_ptr<Job> job = std::move(queue_.front());
        queue_.pop_front();
        // Raised under the same lock as the pop, so wait_idle() never finds an empty queue and no
        // busy worker while a job is in hand.
        ++busy_;
        lock.unlock();
        // The plan is not touched by anyone else while the job runs.
        Result<Loaded_files> read = read_and_decode(tree_, job->plan);
        lock.lock();
        job->state = read ? Load_state::DONE : Load_state::FAILED;
        job->result = std::move(read);
        --busy_;
        changed_.notify_all();
    }
}

Load_ticket Threaded_loader::request(std::vector<std::string> paths) {
    auto job = std::make_shared<Job>();
    job->plan = plan_load(decoders_, paths);
    Load_ticket ticket = 0;
    {
        std::lock_guard lock(mutex_);
        ticket = ++last_ticket_;
        // The map and the queue each own the job, so dropping the ticket cannot free it under a
        // worker.
        jobs_[ticket] = job;
        queue_.push_back(std::move(job));
    }
    changed_.notify_all();
    return ticket;
}

Load_state Threaded_loader::status(Load_ticket ticket) const {
    std::lock_guard lock(mutex_);
    const auto found = jobs_.find(ticket);
    return found == jobs_.end() ? Load_state::FAILED : found->second->state;
}

Result<Loaded_files> Threaded_loader::take(Load_ticket ticket) {
    std::shared_ptr<Job> job;
    {
        std::unique_lock lock(mutex_);
        const auto found = jobs_.find(ticket);
        if (found == jobs_.end()) return {Error::ERR_DOES_NOT_EXIST, "no load with that ticket"};
        job = found->second;
        jobs_.erase(found);
        // The wait releases the mutex so that a worker can store the result; `job` keeps the load
        // alive though its ticket is already gone.
        changed_.wait(lock, [&] { return job->state != Load_state::RUNNING; });
    }
    // Outside the lock, so slow finishers do not hold up the workers.
    return finish_load(std::move(job->result), job->plan);
}

void Threaded_loader::drop(Load_ticket ticket) {
    std::lock_guard lock(mutex_);
    // Only the map's share goes; a queued job still gets its turn.
    jobs_.erase(ticket);
}

void Threaded_loader::wait_idle() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return queue_.empty() && busy_ == 0; });
}
