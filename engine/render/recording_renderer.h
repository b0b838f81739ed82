#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/render/fonts.h"
#include "engine/render/renderer.h"

// Draws nothing and keeps the draw list of the last frame, so that tests can ask what was drawn where.
// Textures are read and decoded for their sizes; text is measured with the real fonts.
class Recording_renderer : public Renderer {
  public:
    explicit Recording_renderer(Texture_source textures = {});

    void begin_frame(Color clear) override;
    void submit(const Draw_command& command) override { commands_.push_back(command); }
    void end_frame() override { ++frames_; }
    Vector2 texture_size(const std::string& path) override;
    Vector2 text_size(const std::string& font, int size, std::string_view text) override;

    const std::vector<Draw_command>& commands() const { return commands_; }
    Color clear_color() const { return clear_; }
    uint64_t frames() const { return frames_; }

    // The commands drawing that texture, or that text, in drawing order.
    std::vector<const Draw_command*> with_texture(const std::string& path) const;
    std::vector<const Draw_command*> with_text(const std::string& text) const;

  private:
    Texture_source textures_;
    std::map<std::string, Vector2, std::less<>> texture_sizes_;
    Font_library fonts_;
    std::vector<Draw_command> commands_;
    Color clear_;
    uint64_t frames_ = 0;
};
