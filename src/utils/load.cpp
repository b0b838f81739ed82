/*
 * Preloads scenes, switches between them and mounts resource packs. Each preloaded name has one
 * entry that moves between three states: a request makes it IN_PROGRESS, a switch to another scene
 * makes it CANCELED, and taking or dropping its files returns it to NOT_LOADED. A switch takes the
 * preloaded files if there are any and otherwise loads on the spot, then cancels the other
 * preloads, builds the new scene and queues the old one for freeing. Cancelled loads still running
 * are retried by a timer until they can be dropped.
 */
#include "utils/load.h"

#include "app.h"
#include "engine/i18n/translation.h"
#include "engine/resources/pack_location.h"
#include "engine/resources/resource_tree.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/timer.h"
#include "utils/config.h"
#include "utils/debug.h"
#include "utils/options.h"

namespace {

constexpr std::string_view SOUND_FOLDER = "assets/sounds/";
constexpr std::string_view SOUND_EXTENSION = ".ogg";

}  // namespace

const char* load_status_name(Load::Load_status status) {
    switch (status) {
        case Load::Load_status::NOT_LOADED: return "NOT_LOADED";
        case Load::Load_status::IN_PROGRESS: return "IN_PROGRESS";
        case Load::Load_status::CANCELED: return "CANCELED";
    }
    return "NOT_LOADED";
}

// The timer is one-shot: cancel_callback starts it again itself, and only while a cancelled load
// is still running.
Load::Load() : Node("Load"), timer(emplace_child<Timer>("Timer")) {
    timer.one_shot = true;
    timer.wait_time = CANCEL_RETRY_SECONDS;
    timer.timeout.connect(*this, [this] { cancel_callback(); });
}

// The pointer leads into background_loads_, so it is valid only until the next entry is added,
// when the vector may move its elements.
Load::Background_load* Load::find(std::string_view name) {
    for (Background_load& load : background_loads_) {
        if (load.name == name) return &load;
    }
    return nullptr;
}

Load::Load_status Load::status_of(std::string_view name) const {
    for (const Background_load& load : background_loads_) {
        if (load.name == name) return load.status;
    }
    return Load_status::NOT_LOADED;
}

// Safe to repeat for a name: entries are reused and never removed, so each name has one entry at
// most, and a load in progress is left alone.
void Load::load_background(std::string_view name) {
    debug().print("Preload ", name);
    Background_load* load = find(name);
    if (load == nullptr) {
        Background_load& added = background_loads_.emplace_back();
        added.name = name;
        start_background_load(added);
        return;
    }
    switch (load->status) {
        case Load_status::NOT_LOADED: start_background_load(*load); break;
        // Its load, running or finished, is taken up again rather than started twice.
        case Load_status::CANCELED: load->status = Load_status::IN_PROGRESS; break;
        case Load_status::IN_PROGRESS: break;
    }
}

// Expects an entry without a ticket. An unregistered name still becomes IN_PROGRESS, with ticket 0
// and the reason in failure; the error comes out when the scene is taken.
void Load::start_background_load(Background_load& load) {
    App& app = App::current();
    load.status = Load_status::IN_PROGRESS;
    load.failure.clear();
    if (const Scene_entry* entry = app.scenes().find(load.name)) {
        load.ticket = app.loader().request(entry->resources);
    } else {
        load.failure = "no scene is registered under " + load.name;
    }
}

Node* Load::switch_scene(Node& current, std::string_view next) {
    const std::string name(next);
    Profiler& profiler = debug().profiler();
    profiler.start("Loading scene");
    Result<Loaded_scene> loaded = take_or_load(name);
    // Only a switch that happens moves on from the current screen's choices.
    if (loaded) cancel_all_but(name);
    profiler.stop("Loading scene");
    if (!loaded) {
        debug().print("ERROR: could not load scene ", name, ": ", loaded.message(),
                      "; staying on the current scene");
        return nullptr;
    }

    // Drops the preloads just cancelled without waiting for the timer. The entry of the scene
    // being opened is already NOT_LOADED, so it is passed over.
    cancel_callback();

    // Built before the current scene is queued for freeing, so a builder that gives nothing leaves
    // the player on a working screen.
    std::unique_ptr<Node> instance = instantiate(loaded.value());
    if (!instance) return nullptr;
    current.queue_free();
    return &App::current().tree().root().add_child(std::move(instance));
}

// A CANCELED entry is used as well, since its ticket is held until cancel_callback drops it. If
// the preload failed, the scene is loaded directly, so a switch fails only when that second
// attempt does too.
Result<Loaded_scene> Load::take_or_load(const std::string& name) {
    Background_load* preloaded = find(name);
    if (preloaded != nullptr && preloaded->status != Load_status::NOT_LOADED) {
        // Reset before taking, so the entry can be requested afresh whether or not the take
        // succeeds.
        preloaded->status = Load_status::NOT_LOADED;
        debug().print("Loading preloaded scene ", name);
        Result<Loaded_scene> taken = take_preloaded(*preloaded);
        if (taken) return taken;
        debug().print("WARNING: the preload of scene ", name, " failed (", taken.message(),
                      "); loading it at once");
        return scene(name);
    }
    debug().print("WARNING: loading not preloaded scene ", name);
    // Keeps every screen's list of preloads complete during development.
    if (debug().CRASH_IF_NOT_PRELOADED) debug().halt("Scene " + name + " was not preloaded");
    return scene(name);
}

// The ticket is cleared from the entry first, so it can't be taken or dropped a second time.
// Ticket 0 means the request was never made, and the stored failure tells why.
Result<Loaded_scene> Load::take_preloaded(Background_load& load) {
    const Load_ticket ticket = load.ticket;
    load.ticket = 0;
    if (ticket == 0) return {Error::ERR_DOES_NOT_EXIST, load.failure};
    App& app = App::current();
    Result<Loaded_files> files = app.loader().take(ticket);
    if (!files) return {files.error(), files.message()};
    const Scene_entry* entry = app.scenes().find(load.name);
    if (entry == nullptr) return {Error::ERR_DOES_NOT_EXIST, "no scene is registered under " + load.name};
    return Loaded_scene{load.name, entry->build, files.take()};
}

// Only marks the entries; their files are released by cancel_callback. Entries that are NOT_LOADED
// hold no ticket and stay as they are.
void Load::cancel_all_but(std::string_view name) {
    for (Background_load& load : background_loads_) {
        if (load.name != name && load.status != Load_status::NOT_LOADED) load.status = Load_status::CANCELED;
    }
}

std::unique_ptr<Node> Load::instantiate(const Loaded_scene& loaded) {
    Profiler& profiler = debug().profiler();
    profiler.start("Instantiate scene");
    std::unique_ptr<Node> instance = loaded.instantiate();
    // Stopped before the result is checked, so the profiler section is closed on failure too.
    profiler.stop("Instantiate scene");
    if (!instance)
        debug().print("ERROR: scene ", loaded.name, " built nothing; staying on the current scene");
    return instance;
}

// Handles each cancelled entry by itself. With one load finished and one running, the first is
// dropped now and the second waits for the timer. An entry taken up again by load_background in
// the meantime is IN_PROGRESS and is skipped.
void Load::cancel_callback() {
    Profiler& profiler = debug().profiler();
    profiler.start("Canceling preloading");
    Resource_loader& loader = App::current().loader();
    bool still_running = false;
    for (Background_load& load : background_loads_) {
        if (load.status != Load_status::CANCELED) continue;
        // A failed load has finished too: waiting for it would retry every second for the rest of the run.
        if (load.ticket != 0 && loader.status(load.ticket) == Load_state::RUNNING) {
            still_running = true;
            continue;
        }
        debug().print("Unload ", load.name);
        if (load.ticket != 0) loader.drop(load.ticket);
        load.ticket = 0;
        load.failure.clear();
        load.status = Load_status::NOT_LOADED;
    }
    profiler.stop("Canceling preloading");
    // A direct call, as from switch_scene, may find the timer already counting; the check lets
    // that countdown finish instead of starting it over.
    if (still_running && timer.is_stopped()) timer.start(CANCEL_RETRY_SECONDS);
}

// Loads on the calling thread, which waits for the files. It neither reads nor changes the preload
// entries, so a background load of the same scene goes on unaffected.
Result<Loaded_scene> Load::scene(std::string_view name) const {
    App& app = App::current();
    const Scene_entry* entry = app.scenes().find(name);
    if (entry == nullptr)
        return {Error::ERR_DOES_NOT_EXIST, "no scene is registered under " + std::string(name)};
    Result<Loaded_files> files = load_now(app.resources(), app.decoders(), entry->resources);
    if (!files) return {files.error(), files.message()};
    return Loaded_scene{std::string(name), entry->build, files.take()};
}

std::unique_ptr<Node> Load::instance(std::string_view name) {
    Result<Loaded_scene> loaded = scene(name);
    if (!loaded) {
        debug().print("ERROR: could not load scene ", name, ": ", loaded.message());
        return nullptr;
    }
    // Not timed: scenes built inside another scene's builder would nest the section.
    std::unique_ptr<Node> built = loaded.value().instantiate();
    if (!built) debug().print("ERROR: scene ", name, " built nothing");
    return built;
}

Node* Load::open_main_scene(std::string_view name) {
    App& app = App::current();
    // Checked ahead of scene(), which would report the missing name as an error; here it is an
    // accepted case and returns without a log line.
    if (app.scenes().find(name) == nullptr) return nullptr;
    Result<Loaded_scene> loaded = scene(name);
    if (!loaded) {
        debug().print("ERROR: could not load scene ", name, ": ", loaded.message());
        return nullptr;
    }
    std::unique_ptr<Node> instance = instantiate(loaded.value());
    if (!instance) return nullptr;
    return &app.tree().root().add_child(std::move(instance));
}

// Returns the result of the mount alone: a failure to load translations is logged but doesn't turn
// a mounted pack into an error.
Status Load::load_resource_pack(std::string_view name) {
    App& app = App::current();
    const Pack_location where{.release = config().release,
                              .mobile = config().mobile,
                              .pack_path = config().pack_path,
                              .resource_dir = app.resource_dir()};
    // The tree may not change under a running load.
    app.loader().wait_idle();
    const Status mounted = app.resources().mount_file(resource_pack_file(where, name));
    if (mounted) {
        // Read again after mounting, so that texts brought by the pack are picked up.
        const Status translations = app.load_translations();
        if (!translations) debug().print("Translations: ", translations.message);
    } else {
        debug().print("Could not load \"", name, "\" resource pack");
    }
    // Set on both paths and after the translations are loaded, so the player's chosen locale
    // applies to the current texts.
    app.translations().set_locale(options().locale);
    return mounted;
}

// The name may contain folders: "ui/click" leads to "assets/sounds/ui/click.ogg". The same path
// string serves as request and as lookup key, and the resource is returned by value because the
// loaded files end with this call.
Result<Decoded_resource> Load::stream(std::string_view name) const {
    App& app = App::current();
    const std::string path = std::string(SOUND_FOLDER) + std::string(name) + std::string(SOUND_EXTENSION);
    Result<Loaded_files> loaded = load_now(app.resources(), app.decoders(), {path});
    if (!loaded) return {loaded.error(), loaded.message()};
    return *loaded.value().find(path);
}
