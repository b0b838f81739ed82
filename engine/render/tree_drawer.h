#pragma once

#include <optional>
#include <vector>

#include "engine/render/renderer.h"

class CanvasItem;
class CanvasLayer;
class Camera2D;
class Node;
class SubViewport;

// Draws a scene tree in the logical screen: the root's world through its camera, its canvas layers
// in layer order, and sub-viewports where they stand in their parent's canvas. Inside a canvas, items
// go by z, then in tree order (a parent before its children, save those shown behind it), a
// y-sorted parent ordering its children by their y.
class Tree_drawer {
  public:
    // Submits the commands of one frame, between the renderer's begin_frame and end_frame.
    void draw(const Node& root, Renderer& renderer);

    // The camera that shows a viewport (null: the root's), if any: the first enabled one in tree
    // order among those of its world aimed at it.
    static const Camera2D* camera_of(const SubViewport* viewport, const Node& root);

  private:
    struct State {
        Transform2D transform;
        Color color{1, 1, 1, 1};
        int z = 0;
        std::optional<Rect2> clip;  // in the pass's space, from a clipping ancestor
    };
    struct Item {
        const CanvasItem* node;
        State state;
    };
    struct Canvas_pass {
        int layer = 0;
        Transform2D base;
        Color color{1, 1, 1, 1};
        std::vector<Item> items;
    };

    void draw_viewport(const SubViewport* viewport, const Node& root, const Transform2D& screen, Rect2 clip,
                       Color color, Renderer& renderer);
    void draw_pass(const Canvas_pass& pass, const Node& root, const Transform2D& screen, Rect2 clip,
                   Renderer& renderer);
    static State state_of(const CanvasItem& item, const State& parent);
    // The state an item hands to its children: clipped to its area when it clips them.
    static State state_for_children(const CanvasItem& item, const State& own);
    static void collect_children(const Node& parent, const State& state, Canvas_pass& pass);
    static void collect_child(const Node& child, const State& state, Canvas_pass& pass);
    static void collect_item(const CanvasItem& item, const State& parent, Canvas_pass& pass,
                             bool with_children);
    static void collect_y_sorted(const CanvasItem& parent, const State& state, Canvas_pass& pass);

    int depth_ = 0;
};
