#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/error.h"
#include "engine/render/fonts.h"
#include "engine/render/letterbox.h"
#include "engine/render/lru_cache.h"
#include "engine/render/renderer.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;

// Draws through an SDL_Renderer it does not own, scaling the logical frame to the output with bars.
// Every shape goes through SDL_RenderGeometry, so any transform (turned, mirrored) is drawn as is.
class Sdl_renderer : public Renderer {
  public:
    static constexpr size_t TEXT_CACHE_ENTRIES = 512;
    static constexpr size_t TEXT_CACHE_BYTES = size_t{64} << 20;
    static constexpr int TURNED_PIECES = 8;  // a turned texture is drawn as that many rows and columns

    Sdl_renderer(SDL_Renderer* renderer, Texture_source textures);
    ~Sdl_renderer() override;
    Sdl_renderer(const Sdl_renderer&) = delete;
    Sdl_renderer& operator=(const Sdl_renderer&) = delete;

    void begin_frame(Color clear) override;
    void submit(const Draw_command& command) override;
    void end_frame() override;
    Vector2 texture_size(const std::string& path) override;
    Vector2 text_size(const std::string& font, int size, std::string_view text) override;

    // The frame drawn so far, as a PNG: before the display presents it, which discards it.
    Status save_screenshot(const std::filesystem::path& file);

    const Letterbox& letterbox() const { return letterbox_; }
    size_t cached_texts() const { return texts_.size(); }

  private:
    struct Texture_deleter {
        void operator()(SDL_Texture* texture) const;
    };
    using Texture_ptr = std::unique_ptr<SDL_Texture, Texture_deleter>;
    struct Loaded_texture {
        Texture_ptr texture;
        Vector2 size;
    };

    const Loaded_texture& texture(const std::string& path);
    const Loaded_texture* text_texture(const Draw_command& command);
    void draw_textured_quad(SDL_Texture* texture, Vector2 texture_size, const Draw_command& command);
    void draw_polyline(const std::vector<Vector2>& local, const Draw_command& command);
    void draw_triangles(const std::vector<Vector2>& screen_points, const std::vector<int>& indices,
                        const Draw_command& command);
    void set_clip(Rect2 clip);
    Vector2 to_output(Vector2 logical) const { return letterbox_.to_window(logical); }

    SDL_Renderer* renderer_;
    Texture_source textures_;
    std::map<std::string, Loaded_texture, std::less<>> loaded_;
    Font_library fonts_;
    Lru_cache<Loaded_texture> texts_{TEXT_CACHE_ENTRIES, TEXT_CACHE_BYTES};
    Letterbox letterbox_;
    Rect2 clip_;
    bool clip_set_ = false;
    std::vector<SDL_Vertex> vertices_;
};
