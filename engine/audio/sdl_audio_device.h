#pragma once

#include <SDL.h>

#include "engine/audio/mixer.h"
#include "engine/core/error.h"

// SDL's audio device playing a mixer: float, 48 kHz, stereo (SDL converts if the hardware differs).
// The callback runs on SDL's audio thread and only calls Mixer::mix, which neither allocates nor
// waits on the main thread for long.
class Sdl_audio_device {
  public:
    static constexpr int BUFFER_FRAMES = 512;

    explicit Sdl_audio_device(Mixer& mixer) : mixer_(mixer) {}
    ~Sdl_audio_device();
    Sdl_audio_device(const Sdl_audio_device&) = delete;
    Sdl_audio_device& operator=(const Sdl_audio_device&) = delete;

    // Opens the device SDL chooses (SDL_AUDIODRIVER picks the driver) and starts playing.
    Status start();

  private:
    static void SDLCALL fill(void* device, Uint8* bytes, int length);

    Mixer& mixer_;
    bool subsystem_ = false;
    SDL_AudioDeviceID id_ = 0;
};
