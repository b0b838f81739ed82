#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/resources/resource_loader.h"

// A loader whose loads end when a test says so. complete() reads and decodes the files for real.
class Manual_loader : public Resource_loader {
  public:
    Manual_loader(const Resource_tree& tree, const Decoder_registry& decoders);

    Load_ticket request(std::vector<std::string> paths) override;
    Load_state status(Load_ticket ticket) const override;
    // A running load is completed first, as the threaded loader would wait for it.
    Result<Loaded_files> take(Load_ticket ticket) override;
    void drop(Load_ticket ticket) override;
    void wait_idle() override {}

    void complete(Load_ticket ticket);
    void fail(Load_ticket ticket, std::string why);
    void complete_all();

    int requests() const { return static_cast<int>(last_ticket_); }
    int waits() const { return waits_; }  // takes that had to wait for a running load
    int drops() const { return drops_; }
    // Tickets still known (not taken nor dropped), in request order.
    std::vector<Load_ticket> tickets() const;
    const std::vector<std::string>& paths(Load_ticket ticket) const;

  private:
    struct Job {
        std::vector<std::string> paths;
        Load_plan plan;
        Load_state state = Load_state::RUNNING;
        Result<Loaded_files> result = Loaded_files{};
    };

    const Resource_tree& tree_;
    const Decoder_registry& decoders_;
    std::map<Load_ticket, Job> jobs_;
    Load_ticket last_ticket_ = 0;
    int waits_ = 0;
    int drops_ = 0;
};
