#include "utils/precision_2d_buffer.h"

#include <cmath>

void Precision_2d_buffer::append(bool success) {
    append_x(success);
    append_y(success);
}

void Precision_2d_buffer::add(Entry entry) {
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
    const double mean = (std::sqrt(x_share) + std::sqrt(y_share)) / 2;
    return mean * mean;
}
