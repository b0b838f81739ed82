#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/node2d.h"
#include "utils/prng.h"

// The field in which an ambient effect's sprites drift, in the effect node's own coordinates: a sprite
// that leaves it comes back on the opposite edge.
class Ambient_field : public Node2D {
  public:
    static constexpr double WIDTH = 9000;
    static constexpr double HEIGHT = 5600;

    explicit Ambient_field(std::string name) : Node2D(std::move(name)) {
        z_index = 1000;  // drifts over the playground
    }

    static void wrap(Node2D& sprite);

  protected:
    // The first of `sprites` is the template: `count` - 1 duplicates of it join it as children, then every
    // one is put at a whole-numbered place of the field (this machine's own draws).
    template <class Sprite>
    void spread(std::vector<Sprite*>& sprites, int count) {
        if (sprites.empty()) return;
        const Sprite& model = *sprites.front();
        for (int i = 1; i < count; ++i)
            sprites.push_back(&static_cast<Sprite&>(add_child(model.duplicate())));
        Random_generator& local = PRNG::generator(false);
        for (Sprite* sprite : sprites) {
            const auto x = static_cast<double>(local.randi_range(0, static_cast<int64_t>(WIDTH)));
            const auto y = static_cast<double>(local.randi_range(0, static_cast<int64_t>(HEIGHT)));
            sprite->position = {x, y};
        }
    }
    template <class Sprite>
    static void wrap_all(const std::vector<Sprite*>& sprites) {
        for (Sprite* sprite : sprites)
            wrap(*sprite);
    }
};
