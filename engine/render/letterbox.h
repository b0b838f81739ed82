#pragma once

#include "engine/core/variant.h"

// The largest picture of the logical size that fits the window at the same aspect, centred, with bars
// on the two other sides. Window units are those of the window's coordinates (mouse positions).
struct Letterbox {
    Rect2 viewport;    // the picture in window units
    double scale = 1;  // window units per logical pixel

    static Letterbox fit(Vector2 logical_size, Vector2 window_size);

    Vector2 to_window(Vector2 logical) const { return viewport.position + logical * scale; }
    // The logical point under a window point; points on the bars fall outside the logical area.
    Vector2 to_logical(Vector2 window) const { return (window - viewport.position) / scale; }
};
