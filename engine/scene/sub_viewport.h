#pragma once

#include <memory>
#include <string>

#include "engine/scene/canvas_item.h"

// A view of a world drawn into a rectangle of its parent's canvas: `size` logical pixels with the
// top-left corner at `position`, cut to that rectangle. Its own nodes are its world, unless it
// shares another viewport's world (two cameras on one playground); its canvas layers stay its own.
class SubViewport : public CanvasItem {
  public:
    explicit SubViewport(std::string name = {}) : CanvasItem(std::move(name)) {}

    Vector2 position;
    Vector2 size{1920, 1080};

    Transform2D get_transform() const override { return Transform2D::translation(position); }

    // Draws the world of `source` (none: its own). A source that is freed leaves it with its own.
    void share_world_of(const SubViewport* source);
    const SubViewport* world_source() const;

    // "position", "size", and those of CanvasItem.
    bool set_property(std::string_view name, const Variant& value) override;
    Variant get_property(std::string_view name) const override;

  private:
    const SubViewport* world_source_ = nullptr;
    std::weak_ptr<const void> world_source_life_;
};
