/*
 * Sorts the sprites of a rig into lists by node name, so one pass over the tree serves later
 * lookups by part. init collects every sprite, then add runs each one through a fixed name table
 * and appends it to the matching lists and to ALL. The lists hold plain pointers: once the rig's
 * nodes are gone, init must run again before a list is read.
 */
#include "pimlet/pimlet_sprites.h"

#include <initializer_list>
#include <string_view>
#include <utility>

#include "engine/scene/sprite2d.h"
#include "utils/debug.h"

namespace {

using Part = Pimlet_sprites::Part;

struct Name_parts {
    std::string_view name;
    std::initializer_list<Part> parts;
};

// Names match whole: "Arm_R" lands in SKIN, ARMS and ARM_R, while "Arm_R_cry" lands in SKIN alone.
const Name_parts NAME_PARTS[] = {
    {"Hip", {Pimlet_sprites::PANTS}},
    {"Torso", {Pimlet_sprites::TSHIRT}},
    {"Head", {Pimlet_sprites::SKIN, Pimlet_sprites::HEAD}},
    {"Ear_R", {Pimlet_sprites::SKIN}},
    {"Ear_L", {Pimlet_sprites::SKIN}},
    {"Hand_R", {Pimlet_sprites::SKIN}},
    {"Hand_L", {Pimlet_sprites::SKIN}},
    {"Arm_R_cry", {Pimlet_sprites::SKIN}},
    {"Arm_L_cry", {Pimlet_sprites::SKIN}},
    {"Arm_R_sleep", {Pimlet_sprites::SKIN}},
    {"Arm_L_sleep", {Pimlet_sprites::SKIN}},
    {"Arm_R", {Pimlet_sprites::SKIN, Pimlet_sprites::ARMS, Pimlet_sprites::ARM_R}},
    {"Arm_L", {Pimlet_sprites::SKIN, Pimlet_sprites::ARMS, Pimlet_sprites::ARM_L}},
    {"Arm_slap", {Pimlet_sprites::SKIN, Pimlet_sprites::ARM_SLAP}},
    {"Wind", {Pimlet_sprites::WIND}},
    {"Hair", {Pimlet_sprites::HAIR}},
    {"Eyes", {Pimlet_sprites::EYES}},
    {"Mouth", {Pimlet_sprites::MOUTH}},
    {"Leg_R", {Pimlet_sprites::SKIN, Pimlet_sprites::LEGS}},
    {"Leg_L", {Pimlet_sprites::SKIN, Pimlet_sprites::LEGS}},
    {"Foot_R", {Pimlet_sprites::SHOES}},
    {"Foot_L", {Pimlet_sprites::SHOES}},
};

void collect(Node& node, std::vector<Sprite2D*>& out) {
    if (auto* sprite = dynamic_cast<Sprite2D*>(&node)) out.push_back(sprite);
    for (const auto& child : node.children())
        collect(*child, out);
}

}  // namespace

void Pimlet_sprites::init(Node& root) {
    root_ = &root;
    // Clearing first lets init run again on another rig; it also drops whatever was appended to a
    // part since the last init.
    for (auto& list : parts_)
        list.clear();
    std::vector<Sprite2D*> sprites;
    collect(root, sprites);
    for (Sprite2D* sprite : sprites)
        add(*sprite);
}

void Pimlet_sprites::add(Sprite2D& sprite) {
    for (const Name_parts& entry : NAME_PARTS) {
        if (entry.name != sprite.name()) continue;
        for (Part p : entry.parts)
            part(p).push_back(&sprite);
        break;
    }
    // Outside the loop, so a sprite whose name is not in the table is still found through ALL.
    part(ALL).push_back(&sprite);
}

Node* Pimlet_sprites::get_node(std::string_view path) const {
    Node* node = get_node_or_null(path);
    debug().check(node != nullptr, "Rig has no node ", path);
    return node;
}

Node* Pimlet_sprites::get_node_or_null(std::string_view path) const {
    // Before init there is no root, and every path gives null.
    return root_ ? root_->get_node(path) : nullptr;
}
