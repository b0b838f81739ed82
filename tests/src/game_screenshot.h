#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/render/display.h"
#include "engine/render/screenshot_support.h"
#include "engine/render/sdl_renderer.h"
#include "engine/render/tree_drawer.h"
#include "engine/resources/resource_decoders.h"
#include "engine/resources/resource_tree.h"

// A renderer on the display that reads the game's pictures from its resources: the rig's sheets are
// named without their extension, the others with it.
inline std::unique_ptr<Renderer> game_renderer(Sdl_display& display, Resource_tree& resources) {
    return display.create_renderer([&resources](const std::string& path) -> std::optional<Byte_array> {
        const bool named = path.size() > 4 && path.compare(path.size() - 4, 4, ".png") == 0;
        Result<std::string> bytes = resources.read(named ? path : path + ".png", MAX_RESOURCE_FILE_SIZE);
        if (!bytes) return std::nullopt;
        return Byte_array(bytes.value().begin(), bytes.value().end());
    });
}

// One frame of a scene tree on the real window, saved and read back (draw_and_save).
class Game_screenshot {
  public:
    // False, with the reason, when there is no display: the test then skips.
    Status open(const std::string& title, Resource_tree& resources) {
        if (Status opened = display_.open(title, false); !opened) return opened;
        made_ = game_renderer(display_, resources);
        return made_ ? Status::success() : Status::failure(Error::ERR_CANT_CREATE, "no renderer");
    }
    // The saved frame, or null with a failure.
    SDL_Surface* take(const Node& root, Color clear, const std::string& name) {
        image_ = draw_and_save(display_, renderer(), drawer_, root, clear, name);
        return image_.get();
    }
    Sdl_renderer& renderer() { return static_cast<Sdl_renderer&>(*made_); }
    const Letterbox& box() { return renderer().letterbox(); }

  private:
    Sdl_display display_;
    std::unique_ptr<Renderer> made_;
    Tree_drawer drawer_;
    Surface_ptr image_;
};
