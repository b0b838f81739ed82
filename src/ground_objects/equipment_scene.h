#pragma once

#include <string>

#include <string_view>

#include "engine/core/variant.h"
#include "tools/art/layouts.h"

class Area2d;
class Node;
class Shape2d;
class Sound_player_2d;
class Sprite2D;

// Small pieces that the equipment's scenes are built from.
namespace Equipment_scene {

// A sprite cutting a region of a sheet.
Sprite2D& piece(Node& parent, std::string name, std::string_view sheet, Rect2 region, Vector2 at);
// A part of an apparatus's sheet, its pivot on the node's place.
Sprite2D& part(Node& parent, std::string name, const art::Picture& sheet, const art::equipment::Part& part,
               Vector2 at);
// An area that pimlets' reach and hands find (reach, slap zones), watching nothing itself.
Area2d& zone(Node& parent, std::string name, Shape2d shape, Vector2 at);

// The creak of a turning point, from the creaks' bank, once the motion is wide enough to be heard; never
// while a rewind replays the motion.
void creak(Sound_player_2d& player, double amplitude);

}  // namespace Equipment_scene
