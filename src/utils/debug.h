#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/variant.h"
#include "engine/os/os.h"
#include "engine/scene/node.h"
#include "utils/profiler.h"

// What the log lines and the console read of the multiplayer layer. The network service fills it in;
// until then nothing is connected and the registry is empty.
class Debug_probe {
  public:
    virtual ~Debug_probe();
    virtual bool is_connected() const;
    virtual int peer_number() const;  // 1 on the host
    virtual int64_t timeline_time() const;
    virtual bool is_rewinding() const;
    virtual bool is_restoring() const;
    virtual bool is_applying_events() const;
    virtual int object_count() const;  // slots of the object registry
    virtual std::string describe_object(int id) const;
    virtual bool is_pimlet(int id) const;
    virtual void add_fun(int id, double diff);
};

// The one road for log lines and internal checks, the development switches, and the developer console.
class Debug : public Node {
  public:
    enum class Print_mode { SILENT, RAW, RICH, LOG };
    enum class Assert_mode { RAW, VERBOSE, SYNC };

    struct Setup {
        bool release = true;
        Command_line args;
        std::filesystem::path data_dir;
        const Clock* clock = nullptr;  // the engine's clock: the time of log lines until a timeline exists
        const Clock* profiler_clock = nullptr;  // real time; the profiler keeps its own when null
        std::ostream* out = nullptr;            // standard output when null
        std::function<void(const std::string&)>
            halt;              // how a development build stops: flush and abort when empty
        bool log_ram = false;  // opens the memory log in any build, for a memory hunt
    };

    explicit Debug(Setup setup);
    ~Debug() override;

    Print_mode PRINT_MODE = Print_mode::RICH;
    Assert_mode ASSERT_MODE = Assert_mode::SYNC;
    bool local_test = true;

    // Development switches: the development value in a development build, off in a release build.
    bool LOG_RAM = false;
    bool SKIP_TITLE_SCREEN = false;
    bool GLOBAL_VIEW = false;
    bool SKIP_INTRO = false;
    bool SKIP_OBJECTIVES = false;
    bool HIDE_HUD = false;
    bool NO_BOTS = false;
    bool FORCE_DEFAULT_PLATFORM = true;
    bool FORCE_MOBILE = false;
    bool SHOW_ALL_WOBBLOID_CARDS = false;
    bool DETAILED_FUN = false;
    bool PLAYERS_ARE_BOTS = false;
    bool FREE_CAMERA = false;
    bool CRASH_ON_DISCONNECT = false;
    int64_t NETWORK_PRNG_SEED = 12345;  // -1: the host draws one
    bool SHOW_SLAPPED_PIMLET = false;
    bool SIMULATE_DATE = false;
    int FORCED_DATE = 321;  // month * 100 + day
    bool CRASH_IF_NOT_PRELOADED = true;

    // Sends the failure report to every other peer; set by the network layer.
    std::function<void(const std::string&)> remote_report;

    void set_probe(Debug_probe* probe);  // nullptr: back to the disconnected default
    const Debug_probe& probe() const { return *probe_; }

    template <class... Parts>
    void print(const Parts&... parts) {
        if (printer_ == Print_mode::SILENT) return;
        emit_line(message_text(parts...));
    }
    void print_value(const Variant& message);

    // Returns the condition, so that the caller can stop on a failure.
    template <class... Parts>
    bool check(bool condition, const Parts&... message) {
        if (!condition) report_failure(message_text(message...));
        return condition;
    }

    // Another peer's failed check.
    void receive_remote_report(std::string_view message);

    void log_ram();

    // Stops the program with the message, through the halt the App was given; for what a development
    // switch makes fatal.
    void halt(const std::string& message);

    std::vector<std::string> handle_console_input(std::string_view text);

    Profiler& profiler() { return profiler_; }

    void exit_tree() override;

    // Each part as text (texts as they are), joined without separator; a lone array is joined part by part.
    template <class... Parts>
    static std::string message_text(const Parts&... parts) {
        if constexpr (sizeof...(Parts) == 1 &&
                      ((std::is_same_v<Parts, Variant> || std::is_same_v<Parts, Array>)&&...)) {
            return value_text(Variant(parts...));
        } else {
            std::string text;
            (text.append(part_text(parts)), ...);
            return text;
        }
    }
    static std::string value_text(const Variant& message);

    // The markup of log lines ("[b]", "[/b]", "[i]", "[/i]") as terminal escapes.
    static std::string render_markup(std::string_view marked);

  private:
    struct File_closer {
        void operator()(std::FILE* file) const;
    };
    using File = std::unique_ptr<std::FILE, File_closer>;

    class Clock_probe : public Debug_probe {
      public:
        explicit Clock_probe(const Clock* clock) : clock_(clock) {}
        int64_t timeline_time() const override;

      private:
        const Clock* clock_;
    };

    template <class Part>
    static std::string part_text(const Part& part) {
        if constexpr (std::is_convertible_v<Part, std::string_view>) {
            return std::string(std::string_view(part));
        } else if constexpr (std::is_same_v<Part, char>) {
            return std::string(1, part);
        } else if constexpr (std::is_same_v<Part, bool>) {
            return Variant(part).to_text();
        } else if constexpr (std::is_integral_v<Part>) {
            return Variant(static_cast<int64_t>(part)).to_text();
        } else if constexpr (std::is_floating_point_v<Part>) {
            return Variant(static_cast<double>(part)).to_text();
        } else {
            return Variant(part).to_text();
        }
    }

    // An optional sign and digits; a number too large for int64_t saturates.
    static bool read_whole_number(std::string_view text, int64_t& value);

    void switch_off_development();
    void scan_arguments(const Command_line& args);
    void open_log_file();
    void open_memory_log();
    File create_data_file(std::string_view prefix, std::string& why,
                          std::filesystem::path* created = nullptr);

    std::vector<std::string> list_ids() const;

    void emit_line(const std::string& message);
    void raw_line(const std::string& message);
    void rich_line(const std::string& message);
    void log_line(const std::string& message);

    void report_failure(const std::string& message);
    void halt_development(const std::string& message);

    std::filesystem::path data_dir_;
    std::ostream* out_;
    std::function<void(const std::string&)> halt_;
    bool release_;
    Print_mode printer_ = Print_mode::RAW;
    Assert_mode checker_ = Assert_mode::VERBOSE;
    File log_file_;
    std::filesystem::path log_path_;
    std::vector<std::string> startup_warnings_;  // printed once the printer is chosen
    File ram_file_;
    Clock_probe default_probe_;
    Debug_probe* probe_;
    Profiler profiler_;
};

// The Debug service of the App that is stepping.
Debug& debug();
