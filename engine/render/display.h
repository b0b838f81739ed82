#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/error.h"
#include "engine/render/letterbox.h"
#include "engine/render/renderer.h"

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

// The game's window, or a stand-in for it when running without a screen.
class Display {
  public:
    virtual ~Display();

    virtual Status open(const std::string& title, bool fullscreen) = 0;
    virtual void set_title(const std::string& title) = 0;
    virtual std::string title() const = 0;
    virtual void set_fullscreen(bool fullscreen) = 0;
    virtual bool is_fullscreen() const = 0;
    // Pumps OS events; returns false once the window was asked to close.
    virtual bool poll_events() = 0;
    // Shows the frame drawn since the last one.
    virtual void present() = 0;
    virtual bool is_headless() const = 0;
    // What draws into this display; null when it cannot draw (an SDL display not yet open).
    virtual std::unique_ptr<Renderer> create_renderer(Texture_source textures) = 0;
    // In window units, those of mouse positions; zero without a window.
    virtual Vector2 window_size() const = 0;

    // Where the logical frame sits in the window, and so which logical point a mouse position is over.
    Letterbox letterbox() const {
        return Letterbox::fit({Renderer::LOGICAL_WIDTH, Renderer::LOGICAL_HEIGHT}, window_size());
    }
};

// No window at all: for tests and servers. Closes only when told to.
class Headless_display : public Display {
  public:
    Status open(const std::string& title, bool fullscreen) override;
    void set_title(const std::string& title) override { title_ = title; }
    std::string title() const override { return title_; }
    void set_fullscreen(bool fullscreen) override { fullscreen_ = fullscreen; }
    bool is_fullscreen() const override { return fullscreen_; }
    bool poll_events() override { return !close_requested_; }
    void present() override { ++presented_frames_; }
    bool is_headless() const override { return true; }
    // Keeps the draw list of each frame.
    std::unique_ptr<Renderer> create_renderer(Texture_source textures) override;
    Vector2 window_size() const override { return window_size_; }
    void set_window_size(Vector2 size) { window_size_ = size; }

    bool is_open() const { return open_; }
    void request_close() { close_requested_ = true; }
    uint64_t presented_frames() const { return presented_frames_; }

  private:
    std::string title_;
    bool fullscreen_ = false;
    bool open_ = false;
    bool close_requested_ = false;
    uint64_t presented_frames_ = 0;
    Vector2 window_size_{Renderer::LOGICAL_WIDTH, Renderer::LOGICAL_HEIGHT};
};

// A resizable SDL2 window with an SDL_Renderer. SDL is initialised by open() only, and shut down by the
// destructor, so constructing one touches nothing.
class Sdl_display : public Display {
  public:
    static constexpr int DEFAULT_WIDTH = 1280;
    static constexpr int DEFAULT_HEIGHT = 720;

    Sdl_display() = default;
    ~Sdl_display() override;
    Sdl_display(const Sdl_display&) = delete;
    Sdl_display& operator=(const Sdl_display&) = delete;

    Status open(const std::string& title, bool fullscreen) override;
    void set_title(const std::string& title) override;
    std::string title() const override { return title_; }
    void set_fullscreen(bool fullscreen) override;
    bool is_fullscreen() const override;
    bool poll_events() override;  // false before open() too: there is no window to keep running
    void present() override;
    bool is_headless() const override { return false; }
    std::unique_ptr<Renderer> create_renderer(Texture_source textures) override;
    Vector2 window_size() const override;

    bool is_open() const { return window_ != nullptr; }
    SDL_Window* window() const { return window_; }
    SDL_Renderer* renderer() const { return renderer_; }
    // Sees every event poll_events takes from SDL, the input devices' among them.
    void set_event_sink(std::function<void(const SDL_Event&)> sink) { event_sink_ = std::move(sink); }

  private:
    void close();

    std::string title_;
    bool fullscreen_ = false;
    bool close_requested_ = false;
    bool sdl_initialised_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::function<void(const SDL_Event&)> event_sink_;
};

std::unique_ptr<Display> make_sdl_display();
