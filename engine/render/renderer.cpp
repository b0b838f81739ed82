/*
 * Holds the renderer-independent parts of drawing: placing a command's rectangle on the screen,
 * and a texture source that reads files below one folder.
 */
#include "engine/render/renderer.h"

#include "engine/os/file.h"

namespace {

// Far above any sheet of the game: a bigger file is not a picture we made.
constexpr size_t MAX_TEXTURE_FILE_BYTES = size_t{64} << 20;

}  // namespace

Renderer::~Renderer() = default;

std::array<Vector2, 4> Draw_command::corners() const {
    const Vector2 a = dest.position, b = dest.position + dest.size;
    // Each corner is transformed separately, so a rotated or skewed rectangle keeps its true shape
    // instead of becoming a bounding box.
    return {transform.xform(a), transform.xform({b.x, a.y}), transform.xform(b), transform.xform({a.x, b.y})};
}

Texture_source files_under(std::filesystem::path folder) {
    return [folder = std::move(folder)](const std::string& path) -> std::optional<Byte_array> {
        const std::filesystem::path relative(path);
        if (path.empty() || relative.is_absolute()) return std::nullopt;
        // Checked step by step, so "a/../b" is refused even though it would stay inside the
        // folder.
        for (const auto& step : relative) {
            if (step == "..") return std::nullopt;
        }
        Result<std::string> bytes = read_file(folder / relative, MAX_TEXTURE_FILE_BYTES);
        if (!bytes) return std::nullopt;
        const std::string& data = bytes.value();
        return Byte_array(data.begin(), data.end());
    };
}
