#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/variant.h"
#include "engine/render/image.h"

typedef struct _TTF_Font TTF_Font;

// The game's fonts by name, from the system's DejaVu family, at any size. Works without a window:
// measuring needs no display. When a font file is missing, sizes fall back to an estimate.
class Font_library {
  public:
    static constexpr const char* DEFAULT_FOLDER = "/usr/share/fonts/truetype/dejavu";
    static constexpr int MIN_SIZE = 1;
    static constexpr int MAX_SIZE = 512;

    explicit Font_library(std::filesystem::path folder = DEFAULT_FOLDER);
    ~Font_library();
    Font_library(const Font_library&) = delete;
    Font_library& operator=(const Font_library&) = delete;

    // The file a font name stands for; unknown names get the regular face.
    static std::string file_name(std::string_view font);

    // Width and line height of one line of text.
    Vector2 measure(std::string_view font, int size, std::string_view text);
    // White text on transparency, for tinting; null for empty text or a missing font.
    Surface_ptr render(std::string_view font, int size, std::string_view text);

    bool has_fonts() const { return ttf_ready_; }

  private:
    TTF_Font* open(std::string_view font, int size);

    std::filesystem::path folder_;
    bool ttf_ready_ = false;
    struct Font_closer {
        void operator()(TTF_Font* font) const;
    };
    std::map<std::pair<std::string, int>, std::unique_ptr<TTF_Font, Font_closer>, std::less<>> fonts_;
};
