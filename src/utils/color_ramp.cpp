/*
 * Reads a colour from a list of stops by finding the first segment whose upper end is not below
 * the position. The search relies on ascending stops and does not sort them.
 */
#include "utils/color_ramp.h"

#include "utils/debug.h"

namespace {

// The weight is not clamped; outside 0 to 1 it extrapolates.
Color mix(const Color& from, const Color& to, double weight) {
    return {from.r + (to.r - from.r) * weight, from.g + (to.g - from.g) * weight,
            from.b + (to.b - from.b) * weight, from.a + (to.a - from.a) * weight};
}

}  // namespace

Color_ramp::Color_ramp(const std::vector<Color>& colors) {
    const size_t n = colors.size();
    nodes_.reserve(n);
    for (size_t k = 0; k < n; ++k) {
        // Five colours land at 0, 0.25, 0.5, 0.75 and 1. The test avoids dividing by zero for a
        // single colour.
        const double position = n > 1 ? static_cast<double>(k) / static_cast<double>(n - 1) : 0;
        nodes_.push_back({position, colors[k]});
    }
}

void Color_ramp::add_node(double position, Color color) {
    nodes_.push_back({position, color});
}

Color Color_ramp::get_color(double position) const {
    for (size_t i = 0; i + 1 < nodes_.size(); ++i) {
        const Stop& low = nodes_[i];
        const Stop& high = nodes_[i + 1];
        // Only the upper end is tested. With stops at 0.2 and 0.6, position 0 gives weight -0.5.
        if (position < high.position) {
            const double span = high.position - low.position;
            // Two stops at one position have nothing between them to interpolate.
            if (!(span > 0)) return low.color;
            return mix(low.color, high.color, (position - low.position) / span);
        }
        // Lets the last position itself be read instead of failing the check below.
        if (position == high.position) return high.color;
    }
    debug().check(false, "Color out of ramp: ", position);
    return Color{0, 0, 0, 1};
}
