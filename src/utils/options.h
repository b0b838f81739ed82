#pragma once

#include <string>

#include "engine/scene/node.h"

// The player's options, read from the configuration file at start-up and applied.
class Options : public Node {
  public:
    static constexpr double DEFAULT_MUSIC_VOLUME = 0.6;
    static constexpr double DEFAULT_FX_VOLUME = 0.75;
    static constexpr int MUSIC_BUS = 1;
    static constexpr int FX_BUS = 2;

    Options() : Node("Options") {}

    std::string locale = "en";
    double music_volume = DEFAULT_MUSIC_VOLUME;
    double fx_volume = DEFAULT_FX_VOLUME;
    bool fullscreen = true;
    bool large_hud = false;

    void ready() override;

  private:
    void choose_locale();
};

Options& options();
