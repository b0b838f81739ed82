#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/error.h"
#include "engine/resources/resource_decoders.h"

class Resource_tree;

enum class Load_state { RUNNING, DONE, FAILED };
const char* load_state_name(Load_state state);

using Load_ticket = uint64_t;

// Loads files in the background: reads them through the resource tree and decodes them. Every call comes
// from the main thread. A load is never interrupted: its result is taken or dropped.
class Resource_loader {
  public:
    virtual ~Resource_loader();

    // The decoders are chosen now, from the registry as it stands.
    virtual Load_ticket request(std::vector<std::string> paths) = 0;
    // FAILED for a ticket that is not (or no longer) known.
    virtual Load_state status(Load_ticket ticket) const = 0;
    // Waits while the load runs, then runs the finishers here; the ticket is spent.
    virtual Result<Loaded_files> take(Load_ticket ticket) = 0;
    // Forgets the ticket; a running load still runs to its end and its result is thrown away.
    virtual void drop(Load_ticket ticket) = 0;
    // Returns when no file is being read, so the tree may change; results are kept.
    virtual void wait_idle() = 0;
};

// A small pool of threads that runs the loads in request order.
class Threaded_loader : public Resource_loader {
  public:
    static constexpr int DEFAULT_THREADS = 2;

    Threaded_loader(const Resource_tree& tree, const Decoder_registry& decoders,
                    int threads = DEFAULT_THREADS);
    ~Threaded_loader() override;  // loads not yet started are skipped; running ones end first

    Load_ticket request(std::vector<std::string> paths) override;
    Load_state status(Load_ticket ticket) const override;
    Result<Loaded_files> take(Load_ticket ticket) override;
    void drop(Load_ticket ticket) override;
    void wait_idle() override;

  private:
    struct Job {
        Load_plan plan;
        Load_state state = Load_state::RUNNING;
        Result<Loaded_files> result = Loaded_files{};
    };

    void work();

    const Resource_tree& tree_;
    const Decoder_registry& decoders_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::map<Load_ticket, std::shared_ptr<Job>> jobs_;
    std::deque<std::shared_ptr<Job>> queue_;
    int busy_ = 0;
    bool stopping_ = false;
    Load_ticket last_ticket_ = 0;
    std::vector<std::jthread> threads_;  // last: they stop before the rest goes
};
