/*
 * Keeps a rolling record of hits and misses per axis and condenses it into one rate. Live entries
 * and restored ones both pass through add, which drops from the front, so order and size limit
 * hold either way.
 */
#include "utils/precision_2d_buffer.h"

#include <algorithm>
#include <cmath>

void Precision_2d_buffer::append(bool success) {
    append_x(success);
    append_y(success);
}

void Precision_2d_buffer::add(Entry entry) {
    // A loop, since size_max is public: once it is lowered, the next add drops as many old entries
    // as needed.
    while (!buffer_.empty() && buffer_.size() >= size_max)
        buffer_.pop_front();
    if (size_max == 0) return;
    buffer_.push_back(entry);
}

double Precision_2d_buffer::success_rate() const {
    size_t nx = 0, sx = 0, ny = 0, sy = 0;
    for (const Entry& entry : buffer_) {
        if (entry.x) {
            ++nx;
            sx += entry.success ? 1 : 0;
        } else {
            ++ny;
            sy += entry.success ? 1 : 0;
        }
    }
    const double x_share = static_cast<double>(sx) / static_cast<double>(nx == 0 ? 1 : nx);
    const double y_share = static_cast<double>(sy) / static_cast<double>(ny == 0 ? 1 : ny);
    // With x 4 of 4 and y 1 of 4, the roots 1 and 0.5 average 0.75, giving 0.5625 where a plain
    // mean gives 0.625.
    const double mean = (std::sqrt(x_share) + std::sqrt(y_share)) / 2;
    return mean * mean;
}

Array Precision_2d_buffer::entries() const {
    Array out;
    out.reserve(buffer_.size());
    for (const Entry& entry : buffer_)
        out.emplace_back(static_cast<int64_t>((entry.success ? 1 : 0) | (entry.x ? 0 : 2)));
    return out;
}

void Precision_2d_buffer::set_entries(const Array& entries) {
    buffer_.clear();
    for (const Variant& value : entries) {
        if (!value.is_int()) continue;
        const int64_t bits = value.as_int();
        if (bits < 0 || bits > 3) continue;
        add({(bits & 2) == 0, (bits & 1) != 0});
    }
}

double precision_ratio(double value, double precision) {
    constexpr double PERFECT_BELOW = 1e-6;
    if (precision < PERFECT_BELOW) return value < 0 ? 0.0 : 1.0;
    return std::clamp(value / precision, 0.0, 1.0);
}
