#pragma once

#include <span>
#include <vector>

#include "engine/core/variant.h"

// Triangles covering a simple polygon (convex or not, either winding) as index triples. Fewer than
// three points, or no area, give none. A self-crossing polygon gets a best effort, never a hang.
std::vector<int> triangulate_polygon(std::span<const Vector2> points);
