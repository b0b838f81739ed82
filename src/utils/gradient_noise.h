#pragma once

#include <cstdint>

// Smooth one-dimensional gradient noise in [-1, 1]: a random slope at every whole coordinate, blended
// with a quintic fade, so that it is 0 at whole coordinates and its value and slope change smoothly.
// The same seed gives the same curve everywhere.
class Gradient_noise_1d {
  public:
    uint32_t seed = 0;
    double frequency = 1;  // coordinates are multiplied by it first

    double get_noise_1d(double x) const;

  private:
    double slope(int64_t cell) const;  // in [-1, 1]
};
