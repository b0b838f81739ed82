/*
 * Stores submitted commands for later lookup and answers size questions without a window. Texture
 * sizes come from decoding the picture once and are kept across frames, while the command list
 * lasts until the next begin_frame().
 */
#include "engine/render/recording_renderer.h"

#include <SDL.h>

#include "engine/render/image.h"

Recording_renderer::Recording_renderer(Texture_source textures) : textures_(std::move(textures)) {}

void Recording_renderer::begin_frame(Color clear) {
    clear_ = clear;
    commands_.clear();
}

// The decoded surface is dropped at once and only its size is kept. A failed read or decode is
// stored as a zero size, so the source is asked once per path.
Vector2 Recording_renderer::texture_size(const std::string& path) {
    if (auto known = texture_sizes_.find(path); known != texture_sizes_.end()) return known->second;
    Vector2 size;
    if (textures_) {
        if (std::optional<Byte_array> bytes = textures_(path)) {
            if (Surface_ptr image = decode_image(*bytes)) size = {double(image->w), double(image->h)};
        }
    }
    texture_sizes_.emplace(path, size);
    return size;
}

Vector2 Recording_renderer::text_size(const std::string& font, int size, std::string_view text) {
    return fonts_.measure(font, size, text);
}

// The pointers lead into commands_, so use them before the next submit() or begin_frame().
std::vector<const Draw_command*> Recording_renderer::with_texture(const std::string& path) const {
    std::vector<const Draw_command*> found;
    for (const Draw_command& command : commands_) {
        if (command.kind == Draw_kind::TEXTURE && command.texture == path) found.push_back(&command);
    }
    return found;
}

std::vector<const Draw_command*> Recording_renderer::with_text(const std::string& text) const {
    std::vector<const Draw_command*> found;
    for (const Draw_command& command : commands_) {
        if (command.kind == Draw_kind::TEXT && command.text == text) found.push_back(&command);
    }
    return found;
}
