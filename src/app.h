#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/error.h"
#include "engine/core/random.h"
#include "engine/os/os.h"

class Audio_server;
class Client;
class Collisions;
class Config;
class Debug;
class Decoder_registry;
class Display;
class Load;
class Input;
struct Menu_run_data;
class Input_info;
class Music;
class Network;
class Node;
class Options;
class Pimlet_config;
class Resource_loader;
class Resource_tree;
class Scene_registry;
class Renderer;
class Tree_drawer;
class SceneTree;
class Season;
class Server;
class Timeline;
class Titles;
class Translation_catalogue;
class Utils;
class Wobbloid;

struct Pcm;

struct App_setup {
    // Headless: no window, no sound, and a virtual clock that advances one physics tick per step.
    bool headless = true;
    bool release = QUIMPA_DEFAULT_RELEASE != 0;
    std::vector<std::string> args;
    std::filesystem::path data_dir;  // empty: the user's data folder
    std::filesystem::path resource_dir = QUIMPA_RESOURCE_DIR;
    std::string version_setting = QUIMPA_VERSION_SETTING;
    std::string system_locale;                     // empty: from the environment
    std::ostream* out = nullptr;                   // standard output when null
    std::function<void(const std::string&)> halt;  // how a development build halts; abort when empty
    uint64_t seed = 0;  // local generator; 0 draws one from the clock outside headless runs
    // Headless: draw every frame into a draw list that tests can read (no window either way).
    bool record_drawing = false;
    // The scene opened at start-up: none for an empty name, the title screen when not set.
    std::optional<std::string> main_scene;
    // The music service's sounds by their path under the resource folder; empty: decoded from its files.
    std::function<std::shared_ptr<const Pcm>(const std::string& path)> sound_loader;
};

// One running game: the engine's facilities and the global services, started in order.
// Several Apps can live in one process; the service accessors reach the App bound by Scope.
class App {
  public:
    static constexpr int PHYSICS_TICKS_PER_SECOND = 60;

    // The order in which the global services start: each reads what those before it set up.
    static const std::vector<std::string_view>& service_order();

    explicit App(App_setup setup = {});
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    static App headless(App_setup setup = {}) {
        setup.headless = true;
        return App(std::move(setup));
    }

    void start();
    void step();  // one physics tick and one frame
    int run(const std::function<bool()>& stop_requested = {});
    void request_quit() { quit_requested_ = true; }
    bool quit_requested() const { return quit_requested_; }

    static App& current();
    static App* current_or_null();
    class Scope {
      public:
        explicit Scope(App& app);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

      private:
        App* previous_;
    };

    bool is_headless() const { return setup_.headless; }
    const Command_line& command_line() const { return command_line_; }
    const std::filesystem::path& data_dir() const { return data_dir_; }
    const std::filesystem::path& resource_dir() const { return setup_.resource_dir; }
    const std::string& system_locale() const { return system_locale_; }
    Clock& clock() { return *clock_; }
    Random_generator& local_random() { return local_random_; }
    // The generator every peer of a game seeds alike: the network service's.
    Random_generator& shared_random();
    SceneTree& tree() { return *tree_; }
    Display& display() { return *display_; }
    // Null in headless runs that do not record their drawing, and when the window could not open.
    Renderer* renderer() { return renderer_.get(); }
    Audio_server& audio() { return *audio_; }
    Input& input() { return *input_; }
    Translation_catalogue& translations() { return *translations_; }
    // The game's resources, with the packs mounted so far.
    Resource_tree& resources() { return *resources_; }
    Decoder_registry& decoders() { return *decoders_; }
    Scene_registry& scenes() { return *scenes_; }
    Resource_loader& loader() { return *loader_; }
    // For tests: before any load is requested.
    void set_loader(std::unique_ptr<Resource_loader> loader);
    // Reads every translation file again through the resource tree, so a pack's catalogue overrides the
    // base one; keeps the locale.
    Status load_translations();

    Config& config() { return *config_; }
    Debug& debug() { return *debug_; }
    Options& options() { return *options_; }
    Load& load() { return *load_; }
    Input_info& input_info() { return *input_info_; }
    Season& season() { return *season_; }
    Pimlet_config& pimlet_config() { return *pimlet_config_; }
    Collisions& collisions() { return *collisions_; }
    Utils& utils() { return *utils_; }
    Network& network() { return *network_; }
    Client& client() { return *client_; }
    Server& server() { return *server_; }
    Timeline& timeline() { return *timeline_; }
    Music& music() { return *music_; }
    Titles& titles() { return *titles_; }
    Wobbloid& wobbloid() { return *wobbloid_; }
    // What every menu screen of this run shares (their theme and page doodles), made on first use.
    Menu_run_data& menu_run_data();

    // In release builds the development test key and the console must be out of reach.
    void erase_development_bindings();

    // The names of the services in the order they actually started.
    const std::vector<std::string>& started_services() const { return started_services_; }

  private:
    void stream_pimlet_sounds();
    void advance_virtual_clock();
    // The input devices learn which frame and tick they are in, for "just pressed".
    void physics_step(double delta);
    void process_step(double delta);
    void draw_frame();
    template <class Service, class... Args>
    Service& add_service(Args&&... args) {
        auto service = std::make_unique<Service>(std::forward<Args>(args)...);
        Service& added = *service;
        pending_services_.push_back(std::move(service));
        return added;
    }

    App_setup setup_;
    Command_line command_line_;
    std::filesystem::path data_dir_;
    std::string system_locale_;
    std::unique_ptr<Clock> clock_;
    std::unique_ptr<Clock> real_clock_;
    Random_generator local_random_;
    std::unique_ptr<SceneTree> tree_;
    std::unique_ptr<Display> display_;
    std::unique_ptr<Renderer> renderer_;  // after the display, which it draws into, so it goes first
    std::unique_ptr<Tree_drawer> drawer_;
    std::unique_ptr<Audio_server> audio_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<Translation_catalogue> translations_;
    std::unique_ptr<Resource_tree> resources_;
    std::unique_ptr<Decoder_registry> decoders_;
    std::unique_ptr<Scene_registry> scenes_;
    std::unique_ptr<Resource_loader> loader_;  // after what its threads read, so it stops first

    // Built before any of them starts, so each can reach the others; owned by the tree once started.
    std::vector<std::unique_ptr<Node>> pending_services_;
    std::vector<Node*> services_;
    Config* config_ = nullptr;
    Debug* debug_ = nullptr;
    Options* options_ = nullptr;
    Load* load_ = nullptr;
    Input_info* input_info_ = nullptr;
    Season* season_ = nullptr;
    Pimlet_config* pimlet_config_ = nullptr;
    Collisions* collisions_ = nullptr;
    Utils* utils_ = nullptr;
    Network* network_ = nullptr;
    Client* client_ = nullptr;
    Server* server_ = nullptr;
    Timeline* timeline_ = nullptr;
    Music* music_ = nullptr;
    Titles* titles_ = nullptr;
    Wobbloid* wobbloid_ = nullptr;
    std::unique_ptr<Menu_run_data> menu_run_data_;

    std::vector<std::string> started_services_;
    uint64_t ticks_ = 0;
    bool started_ = false;
    bool quit_requested_ = false;
};

// The translation of a key in the current App's catalogue.
std::string tr(std::string_view key);

// Milliseconds on the current App's clock: the wall clock of timings that are not rewound.
int64_t engine_msec();
