#include "engine/render/display.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Headless_display, RemembersWhatItIsTold) {
    Headless_display display;
    EXPECT_TRUE(display.is_headless());
    EXPECT_FALSE(display.is_open());
    ASSERT_TRUE(display.open("First", true).ok());
    EXPECT_TRUE(display.is_open());
    EXPECT_EQ(display.title(), "First");
    EXPECT_TRUE(display.is_fullscreen());

    display.set_title("Second");
    display.set_fullscreen(false);
    EXPECT_EQ(display.title(), "Second");
    EXPECT_FALSE(display.is_fullscreen());
    display.set_fullscreen(true);
    EXPECT_TRUE(display.is_fullscreen());
}

TEST(Headless_display, RunsUntilAskedToClose) {
    Headless_display display;
    ASSERT_TRUE(display.open("Game", false).ok());
    for (int frame = 0; frame < 5; ++frame) {
        EXPECT_TRUE(display.poll_events()) << frame;
        display.present();
    }
    EXPECT_EQ(display.presented_frames(), 5u);
    display.request_close();
    EXPECT_FALSE(display.poll_events());
    EXPECT_FALSE(display.poll_events());  // stays closed
}

TEST(Headless_display, MapsMousePositionsThroughItsLetterbox) {
    Headless_display display;
    EXPECT_EQ(display.letterbox().to_logical({100, 200}), (Vector2{100, 200}));
    display.set_window_size({2560, 1080});
    EXPECT_EQ(display.letterbox().viewport, (Rect2{{320, 0}, {1920, 1080}}));
    EXPECT_EQ(display.letterbox().to_logical({420, 200}), (Vector2{100, 200}));
}

TEST(Headless_display, UsableThroughTheInterface) {
    std::unique_ptr<Display> display = std::make_unique<Headless_display>();
    ASSERT_TRUE(display->open("Game", false).ok());
    EXPECT_TRUE(display->poll_events());
    EXPECT_TRUE(display->is_headless());
}

// Constructing and configuring an unopened SDL display must not bring SDL up: tests and servers create
// one without a screen.
TEST(Sdl_display, TouchesNothingUntilOpened) {
    const Uint32 before = SDL_WasInit(0);
    {
        std::unique_ptr<Display> display = make_sdl_display();
        EXPECT_FALSE(display->is_headless());
        display->set_title("Not yet");
        display->set_fullscreen(true);
        EXPECT_EQ(display->title(), "Not yet");
        EXPECT_TRUE(display->is_fullscreen());
        EXPECT_FALSE(display->poll_events());  // no window to keep running
        EXPECT_EQ(display->window_size(), Vector2{});
        EXPECT_EQ(display->create_renderer({}), nullptr);
        display->present();
        EXPECT_EQ(SDL_WasInit(0), before);
    }
    EXPECT_EQ(SDL_WasInit(0), before);
}

// Other parts of the program (sound, timers) bring up their own SDL subsystems: opening and closing the
// window, whether or not it works, must leave those running. The dummy driver shows nothing.
TEST(Sdl_display, ClosingLeavesOtherSubsystemsRunning) {
    const char* old_driver = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    const std::string restore = old_driver ? old_driver : "";
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_TIMER), 0) << SDL_GetError();
    {
        Sdl_display display;
        (void)display.open("Game", false);
    }
    EXPECT_NE(SDL_WasInit(SDL_INIT_TIMER), 0u);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    SDL_QuitSubSystem(SDL_INIT_TIMER);
    SDL_SetHint(SDL_HINT_VIDEODRIVER, old_driver ? restore.c_str() : nullptr);
}

}  // namespace
