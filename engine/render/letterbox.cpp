#include "engine/render/letterbox.h"

#include <algorithm>
#include <cmath>

Letterbox Letterbox::fit(Vector2 logical_size, Vector2 window_size) {
    // A minimised window can report zero: keep a usable mapping rather than dividing by zero.
    if (!(logical_size.x > 0 && logical_size.y > 0 && window_size.x > 0 && window_size.y > 0)) return {};
    const double scale = std::min(window_size.x / logical_size.x, window_size.y / logical_size.y);
    const Vector2 size = logical_size * scale;
    return {{(window_size - size) / 2, size}, scale};
}
