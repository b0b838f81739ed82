#pragma once

#include <concepts>
#include <string_view>
#include <vector>

#include "engine/scene/animated_sprite2d.h"
#include "engine/scene/sprite2d.h"

// Helpers for region sprites cut from one sheet, and for lists of sprites. Null entries of a list
// are skipped.
class Spritesheet {
  public:
    // The left edge of the region becomes x; with a mod other than 0, x plus the current left edge
    // (rounded) modulo mod, so that the column inside a block of mod pixels is kept while x picks
    // the block.
    static void set_x(Sprite2D& sprite, double x, int mod = 0);
    template <std::derived_from<Sprite2D> Sprite>
    static void set_x_for_all(const std::vector<Sprite*>& sprites, double x, int mod = 0) {
        for (Sprite* sprite : sprites) {
            if (sprite) set_x(*sprite, x, mod);
        }
    }

    // The top edge of the region becomes y, once checked that the node is a region sprite.
    static void set_y(Node& node, double y);
    template <std::derived_from<Node> Sprite>
    static void set_y_for_all(const std::vector<Sprite*>& sprites, double y) {
        for (Sprite* sprite : sprites) {
            if (sprite) set_y(*sprite, y);
        }
    }

    template <std::derived_from<Node2D> Sprite>
    static void show_all(const std::vector<Sprite*>& sprites) {
        for (Sprite* sprite : sprites) {
            if (sprite) sprite->visible = true;
        }
    }
    template <std::derived_from<Node2D> Sprite>
    static void hide_all(const std::vector<Sprite*>& sprites) {
        for (Sprite* sprite : sprites) {
            if (sprite) sprite->visible = false;
        }
    }

    // An empty name plays each sprite's current animation.
    template <std::derived_from<AnimatedSprite2D> Sprite>
    static void play_all(const std::vector<Sprite*>& sprites, std::string_view animation = {}) {
        for (Sprite* sprite : sprites) {
            if (sprite) sprite->play(animation);
        }
    }
    template <std::derived_from<AnimatedSprite2D> Sprite>
    static void pause_all(const std::vector<Sprite*>& sprites) {
        for (Sprite* sprite : sprites) {
            if (sprite) sprite->pause();
        }
    }
};
