#pragma once

#include <string>

#include "engine/core/variant.h"

class Area2d;
class Node;
class Shape2d;
class Sprite2D;

// Small pieces that the equipment's scenes are built from.
namespace Equipment_scene {

// A sprite cutting a region of a sheet.
Sprite2D& piece(Node& parent, std::string name, const char* sheet, Rect2 region, Vector2 at);
// An area that pimlets' reach and hands find (reach, slap zones), watching nothing itself.
Area2d& zone(Node& parent, std::string name, Shape2d shape, Vector2 at);

}  // namespace Equipment_scene
