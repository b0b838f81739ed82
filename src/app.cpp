/*
 * Builds one game run and drives it. The constructor creates the engine's facilities and the
 * service objects without starting them; start() loads the texts, opens the display and moves the
 * services into the scene tree in service_order(). After that step() advances one fixed tick,
 * while run() loops on measured time, and both pass through input, tree, audio and drawing in that
 * order. The free functions at the end find their service through a thread-local pointer that
 * App::Scope sets, so they need a bound App on the calling thread.
 */
#include "app.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <optional>
#include <span>
#include <thread>

#include "engine/audio/audio_server.h"
#include "engine/audio/pcm.h"
#include "engine/i18n/translation.h"
#include "engine/input/input.h"
#include "engine/render/display.h"
#include "engine/render/renderer.h"
#include "engine/render/tree_drawer.h"
#include "engine/resources/image_decoder.h"
#include "engine/resources/resource_decoders.h"
#include "engine/resources/resource_loader.h"
#include "engine/resources/resource_tree.h"
#include "engine/resources/scene_registry.h"
#include "engine/scene/node.h"
#include "engine/scene/scene_tree.h"
#include "level/season.h"
#include "network/client.h"
#include "network/network.h"
#include "network/server.h"
#include "network/timeline.h"
#include "pimlet/pimlet_config.h"
#include "pimlet/titles.h"
#include "scenes.h"
#include "ui/menu.h"
#include "ui/music.h"
#include "utils/collisions.h"
#include "utils/config.h"
#include "utils/debug.h"
#include "utils/input_actions.h"
#include "utils/input_info.h"
#include "utils/load.h"
#include "utils/options.h"
#include "utils/utils.h"
#include "wobbloid/wobbloid.h"

namespace {

// One binding per thread: a Scope made on the main thread is not seen by another, where the
// accessors would abort.
thread_local App* current_app = nullptr;

constexpr const char* GAME_FOLDER_NAME = "quimpa";
// Views the file's bytes in place as unsigned ones, without a copy, and wraps the shared samples
// as a resource of no fixed type; stream_pimlet_sounds() gets them back with share<Pcm>().
Result<Decoded_resource> decode_sound(std::string bytes, std::string_view) {
    Result<std::shared_ptr<const Pcm>> pcm =
        decode_ogg_vorbis(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    if (!pcm) return {pcm.error(), pcm.message()};
    return Decoded_resource::of(pcm.take());
}

// 8 << 20 is 8,388,608 bytes, the limit for one translation file and not for the folder as a
// whole.
constexpr size_t MAX_TRANSLATION_FILE_SIZE = size_t{8} << 20;

// Folds one status into a running result. The first failure gives the error code and later ones
// add a line of text: A then B ends with A's code and "A\nB". A success changes nothing, so a file
// that loads cannot wipe out an earlier failure.
void add_problem(Status& result, const Status& problem) {
    if (problem.ok()) return;
    if (result.ok()) result.error = problem.error;
    if (!result.message.empty()) result.message += "\n";
    result.message += problem.message;
}

// The folder's "<locale>.txt" files, then its subfolders': a subfolder's texts win over those above it.
Status load_translation_folder(Translation_catalogue& catalogue, const Resource_tree& tree,
                               const std::string& folder) {
    // A folder that cannot be listed fails as a whole, but for a subfolder the caller below merges
    // that failure and goes on with the next.
    Result<std::vector<std::string>> names = tree.list(folder);
    if (!names) return Status::failure(names.error(), names.message());
    Status result;
    std::vector<std::string> subfolders;
    for (const std::string& name : names.value()) {
        const std::string path = folder + "/" + name;
        // The listing marks a folder with a final slash. It is cut off because the recursive call
        // adds its own: "translations" and "extra/" give "translations/extra".
        if (name.ends_with('/')) {
            subfolders.push_back(path.substr(0, path.size() - 1));
            continue;
        }
        if (!name.ends_with(".txt")) continue;
        Result<std::string> text = tree.read(path, MAX_TRANSLATION_FILE_SIZE);
        if (!text) {
            // The path goes into the message because several files' problems end up in one text;
            // the loop then continues with the other files.
            add_problem(result, Status::failure(text.error(), path + ": " + text.message()));
            continue;
        }
        // Dropping the four characters of ".txt" leaves the locale, so "fr.txt" loads as "fr".
        add_problem(result, catalogue.load_text(name.substr(0, name.size() - 4), text.value(), path));
    }
    // Waits until the loop above has loaded this folder's own files, since load order is what lets
    // the deeper texts win.
    for (const std::string& subfolder : subfolders)
        add_problem(result, load_translation_folder(catalogue, tree, subfolder));
    return result;
}
constexpr Color BACKGROUND{0x1c / 255.0, 0x1f / 255.0, 0x2b / 255.0, 1};

}  // namespace

// start() ranks services by their position here, matching on the node's name. A service whose name
// is not listed sorts behind the listed ones.
const std::vector<std::string_view>& App::service_order() {
    // Config before Debug, which reads the build kind; both files are loaded before Options and
    // Input_info read them; Season before Pimlet_config; Titles before Wobbloid.
    static const std::vector<std::string_view> order = {
        "Config", "Debug",   "Options",  "Load",          "Input_info",    "Collisions",
        "Utils",  "Network", "Client",   "Server",        "Timeline",      "Music",
        "Season", "Titles",  "Wobbloid", "Pimlet_config", "Object_spawner"};
    return order;
}

// `command_line_` reads `setup_.args` and not the parameter, which has been moved from by then;
// that relies on `setup_` being declared first. The services are only created here, and enter the
// tree in start().
App::App(App_setup setup) : setup_(std::move(setup)), command_line_(setup_.args) {
    Scope scope(*this);
    data_dir_ = setup_.data_dir.empty() ? user_data_dir(GAME_FOLDER_NAME) : setup_.data_dir;
    // The leading :: picks the free function, which the member of the same name would otherwise
    // hide.
    system_locale_ = setup_.system_locale.empty() ? ::system_locale() : setup_.system_locale;

    // Kept beside `clock_` even in headless runs: the profiler measures real durations, while the
    // virtual clock stands still between calls of advance_virtual_clock().
    real_clock_ = std::make_unique<Real_clock>();
    if (setup_.headless) {
        clock_ = std::make_unique<Virtual_clock>();
    } else {
        clock_ = std::make_unique<Real_clock>();
    }
    // A seed from the set-up wins. Headless runs fall back to 1 so that they repeat, and others
    // mix the time with the process number, so two processes started in the same microsecond still
    // differ.
    local_random_.seed(setup_.seed != 0
                           ? setup_.seed
                           : (setup_.headless ? 1
                                              : static_cast<uint64_t>(monotonic_usec()) ^
                                                    (static_cast<uint64_t>(process_id()) << 32)));

    tree_ = std::make_unique<SceneTree>();
    input_ = std::make_unique<Input>(!setup_.headless);
    input_->map = input_actions::game_input_map();
    // Before the window brings up SDL's game controllers.
    if (!setup_.headless) Gamepads::use_positional_buttons();
    display_ =
        setup_.headless ? std::unique_ptr<Display>(std::make_unique<Headless_display>()) : make_sdl_display();
    // The sink holds a bare pointer to the Input, so events may be polled only while that object
    // lives.
    if (auto* window = dynamic_cast<Sdl_display*>(display_.get())) {
        window->set_event_sink(
            [input = input_.get()](const SDL_Event& event) { input->handle_sdl_event(event); });
    }
    audio_ = std::make_unique<Audio_server>();
    translations_ = std::make_unique<Translation_catalogue>();
    // Set before any text is loaded, because load_translations() carries the locale over from this
    // catalogue.
    translations_->set_locale(system_locale_);
    resources_ = std::make_unique<Resource_tree>(setup_.resource_dir);
    decoders_ = std::make_unique<Decoder_registry>();
    add_image_decoders(*decoders_);
    decoders_->add(".ogg", decode_sound);
    scenes_ = std::make_unique<Scene_registry>();
    register_scenes(*scenes_);
    loader_ = std::make_unique<Threaded_loader>(*resources_, *decoders_);

    // add_service() keeps ownership in `pending_services_` and returns the concrete type. The
    // pointers stored from here on stay good when start() hands the services to the tree, as only
    // the owner changes and not the object.
    config_ = &add_service<Config>(Config::Setup{.release = setup_.release,
                                                 .version_setting = setup_.version_setting,
                                                 .data_dir = data_dir_,
                                                 .resource_dir = setup_.resource_dir});

    Debug::Setup debug_setup;
    debug_setup.release = setup_.release;
    debug_setup.args = command_line_;
    debug_setup.data_dir = data_dir_;
    debug_setup.clock = clock_.get();
    debug_setup.profiler_clock = real_clock_.get();
    debug_setup.out = setup_.out;
    debug_setup.halt = setup_.halt;
    debug_ = &add_service<Debug>(std::move(debug_setup));
    options_ = &add_service<Options>();
    load_ = &add_service<Load>();
    input_info_ = &add_service<Input_info>(*input_);
    collisions_ = &add_service<Collisions>();
    utils_ = &add_service<Utils>();
    network_ = &add_service<Network>();
    client_ = &add_service<Client>(*network_);
    server_ = &add_service<Server>(*network_, *client_);
    timeline_ = &add_service<Timeline>(*config_, *network_, *client_, *server_);
    music_ = &add_service<Music>(
        *audio_, setup_.sound_loader ? setup_.sound_loader : Music::resource_loader(*resources_, *decoders_));
    season_ = &add_service<Season>();
    titles_ = &add_service<Titles>();
    wobbloid_ = &add_service<Wobbloid>();
    pimlet_config_ = &add_service<Pimlet_config>();
    // Headless runs stay silent and start fast; the real program streams the pimlets' sound banks.
    if (!setup_.headless) stream_pimlet_sounds();
}

// Joins the two callbacks through one map that both hold by shared pointer: the first fills it,
// the second looks sounds up, and it lives as long as either callback does.
void App::stream_pimlet_sounds() {
    auto sounds = std::make_shared<std::map<std::string, std::shared_ptr<const Pcm>, std::less<>>>();
    // For a path without a slash rfind() gives npos, and npos + 1 wraps to 0, so the whole path is
    // taken as the name.
    pimlet_config_->stream_sound = [sounds](const std::string& path) {
        // Bank paths name the file without its folder's prefix or extension, as `stream` takes it.
        const std::string_view name = std::string_view(path).substr(path.rfind('/') + 1);
        Result<Decoded_resource> streamed = ::load().stream(name);
        if (!streamed) {
            ::debug().print("Could not stream ", path, ": ", streamed.message());
            // Nothing is stored for a failed sound, so `loaded_sound` later answers null for it,
            // as for a path that was not asked for.
            return;
        }
        (*sounds)[path] = streamed.value().share<Pcm>();
    };
    pimlet_config_->loaded_sound = [sounds](const std::string& path) -> std::shared_ptr<const Pcm> {
        const auto found = sounds->find(path);
        return found == sounds->end() ? nullptr : found->second;
    };
}

// Binds the App again because services may use the global accessors while they are torn down.
// Members destroyed after this body no longer have that binding.
App::~App() {
    Scope scope(*this);
    // Services leave in the reverse order of their start, so each can still reach those it needs.
    for (auto it = services_.rbegin(); it != services_.rend(); ++it) {
        Node* service = *it;
        // remove_child() hands back the owner, which is dropped at once, so the service is
        // destroyed here and not when the tree goes.
        if (service->parent()) service->parent()->remove_child(*service);
    }
    services_.clear();
    tree_.reset();
    // Still holds services only when start() did not run; otherwise they were moved out there.
    pending_services_.clear();
}

// A second call does nothing, and the flag is set first so that a call from within the start-up
// returns too. Failures on the way do not stop it: they are kept until Debug is in the tree and
// can print them.
void App::start() {
    if (started_) return;
    started_ = true;
    Scope scope(*this);

    const Status translations = load_translations();
    const Status opened = display_->open("", true);
    // Headless runs keep the silent mixer, which moves on with the virtual clock.
    const Status sound = setup_.headless ? Status::success() : audio_->open_device();
    if (opened && (!setup_.headless || setup_.record_drawing)) {
        // Through the tree, so that a pack's pictures stand in for the base ones.
        renderer_ = display_->create_renderer([this](const std::string& path) -> std::optional<Byte_array> {
            // The game names its pictures without an extension; they are PNG files.
            const bool named_bare = std::filesystem::path(path).extension().empty();
            // "ui/door" is read as "ui/door.png". A name with a dot in it, such as "door.v2",
            // counts as having an extension and is read as it stands.
            Result<std::string> bytes =
                resources_->read(named_bare ? path + ".png" : path, MAX_RESOURCE_FILE_SIZE);
            if (!bytes) return std::nullopt;
            return Byte_array(bytes.value().begin(), bytes.value().end());
        });
        drawer_ = std::make_unique<Tree_drawer>();
    }

    // The services start in the fixed order as they enter the tree.
    std::vector<std::unique_ptr<Node>> services = std::move(pending_services_);
    // A moved-from vector may hold anything valid, so it is emptied explicitly.
    pending_services_.clear();
    // The key is the position in service_order(). Unlisted names all get end() and, the sort being
    // stable, keep the order in which they were added.
    std::stable_sort(services.begin(), services.end(), [](const auto& a, const auto& b) {
        const auto& order = service_order();
        return std::find(order.begin(), order.end(), a->name()) <
               std::find(order.begin(), order.end(), b->name());
    });
    for (auto& service : services) {
        Node& added = tree_->root().add_child(std::move(service));
        // Recorded in start order, which the destructor walks backwards.
        services_.push_back(&added);
        started_services_.push_back(added.name());
        if (&added == debug_) {
            // Debug is up: report what went wrong before it could be told.
            if (!translations) debug_->print("Translations: ", translations.message);
            if (!opened) debug_->print("Could not open the window: ", opened.message);
            if (!sound) debug_->print(sound.message);
        }
    }
    // run() then leaves before its first frame; step() does not look at this request.
    if (!opened) request_quit();

    const std::string main_scene = setup_.main_scene.value_or(std::string(Load::TITLE_SCREEN));
    if (!main_scene.empty()) load_->open_main_scene(main_scene);
}

// Fills a new catalogue and puts it in place even if some files failed, so the texts that did load
// are usable. Starting empty keeps texts of an earlier load from lingering.
Status App::load_translations() {
    Translation_catalogue fresh;
    fresh.set_locale(translations_->locale());
    const Status loaded = load_translation_folder(fresh, *resources_, "translations");
    *translations_ = std::move(fresh);
    return loaded;
}

void App::set_loader(std::unique_ptr<Resource_loader> loader) {
    loader_ = std::move(loader);
}

// For headless runs only: the cast is unchecked and relies on the constructor having made a
// Virtual_clock. Tick 1 is 16,666 us, tick 3 is 50,000 and tick 60 is 1,000,000, whereas adding
// 16,666 sixty times would give 999,960.
void App::advance_virtual_clock() {
    ++ticks_;
    // Exact on the tick count, so 60 steps are exactly one second.
    static_cast<Virtual_clock&>(*clock_).set_usec(ticks_ * 1000000 / PHYSICS_TICKS_PER_SECOND);
}

void App::draw_frame() {
    // `renderer_` and `drawer_` are made together in start(), so this one test covers both.
    if (!renderer_) return;
    renderer_->begin_frame(BACKGROUND);
    drawer_->draw(tree_->root(), *renderer_);
    renderer_->end_frame();
}

// Takes the same 1/60 s for physics, frame and sound, whatever the real time. The virtual clock
// moves first, so code in the tick reads the new time.
void App::step() {
    Scope scope(*this);
    if (!started_) start();
    constexpr double tick = 1.0 / PHYSICS_TICKS_PER_SECOND;
    if (setup_.headless) advance_virtual_clock();
    physics_step(tick);
    process_step(tick);
    audio_->step(tick);
    draw_frame();
}

void App::physics_step(double delta) {
    input_->begin_physics_tick();
    tree_->physics_step(delta);
    input_->end_physics_tick();
}

void App::process_step(double delta) {
    input_->begin_frame();
    tree_->process_step(delta);
    input_->end_frame();
}

// Collects elapsed time in `pending` and spends it in fixed ticks, so physics does not depend on
// the frame rate. A frame of 0.040 s runs two ticks and leaves about 0.0067 s for the next one.
int App::run(const std::function<bool()>& stop_requested) {
    Scope scope(*this);
    if (!started_) start();
    constexpr double tick = 1.0 / PHYSICS_TICKS_PER_SECOND;
    constexpr int max_ticks_per_frame = 8;  // past this the game slows down rather than spiral
    // Read after start(), so that loading time does not count as the first frame.
    uint64_t last = clock_->usec();
    double pending = 0;
    while (!quit_requested_) {
        if (!display_->poll_events()) break;
        if (stop_requested && stop_requested()) break;
        // Without this, headless time would stand still, `frame` would be 0 and no tick would come
        // due.
        if (setup_.headless) advance_virtual_clock();
        const uint64_t now = clock_->usec();
        // A stall of 3 s counts as 0.25 s, for physics as well as for the frame and the sound.
        const double frame = std::min(static_cast<double>(now - last) / 1e6, 0.25);
        last = now;
        pending += frame;
        int ticks = 0;
        while (pending >= tick && ticks < max_ticks_per_frame) {
            physics_step(tick);
            pending -= tick;
            ++ticks;
        }
        // Drops the backlog: 0.25 s makes 15 ticks due, 8 run and the other 7 are forgotten, so
        // they do not burden the next frame.
        if (ticks == max_ticks_per_frame) pending = 0;
        process_step(frame);
        audio_->step(frame);
        draw_frame();
        display_->present();
        // Gives the processor a rest when frames come faster than 2 ms, as when presenting does
        // not wait for the screen.
        if (!setup_.headless && frame < 0.002) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return 0;
}

App& App::current() {
    if (!current_app) {
        // A service reached outside any App is a programming error with no sane fallback.
        std::fputs("No App is bound: use App::Scope\n", stderr);
        std::abort();
    }
    return *current_app;
}

// For callers that can do without an App; current() ends the program instead.
App* App::current_or_null() {
    return current_app;
}

// Remembers the App bound before, so scopes nest: inside A, a scope for B gives A back when it
// ends. They must end on their own thread, in reverse order.
App::Scope::Scope(App& app) : previous_(current_app) {
    current_app = &app;
}

App::Scope::~Scope() {
    current_app = previous_;
}

void App::erase_development_bindings() {
    input_->map.action_erase_events(input_actions::DEBUG_TEST);
    input_->map.action_erase_events(input_actions::CONSOLE);
}

Menu_run_data& App::menu_run_data() {
    if (!menu_run_data_) menu_run_data_ = std::make_unique<Menu_run_data>();
    return *menu_run_data_;
}

// A draw made on one peer alone would put its generator out of step with the others'.
Random_generator& App::shared_random() {
    return network_->prng;
}

std::string tr(std::string_view key) {
    return App::current().translations().tr(key);
}

// In headless runs this follows the virtual clock and so moves only with the ticks.
int64_t engine_msec() {
    return static_cast<int64_t>(App::current().clock().msec());
}

// This and the accessors below look the App up at each call. A reference they return must not be
// kept beyond that App's life.
Config& config() {
    return App::current().config();
}
Debug& debug() {
    return App::current().debug();
}
Options& options() {
    return App::current().options();
}
Load& load() {
    return App::current().load();
}
Collisions& collisions() {
    return App::current().collisions();
}
Utils& utils() {
    return App::current().utils();
}
Network& network() {
    return App::current().network();
}
Client& client() {
    return App::current().client();
}
Server& server() {
    return App::current().server();
}
Timeline& timeline() {
    return App::current().timeline();
}
Music& music() {
    return App::current().music();
}
Season& season() {
    return App::current().season();
}
Titles& titles() {
    return App::current().titles();
}
Wobbloid& wobbloid() {
    return App::current().wobbloid();
}
Pimlet_config& pimlet_config() {
    return App::current().pimlet_config();
}
