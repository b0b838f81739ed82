#pragma once

#include <array>
#include <vector>

#include "engine/core/variant.h"

// Colours placed at ascending positions, read anywhere in between by linear interpolation.
class Color_ramp {
  public:
    // Eight opaque colours each, in the same order of hues: red, orange, yellow, green, cyan, blue,
    // purple, pink.
    static constexpr std::array<Color, 8> BRIGHT_COLORS = {{
        {1, 0.1833, 0, 1},
        {0.97, 0.6628, 0, 1},
        {0.97, 0.8892, 0, 1},
        {0, 0.96, 0.192, 1},
        {0.14, 0.957, 1, 1},
        {0.06, 0.436, 1, 1},
        {0.9125, 0.25, 1, 1},
        {1, 0.51, 0.7877, 1},
    }};
    static constexpr std::array<Color, 8> MEDIUM_COLORS = {{
        {0.83, 0.4572, 0.3735, 1},
        {0.78, 0.6417, 0.3432, 1},
        {0.83, 0.7906, 0.3569, 1},
        {0.352, 0.8, 0.4416, 1},
        {0.3772, 0.7979, 0.82, 1},
        {0.3198, 0.5199, 0.82, 1},
        {0.7561, 0.3483, 0.81, 1},
        {0.77, 0.3927, 0.6065, 1},
    }};
    static constexpr std::array<Color, 8> LIGHT_COLORS = {{
        {1, 0.7223, 0.66, 1},
        {0.97, 0.8164, 0.485, 1},
        {0.97, 0.936, 0.5626, 1},
        {0.672, 0.96, 0.7296, 1},
        {0.69, 0.9845, 1, 1},
        {0.61, 0.766, 1, 1},
        {0.965, 0.7, 1, 1},
        {1, 0.81, 0.9177, 1},
    }};

    struct Stop {
        double position = 0;
        Color color;
    };

    Color_ramp() = default;
    // Spread evenly from 0 to 1 (a single colour sits at 0).
    explicit Color_ramp(const std::vector<Color>& colors);
    template <size_t N>
    explicit Color_ramp(const std::array<Color, N>& colors)
        : Color_ramp(std::vector<Color>(colors.begin(), colors.end())) {}

    // Positions must come in ascending order.
    void add_node(double position, Color color);
    const std::vector<Stop>& nodes() const { return nodes_; }

    // Below the first position the first two colours extrapolate; past the last position (or with fewer
    // than two colours) a failed check and black.
    Color get_color(double position) const;

  private:
    std::vector<Stop> nodes_;
};
