#pragma once

#include <memory>
#include <string>

#include "engine/scene/node.h"

class Audio_player;
struct Pcm;

// A sound of the interface, heard the same wherever the view is, on the effects bus. The player is made
// on first use, from the audio of the App that is stepping.
class Sound_player : public Node {
  public:
    explicit Sound_player(std::string name = "Sound");
    ~Sound_player() override;

    // Null: silence. Setting a stream stops the one playing.
    void set_stream(std::shared_ptr<const Pcm> stream);
    const std::shared_ptr<const Pcm>& stream() const { return stream_; }
    void play();
    void stop();
    bool is_playing() const;

    // Methods "play" and "stop", for animations.
    bool call_method(std::string_view name, const Array& args) override;

  private:
    Audio_player& player();

    std::unique_ptr<Audio_player> player_;
    std::shared_ptr<const Pcm> stream_;
};
