/*
 * Turns a font name and size into an open SDL2_ttf face, and uses that face to measure or draw
 * single lines of text. Both measure() and render() go through open(), which maps the name to a
 * file, clamps the size and keeps the result in fonts_ for later calls. Without a face, measure()
 * falls back to arithmetic and render() returns null.
 */
#include "engine/render/fonts.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <array>

namespace {

struct Font_name {
    std::string_view name;
    std::string_view file;
};

// Bold stands in for the narrow display face of the player names.
constexpr std::array<Font_name, 4> FONT_FILES = {{
    {"DejaVuSans", "DejaVuSans.ttf"},
    {"DejaVuSans-Bold", "DejaVuSans-Bold.ttf"},
    {"DejaVuSansMono", "DejaVuSansMono.ttf"},
    {"assets/fonts/PTN77F", "DejaVuSans-Bold.ttf"},
}};

// Brings a size into MIN_SIZE..MAX_SIZE: 0 becomes 1 and 600 becomes 512.
int clamp_size(int size) {
    return std::clamp(size, Font_library::MIN_SIZE, Font_library::MAX_SIZE);
}

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so a two-byte "é" counts
// once.
size_t code_points(std::string_view text) {
    return static_cast<size_t>(std::count_if(
        text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xc0) != 0x80; }));
}

}  // namespace

void Font_library::Font_closer::operator()(TTF_Font* font) const {
    TTF_CloseFont(font);
}

Font_library::Font_library(std::filesystem::path folder) : folder_(std::move(folder)) {
    // Counted by SDL2_ttf: every library takes and gives back its own reference.
    ttf_ready_ = TTF_Init() == 0;
}

Font_library::~Font_library() {
    // The faces must be closed while SDL2_ttf is still up, so this cannot wait for the member's
    // own destruction.
    fonts_.clear();
    if (ttf_ready_) TTF_Quit();
}

std::string Font_library::file_name(std::string_view font) {
    for (const Font_name& known : FONT_FILES) {
        if (known.name == font) return std::string(known.file);
    }
    // The first row of FONT_FILES is the fallback, so the regular face has to stay first.
    return std::string(FONT_FILES[0].file);
}

TTF_Font* Font_library::open(std::string_view font, int size) {
    if (!ttf_ready_) return nullptr;
    // Keyed by file rather than by name: two names that share a file also share one open face.
    const auto key = std::make_pair(file_name(font), clamp_size(size));
    auto found = fonts_.find(key);
    if (found == fonts_.end()) {
        // A missing file is remembered as null, so it is not looked for again every frame.
        TTF_Font* opened = TTF_OpenFont((folder_ / key.first).c_str(), key.second);
        found = fonts_.emplace(key, std::unique_ptr<TTF_Font, Font_closer>(opened)).first;
    }
    return found->second.get();
}

Vector2 Font_library::measure(std::string_view font, int size, std::string_view text) {
    TTF_Font* face = open(font, size);
    const std::string line(text);
    int width = 0, height = 0;
    if (face && TTF_SizeUTF8(face, line.c_str(), &width, &height) == 0)
        return {double(width), double(height)};
    // Estimate from the clamped size: "abc" at size 20 gives 0.6 * 20 * 3 = 36 wide and 1.2 * 20 =
    // 24 high.
    const double em = clamp_size(size);
    return {0.6 * em * static_cast<double>(code_points(text)), 1.2 * em};
}

Surface_ptr Font_library::render(std::string_view font, int size, std::string_view text) {
    TTF_Font* face = open(font, size);
    if (!face || text.empty()) return nullptr;
    const std::string line(text);
    return Surface_ptr(TTF_RenderUTF8_Blended(face, line.c_str(), SDL_Color{255, 255, 255, 255}));
}
