#pragma once

#include <string_view>

class Node;
class Node2D;
class Pimlet_animations;
class Pimlet_body;

// The body's scene, built in code with the node names the game addresses. The pictures come later,
// file for file: every sprite cuts a 100-pixel cell of a character sheet.

// One view of the rig ("Skin_D" ... "Skin_U"), hidden, under `parent`: equipment builds its rider's
// copies with it. `column` is the view's x on the sheet strips (0 for "Skin_D", then 100 apart).
Node2D& build_pimlet_view(Node& parent, std::string_view name, int column);
// The column of a view's cells; -1 for an unknown view.
int pimlet_view_column(std::string_view view);

// Views, poses with their players, the main animations, the blink timer and the effects.
void build_pimlet_rig(Pimlet_body& body);
// "Idle", "Walk", "Run", "Sprint" and "Slap" with their hip tracks and limb keys.
void build_pimlet_animations(Pimlet_animations& player);
