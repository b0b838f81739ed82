#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/error.h"
#include "engine/resources/decoded_resource.h"
#include "engine/resources/resource_loader.h"
#include "engine/resources/scene_registry.h"
#include "engine/scene/node.h"

class Timer;

// Switches from one screen to the next, keeping the switch quick by loading in the background the scenes
// the current screen may lead to. Also reads the seasonal resource packs and the sounds streamed by name.
// Runs on the main thread only; the loader's threads share nothing with it.
class Load : public Node {
  public:
    enum class Load_status { NOT_LOADED, IN_PROGRESS, CANCELED };

    static constexpr double CANCEL_RETRY_SECONDS = 1.0;
    static constexpr std::string_view TITLE_SCREEN = "ui/menu/title_screen";

    struct Background_load {
        std::string name;
        Load_status status = Load_status::NOT_LOADED;
        Load_ticket ticket = 0;  // 0: none with the loader
        std::string failure;     // why it could not even be requested
    };

    Load();

    void load_background(std::string_view name);
    // The new instance under the root, with the current scene queued for freeing. None, with an error
    // logged, when the scene cannot be loaded: the current scene then stays as it is.
    [[nodiscard]] Node* switch_scene(Node& current, std::string_view next);
    // The scene loaded at once, without the background loader.
    Result<Loaded_scene> scene(std::string_view name) const;
    // The same, built at once; none, with the reason logged, when it cannot be had.
    std::unique_ptr<Node> instance(std::string_view name);
    // The first scene of a run, added under the root outside any switch. None when no scene is registered
    // under the name (the run goes on without one) or it cannot be loaded.
    Node* open_main_scene(std::string_view name);

    Status load_resource_pack(std::string_view name);
    // The sound "assets/sounds/<name>.ogg": decoded when a decoder is registered for it, else its bytes.
    Result<Decoded_resource> stream(std::string_view name) const;

    void cancel_callback();

    // Insertion order: every scene ever preloaded.
    const std::vector<Background_load>& background_loads() const { return background_loads_; }
    Load_status status_of(std::string_view name) const;  // NOT_LOADED for a name never preloaded
    Timer& timer;

  private:
    Background_load* find(std::string_view name);
    void start_background_load(Background_load& load);
    Result<Loaded_scene> take_or_load(const std::string& name);
    Result<Loaded_scene> take_preloaded(Background_load& load);
    void cancel_all_but(std::string_view name);
    std::unique_ptr<Node> instantiate(const Loaded_scene& loaded);

    std::vector<Background_load> background_loads_;
};

const char* load_status_name(Load::Load_status status);

Load& load();
