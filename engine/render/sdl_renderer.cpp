/*
 * Draws the logical frame with SDL, letterboxed into whatever size the output has. begin_frame()
 * fits the picture and paints the background, then each submit() sets the clip and turns its
 * command into triangles for SDL_RenderGeometry. Textures are loaded on first use and kept by
 * path, while rendered texts live in a bounded cache. Positions stay in logical space until the
 * vertices are built, where to_output() converts them. Showing the result is left to the display,
 * so save_screenshot() belongs between the last submit() and present().
 */
#include "engine/render/sdl_renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/render/image.h"
#include "engine/render/triangulate.h"

namespace {

Uint8 channel(double value) {
    // Written as a negated test so that NaN also ends up as 0. Above that, 0.5 gives 127.5,
    // rounded to 128, and anything over 1 gives 255.
    if (!(value > 0)) return 0;
    return static_cast<Uint8>(std::lround(std::min(value, 1.0) * 255));
}

SDL_Color sdl_color(const Color& color) {
    return {channel(color.r), channel(color.g), channel(color.b), channel(color.a)};
}

SDL_FPoint point(Vector2 p) {
    return {static_cast<float>(p.x), static_cast<float>(p.y)};
}

std::string text_key(const Draw_command& command) {
    // The colour is applied when drawing, so one rendering serves every tint and fade of a text.
    return command.font + '\n' + std::to_string(command.font_size) + '\n' + command.text;
}

}  // namespace

void Sdl_renderer::Texture_deleter::operator()(SDL_Texture* texture) const {
    SDL_DestroyTexture(texture);
}

Sdl_renderer::Sdl_renderer(SDL_Renderer* renderer, Texture_source textures)
    : renderer_(renderer), textures_(std::move(textures)) {}

Sdl_renderer::~Sdl_renderer() = default;

void Sdl_renderer::begin_frame(Color clear) {
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    // Fitted anew each frame, so a resized window is followed. An output of 1280x1024 gives a
    // scale of 2/3, a 1280x720 picture and bars of 152 above and below.
    letterbox_ = Letterbox::fit({LOGICAL_WIDTH, LOGICAL_HEIGHT}, {double(width), double(height)});
    // The last frame's clip would cut off the background fill below. Clearing clip_set_ makes the
    // next set_clip() apply its area even if it equals the old one.
    SDL_RenderSetClipRect(renderer_, nullptr);
    clip_set_ = false;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    // Black over the whole output first, which leaves the bars black once the picture area is
    // filled with the clear colour.
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    const SDL_Color background = sdl_color(clear);
    SDL_SetRenderDrawColor(renderer_, background.r, background.g, background.b, 255);
    const Rect2& picture = letterbox_.viewport;
    const SDL_FRect area{float(picture.position.x), float(picture.position.y), float(picture.size.x),
                         float(picture.size.y)};
    SDL_RenderFillRectF(renderer_, &area);
}

void Sdl_renderer::end_frame() {
    // The display shows the frame: a screenshot can still be taken before that.
}

const Sdl_renderer::Loaded_texture& Sdl_renderer::texture(const std::string& path) {
    if (auto found = loaded_.find(path); found != loaded_.end()) return found->second;
    // A texture that cannot be had is remembered empty, and not read again every frame.
    Loaded_texture loaded;
    if (textures_) {
        if (std::optional<Byte_array> bytes = textures_(path)) {
            if (Surface_ptr image = decode_image(*bytes)) {
                // SDL copies the pixels into the texture, so the surface can be freed at the end
                // of this block.
                loaded.texture.reset(SDL_CreateTextureFromSurface(renderer_, image.get()));
                if (loaded.texture) {
                    // Opaque pictures fade too; the world is seen zoomed out, where smoothing matters.
                    SDL_SetTextureBlendMode(loaded.texture.get(), SDL_BLENDMODE_BLEND);
                    SDL_SetTextureScaleMode(loaded.texture.get(), SDL_ScaleModeLinear);
                    loaded.size = {double(image->w), double(image->h)};
                }
            }
        }
    }
    // Logged once per path, because the empty entry stored below answers later calls. Its size
    // stays zero.
    if (!loaded.texture) SDL_Log("texture %s could not be loaded", path.c_str());
    return loaded_.emplace(path, std::move(loaded)).first->second;
}

Vector2 Sdl_renderer::texture_size(const std::string& path) {
    return texture(path).size;
}

Vector2 Sdl_renderer::text_size(const std::string& font, int size, std::string_view text) {
    return fonts_.measure(font, size, text);
}

// The pointer leads into the cache, where a later insert may evict the entry, so it is for
// immediate use only. A failed rendering is not cached and is tried again next time.
const Sdl_renderer::Loaded_texture* Sdl_renderer::text_texture(const Draw_command& command) {
    const std::string key = text_key(command);
    if (Loaded_texture* cached = texts_.find(key)) return cached;
    Surface_ptr surface = fonts_.render(command.font, command.font_size, command.text);
    if (!surface) return nullptr;
    Loaded_texture rendered{Texture_ptr(SDL_CreateTextureFromSurface(renderer_, surface.get())),
                            {double(surface->w), double(surface->h)}};
    if (!rendered.texture) return nullptr;
    // The cache cost is counted as four bytes per pixel: a 200x30 text costs 24000.
    const size_t bytes = static_cast<size_t>(surface->w) * static_cast<size_t>(surface->h) * 4;
    return &texts_.insert(key, std::move(rendered), bytes);
}

void Sdl_renderer::set_clip(Rect2 clip) {
    // Neighbouring commands often share a clip, and the comparison in logical units saves a call
    // to SDL.
    if (clip_set_ && clip == clip_) return;
    clip_ = clip;
    clip_set_ = true;
    const Vector2 low = to_output(clip.position), high = to_output(clip.position + clip.size);
    const SDL_Rect area{int(std::lround(low.x)), int(std::lround(low.y)), int(std::lround(high.x - low.x)),
                        int(std::lround(high.y - low.y))};
    SDL_RenderSetClipRect(renderer_, &area);
}

void Sdl_renderer::submit(const Draw_command& command) {
    // Tested before anything else, so an invisible command neither changes the clip nor loads its
    // texture.
    if (command.color.a <= 0) return;
    set_clip(command.clip);
    switch (command.kind) {
        case Draw_kind::TEXTURE: {
            const Loaded_texture& loaded = texture(command.texture);
            if (loaded.texture) draw_textured_quad(loaded.texture.get(), loaded.size, command);
            break;
        }
        case Draw_kind::TEXT: {
            if (const Loaded_texture* text = text_texture(command)) {
                // A text is drawn from its whole texture at the size it was really rendered, not
                // the size measured earlier, so it is never stretched. Only the position of `dest`
                // is kept.
                Draw_command whole = command;
                whole.source = {{0, 0}, text->size};
                whole.dest.size = text->size;
                draw_textured_quad(text->texture.get(), text->size, whole);
            }
            break;
        }
        case Draw_kind::RECT: {
            const Vector2 a = command.dest.position, b = a + command.dest.size;
            if (command.filled) {
                const auto corners = command.corners();
                // corners() runs around the rectangle, so 0-1-2 and 0-2-3 are the two halves along
                // one diagonal.
                draw_triangles({corners.begin(), corners.end()}, {0, 1, 2, 0, 2, 3}, command);
            } else {
                Draw_command outline = command;
                outline.closed = true;
                // Takes the untransformed corners, since draw_polyline() applies the transform
                // itself.
                draw_polyline({a, {b.x, a.y}, b, {a.x, b.y}}, outline);
            }
            break;
        }
        case Draw_kind::POLYLINE: draw_polyline(command.points, command); break;
        case Draw_kind::POLYGON: {
            std::vector<Vector2> screen;
            for (const Vector2& p : command.points)
                screen.push_back(command.transform.xform(p));
            // The triangles are found on the local points. Their indices fit the transformed ones
            // too, because `screen` keeps the same order.
            draw_triangles(screen, triangulate_polygon(command.points), command);
            break;
        }
    }
}

void Sdl_renderer::draw_textured_quad(SDL_Texture* texture, Vector2 texture_size,
                                      const Draw_command& command) {
    if (texture_size.x <= 0 || texture_size.y <= 0) return;
    // Texture coordinates run from 0 to 1: a source at x 64, 64 wide, in a texture 256 wide covers
    // 0.25 to 0.5. Flipping swaps the two ends and leaves the corners where they are.
    const Vector2 low = command.source.position / texture_size;
    const Vector2 high = (command.source.position + command.source.size) / texture_size;
    const double u0 = command.flip_h ? high.x : low.x, u1 = command.flip_h ? low.x : high.x;
    const double v0 = command.flip_v ? high.y : low.y, v1 = command.flip_v ? low.y : high.y;
    const Vector2 uv[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    const SDL_Color color = sdl_color(command.color);
    const auto corners = command.corners();
    // SDL 2's software triangles read past a texture drawn turned, unless each piece of it is small.
    const bool turned =
        std::abs(corners[1].y - corners[0].y) > 0.01 || std::abs(corners[3].x - corners[0].x) > 0.01;
    // An upright quad takes two triangles. A turned one becomes a grid of TURNED_PIECES by
    // TURNED_PIECES cells, with one more vertex than cells along each side.
    const int pieces = turned ? TURNED_PIECES : 1;
    vertices_.clear();
    std::vector<int> indices;
    for (int row = 0; row <= pieces; ++row) {
        const double fy = double(row) / pieces;
        for (int column = 0; column <= pieces; ++column) {
            const double fx = double(column) / pieces;
            const Vector2 top = corners[0] + (corners[1] - corners[0]) * fx;
            const Vector2 bottom = corners[3] + (corners[2] - corners[3]) * fx;
            // Goes `fx` along the top and bottom edges, then `fy` from one to the other, so
            // neighbouring cells share exact vertices and leave no gaps.
            const Vector2 at = top + (bottom - top) * fy;
            const Vector2 tex{uv[0].x + (uv[1].x - uv[0].x) * fx, uv[0].y + (uv[3].y - uv[0].y) * fy};
            vertices_.push_back({point(to_output(at)), color, point(tex)});
            // Vertices are stored row by row, so a cell can be indexed once its bottom-right
            // vertex is in. The first row and column only supply vertices.
            if (row > 0 && column > 0) {
                // With one piece, row 1 and column 1 give br 3, bl 2, tr 1 and tl 0, hence the
                // triangles 0-1-3 and 0-3-2.
                const int br = row * (pieces + 1) + column, bl = br - 1, tr = br - (pieces + 1), tl = tr - 1;
                indices.insert(indices.end(), {tl, tr, br, tl, br, bl});
            }
        }
    }
    SDL_RenderGeometry(renderer_, texture, vertices_.data(), int(vertices_.size()), indices.data(),
                       int(indices.size()));
}

void Sdl_renderer::draw_triangles(const std::vector<Vector2>& screen_points, const std::vector<int>& indices,
                                  const Draw_command& command) {
    // Happens when a polyline has no segment with a direction, or when the triangulation yields
    // nothing.
    if (indices.empty()) return;
    const SDL_Color color = sdl_color(command.color);
    vertices_.clear();
    for (const Vector2& p : screen_points)
        vertices_.push_back({point(to_output(p)), color, {0, 0}});
    SDL_RenderGeometry(renderer_, nullptr, vertices_.data(), int(vertices_.size()), indices.data(),
                       int(indices.size()));
}

// Each segment is a quad of the line's width, in logical space; joints are left square.
void Sdl_renderer::draw_polyline(const std::vector<Vector2>& local, const Draw_command& command) {
    if (local.size() < 2) return;
    std::vector<Vector2> screen;
    for (const Vector2& p : local)
        screen.push_back(command.transform.xform(p));
    // Two points are not closed, as the way back would cover the same segment again and darken a
    // translucent line.
    if (command.closed && local.size() > 2) screen.push_back(screen.front());
    // The points are already transformed, so the width has to be scaled separately: width 4 at an
    // average scale of 1.5 gives a half of 3.
    const double half = command.width * command.transform.average_scale() / 2;
    std::vector<Vector2> corners;
    std::vector<int> indices;
    for (size_t i = 0; i + 1 < screen.size(); ++i) {
        const Vector2 along = (screen[i + 1] - screen[i]).normalized();
        // Repeated points give no direction, and so no side to widen the line towards.
        if (along == Vector2{}) continue;
        // The direction turned by a quarter: along (1, 0) the side is (0, half).
        const Vector2 side = Vector2{-along.y, along.x} * half;
        // Taken from the corners stored so far rather than from `i`, so skipped segments do not
        // shift the indices.
        const int first = static_cast<int>(corners.size());
        corners.insert(corners.end(),
                       {screen[i] + side, screen[i + 1] + side, screen[i + 1] - side, screen[i] - side});
        indices.insert(indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
    }
    draw_triangles(corners, indices, command);
}

Status Sdl_renderer::save_screenshot(const std::filesystem::path& file) {
    int width = 0, height = 0;
    if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0)
        return Status::failure(Error::ERR_UNAVAILABLE, SDL_GetError());
    // Same pixel format as the read below, so the rows land in the surface without another
    // conversion.
    Surface_ptr frame(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
    if (!frame) return Status::failure(Error::ERR_OUT_OF_MEMORY, SDL_GetError());
    SDL_RenderSetClipRect(renderer_, nullptr);
    // SDL's clip was just removed, so the remembered one no longer holds and the next submit()
    // must set its own.
    clip_set_ = false;
    // A null rectangle reads the whole output, bars included, at its real size rather than the
    // logical one.
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, frame->pixels, frame->pitch) != 0)
        return Status::failure(Error::ERR_CANT_CREATE,
                               std::string("could not read the frame: ") + SDL_GetError());
    return save_png(*frame, file);
}
