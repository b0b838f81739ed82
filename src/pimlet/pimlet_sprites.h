#pragma once

#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

class Node;
class Sprite2D;

// A rig's sprites sorted by body part, so that a skin, a mood or a limb pose reaches every copy of a
// part in every view without searching the tree. A toy body may append to a part after init.
class Pimlet_sprites {
  public:
    enum Part {
        HAIR,
        HEAD,
        SKIN,
        TSHIRT,
        PANTS,
        SHOES,
        MOUTH,
        EYES,
        ARMS,
        ARM_SLAP,
        ARM_R,
        ARM_L,
        WIND,
        LEGS,
        ALL,
        NB_PARTS
    };

    // Every sprite under `root`, the root included, depth first; nodes that are not sprites are skipped.
    void init(Node& root);

    Node* root() const { return root_; }
    const std::vector<Sprite2D*>& part(Part part) const { return parts_[static_cast<size_t>(part)]; }
    std::vector<Sprite2D*>& part(Part part) { return parts_[static_cast<size_t>(part)]; }

    // From the root; a missing node fails a check.
    Node* get_node(std::string_view path) const;
    Node* get_node_or_null(std::string_view path) const;

  private:
    void add(Sprite2D& sprite);

    Node* root_ = nullptr;
    std::array<std::vector<Sprite2D*>, NB_PARTS> parts_;
};
