#pragma once

// A full-size playground for the physics benchmarks: 4 outer walls and 96 obstacles of every kind
// on a loose grid, 9000 x 5600 px, and characters that run straight and turn away whenever they
// meet something, so that they cross the whole field and keep meeting obstacles, walls and one another.
// The layout is plain data, so that another engine can be given the very same one.

#include <cmath>
#include <vector>

#include "engine/physics/physics_world.h"
#include "engine/scene/scene_tree.h"

namespace playground {

constexpr double tick = 1.0 / 60;

struct Static_piece {
    Vector2 position;
    double rotation;
    Shape2d shape;
};

inline Static_piece wall(Vector2 from, Vector2 to, double thickness = 40) {
    const Vector2 along = to - from;
    return {(from + to) / 2, std::atan2(along.y, along.x), Shape2d::rectangle({along.length(), thickness})};
}

inline std::vector<Static_piece> statics() {
    std::vector<Static_piece> pieces = {wall({0, 0}, {9000, 0}), wall({9000, 0}, {9000, 5600}),
                                        wall({9000, 5600}, {0, 5600}), wall({0, 5600}, {0, 0})};
    const Shape2d kinds[] = {
        Shape2d::rectangle({220, 120}),
        Shape2d::capsule(40, 200),
        Shape2d::circle(70),
        Shape2d::convex_polygon(std::vector<Vector2>{{-90, -60}, {80, -80}, {110, 40}, {0, 100}, {-100, 50}})
            .take(),
    };
    for (int row = 0; row < 8; ++row) {
        for (int column = 0; column < 12; ++column)
            pieces.push_back({{400.0 + 750 * column, 350.0 + 700 * row},
                              0.37 * (row * 12 + column),
                              kinds[(row + column) % 4]});
    }
    return pieces;
}

inline Shape2d character_shape(int i) {
    return i % 2 ? Shape2d::circle(22) : Shape2d::capsule(16, 56);
}

// Characters in the 77 gaps between the obstacles, up to 13 in a gap (1001 in all).
inline Vector2 spread_position(int i) {
    static constexpr double offsets[13][2] = {{0, 0},    {120, 0},     {0, 120},    {120, 120},  {-120, 0},
                                              {0, -120}, {-120, -120}, {120, -120}, {-120, 120}, {60, 60},
                                              {-60, 60}, {60, -60},    {-60, -60}};
    const int gap = i % 77;
    const auto& offset = offsets[i / 77 % 13];
    return {775.0 + 750 * (gap % 11) + offset[0], 700.0 + 700 * (gap / 11) + offset[1]};
}

// Each runs at its own speed in its own first direction, and turns away when it meets something
// and has lost more than half its speed.
struct Runner {
    double heading = 0;
    double speed = 0;

    explicit Runner(int i) : heading(0.9 * (i + 1)), speed(600.0 + (60 * i) % 900) {}
    Vector2 velocity() const { return Vector2{std::cos(heading), std::sin(heading)} * speed; }
    void after_move(bool met, double real_speed) {
        if (met && real_speed < 300) heading += 2.4;
    }
};

// The playground in our own physics world.
struct World {
    SceneTree tree;
    Physics_world& physics = tree.root().emplace_child<Physics_world>();
    std::vector<Character_body2d*> walkers;
    std::vector<Runner> runners;

    World() {
        physics.auto_step = false;
        for (const Static_piece& piece : statics()) {
            auto& body = physics.emplace_child<Static_body2d>();
            body.position = piece.position;
            body.rotation = piece.rotation;
            body.add_shape(piece.shape);
        }
    }
    Character_body2d& add_walker(Vector2 at, int i) {
        auto& walker = physics.emplace_child<Character_body2d>();
        walker.position = at;
        walker.add_shape(character_shape(i));
        walkers.push_back(&walker);
        runners.emplace_back(i);
        return walker;
    }
    // One tick; the number of characters that met something.
    int step() {
        int contacts = 0;
        for (size_t i = 0; i < walkers.size(); ++i) {
            walkers[i]->velocity = runners[i].velocity();
            const bool met = walkers[i]->move_and_slide(tick);
            contacts += met ? 1 : 0;
            runners[i].after_move(met, walkers[i]->real_velocity().length());
        }
        physics.step(tick);
        return contacts;
    }
};

}  // namespace playground
