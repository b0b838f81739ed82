/*
 * Stores the pointer's visibility and arrow image; visibility reaches SDL only if video is already
 * initialised.
 */
#include "engine/input/pointer.h"

#include <SDL.h>

void Pointer::set_visible(bool visible) {
    visible_ = visible;
    if (use_sdl_ && SDL_WasInit(SDL_INIT_VIDEO)) SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

void Pointer::set_arrow(std::string image, Vector2 hotspot) {
    arrow_image_ = std::move(image);
    arrow_hotspot_ = hotspot;
}
