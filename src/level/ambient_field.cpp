/*
 * Puts a sprite past one edge exactly on the opposite one, each axis by itself.
 */
#include "level/ambient_field.h"

void Ambient_field::wrap(Node2D& sprite) {
    Vector2& p = sprite.position;
    if (p.y < 0) {
        p.y = HEIGHT;
    } else if (p.y > HEIGHT) {
        p.y = 0;
    }
    if (p.x < 0) {
        p.x = WIDTH;
    } else if (p.x > WIDTH) {
        p.x = 0;
    }
}
