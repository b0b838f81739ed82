#pragma once

#include <string>

// The two things the game start asks of the music service, which takes this role once it starts.
// Without it no track is drawn and nothing is loaded.
class Track_source {
  public:
    virtual ~Track_source() = default;
    // Host: the in-game track of the next game.
    virtual std::string get_random_track() { return {}; }
    // Every machine: get the drawn track ready.
    virtual void load_track(const std::string& name) { (void)name; }
};
