/*
 * Opens an SDL audio device whose callback fills each buffer from the mixer.
 */
#include "engine/audio/sdl_audio_device.h"

#include <span>
#include <string>

Sdl_audio_device::~Sdl_audio_device() {
    // Closing the device ends the callbacks, which use this object, before the subsystem goes.
    if (id_ != 0) SDL_CloseAudioDevice(id_);
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Status Sdl_audio_device::start() {
    if (id_ != 0) return Status::success();
    // Remembered separately from the device, so a retry after a failed open does not initialise
    // the subsystem twice.
    if (!subsystem_) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            return Status::failure(Error::ERR_UNAVAILABLE, std::string("No audio: ") + SDL_GetError());
        }
        subsystem_ = true;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = Mixer::SAMPLE_RATE;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = Mixer::CHANNELS;
    wanted.samples = BUFFER_FRAMES;
    wanted.callback = &Sdl_audio_device::fill;
    wanted.userdata = this;
    SDL_AudioSpec obtained{};
    // No allowed changes: SDL converts to the hardware's format behind our back.
    id_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (id_ == 0) {
        return Status::failure(Error::ERR_CANT_CREATE,
                               std::string("Could not open the audio device: ") + SDL_GetError());
    }
    // SDL opens devices paused; the callback starts only after this.
    SDL_PauseAudioDevice(id_, 0);
    return Status::success();
}

void SDLCALL Sdl_audio_device::fill(void* device, Uint8* bytes, int length) {
    auto& self = *static_cast<Sdl_audio_device*>(device);
    // SDL gives the length in bytes: 512 stereo frames are 4096 bytes, or 1024 floats.
    self.mixer_.mix(
        std::span<float>(reinterpret_cast<float*>(bytes), static_cast<size_t>(length) / sizeof(float)));
}
