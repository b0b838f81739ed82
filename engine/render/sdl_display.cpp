/*
 * Runs the real window through SDL. open() brings up the SDL subsystems, then the window, then its
 * renderer, and close() takes them down in reverse, also when open() fails halfway. Once open, the
 * game loop calls poll_events() to pass events on and learn of a close request, and present() to
 * show what the renderer from create_renderer() has drawn.
 */
#include <SDL.h>

#include "engine/render/display.h"
#include "engine/render/sdl_renderer.h"

namespace {

// What close() gives back; it must name the same subsystems as the list in open().
constexpr Uint32 SDL_SUBSYSTEMS = SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER;

// Reads SDL's last error, so call it before any cleanup that could overwrite that message.
Status sdl_failure(Error error, const char* what) {
    return Status::failure(error, std::string(what) + ": " + SDL_GetError());
}

}  // namespace

Sdl_display::~Sdl_display() {
    close();
}

// Copes with a half-finished open() and with repeated calls, since each handle is tested and then
// reset. The renderer goes before the window it draws into.
void Sdl_display::close() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    // Only our own reference: sound or timers may still be using SDL.
    if (sdl_initialised_) SDL_QuitSubSystem(SDL_SUBSYSTEMS);
    sdl_initialised_ = false;
}

Status Sdl_display::open(const std::string& title, bool fullscreen) {
    if (window_) return Status::failure(Error::ERR_ALREADY_IN_USE, "the window is already open");
    title_ = title;
    fullscreen_ = fullscreen;
    close_requested_ = false;

    // One at a time, so a failure undoes exactly what this call brought up and nothing of anyone else's.
    Uint32 initialised = 0;
    for (Uint32 subsystem :
         {Uint32{SDL_INIT_VIDEO}, Uint32{SDL_INIT_EVENTS}, Uint32{SDL_INIT_GAMECONTROLLER}}) {
        if (SDL_InitSubSystem(subsystem) != 0) {
            Status status = sdl_failure(Error::ERR_UNAVAILABLE, "could not initialise SDL");
            SDL_QuitSubSystem(initialised);
            return status;
        }
        initialised |= subsystem;
    }
    // Set only once all three are up, because close() releases the whole set.
    sdl_initialised_ = true;

    Uint32 window_flags = SDL_WINDOW_RESIZABLE;
    if (fullscreen) window_flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, DEFAULT_WIDTH,
                               DEFAULT_HEIGHT, window_flags);
    if (!window_) {
        Status status = sdl_failure(Error::ERR_CANT_CREATE, "could not create the window");
        // The status already holds the error text, so cleaning up cannot change it.
        close();
        return status;
    }

    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    // Machines without a usable GPU driver still get a picture.
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        Status status = sdl_failure(Error::ERR_CANT_CREATE, "could not create the renderer");
        close();
        return status;
    }
    return Status::success();
}

void Sdl_display::set_title(const std::string& title) {
    title_ = title;
    if (window_) SDL_SetWindowTitle(window_, title_.c_str());
}

void Sdl_display::set_fullscreen(bool fullscreen) {
    if (!window_) {
        // Without a window the value only serves is_fullscreen(); open() replaces it with its own
        // argument.
        fullscreen_ = fullscreen;
        return;
    }
    if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) {
        // Updated only on success, so a refused change leaves the previous state on record.
        fullscreen_ = fullscreen;
    } else {
        SDL_Log("could not change fullscreen mode: %s", SDL_GetError());
    }
}

bool Sdl_display::is_fullscreen() const {
    // The window manager can change it behind our back.
    if (window_) return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    return fullscreen_;
}

// Empties the whole queue even after a close request, so the sink still gets the events behind it.
// The request sticks: later calls keep returning false until a new open() clears it.
bool Sdl_display::poll_events() {
    if (!window_) return false;
    const Uint32 our_window = SDL_GetWindowID(window_);
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event_sink_) event_sink_(event);
        if (event.type == SDL_QUIT) {
            close_requested_ = true;
        } else if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE &&
                   event.window.windowID == our_window) {
            close_requested_ = true;
        }
    }
    return !close_requested_;
}

void Sdl_display::present() {
    if (renderer_) SDL_RenderPresent(renderer_);
}

std::unique_ptr<Renderer> Sdl_display::create_renderer(Texture_source textures) {
    if (!renderer_) return nullptr;
    // The new renderer borrows renderer_, which close() destroys, so it must not be used after
    // this display is gone.
    return std::make_unique<Sdl_renderer>(renderer_, std::move(textures));
}

Vector2 Sdl_display::window_size() const {
    if (!window_) return {};
    int width = 0, height = 0;
    SDL_GetWindowSize(window_, &width, &height);
    return {double(width), double(height)};
}

std::unique_ptr<Display> make_sdl_display() {
    return std::make_unique<Sdl_display>();
}
