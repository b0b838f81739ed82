#include "utils/gradient_noise.h"

#include <algorithm>
#include <cmath>

double Gradient_noise_1d::slope(int64_t cell) const {
    // A 64-bit mix of the cell and the seed (splitmix64's finaliser).
    uint64_t h = static_cast<uint64_t>(cell) * 0x9e3779b97f4a7c15ULL + (uint64_t{seed} << 32 | seed);
    h = (h ^ (h >> 30)) * 0xbf58476d1ce4e5b9ULL;
    h = (h ^ (h >> 27)) * 0x94d049bb133111ebULL;
    h ^= h >> 31;
    return static_cast<double>(h >> 11) / static_cast<double>(1ULL << 52) - 1.0;
}

double Gradient_noise_1d::get_noise_1d(double x) const {
    const double at = x * frequency;
    if (!std::isfinite(at)) return 0;
    const double floor = std::floor(at);
    // Far coordinates wrap into the cells' range rather than overflow the conversion.
    const auto cell = static_cast<int64_t>(std::fmod(floor, 9007199254740992.0));
    const double f = at - floor;
    const double fade = f * f * f * (f * (f * 6 - 15) + 10);
    const double a = slope(cell) * f;
    const double b = slope(cell + 1) * (f - 1);
    // Two slopes of at most 1 meet at most 0.5 high in between: doubled to fill [-1, 1].
    return std::clamp(2 * (a + (b - a) * fade), -1.0, 1.0);
}
