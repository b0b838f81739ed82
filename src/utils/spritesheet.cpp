#include "utils/spritesheet.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "utils/debug.h"

void Spritesheet::set_x(Sprite2D& sprite, double x, int mod) {
    if (mod != 0) {
        const double edge = sprite.region_rect.position.x;
        const int64_t left = std::isfinite(edge) && std::fabs(edge) < 9e18 ? std::llround(edge) : 0;
        // The remainder takes the sign of the edge whatever the sign of mod; the magnitude avoids
        // the one overflowing case (INT64_MIN % -1).
        x += static_cast<double>(left % std::abs(int64_t{mod}));
    }
    sprite.region_rect.position.x = x;
}

void Spritesheet::set_y(Node& node, double y) {
    auto* sprite = dynamic_cast<Sprite2D*>(&node);
    if (!debug().check(sprite && sprite->region_enabled, "Not a region sprite: ", node.path())) return;
    sprite->region_rect.position.y = y;
}
