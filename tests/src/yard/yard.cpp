/*
 * Builds the test playground under the App's root: first the physics world and its walls, then the
 * ground, then the pimlets, and last the objects. The order matters, because the objects callback
 * may use add_object, which needs the "Objects" node and gives its states to the pimlets already
 * listed. The Yard keeps plain pointers to nodes that the tree owns, so they are good only as long
 * as the tree keeps them.
 */
#include "yard/yard.h"

#include "app.h"
#include "engine/physics/shape2d.h"
#include "engine/scene/node2d.h"
#include "engine/scene/scene_tree.h"
#include "level/ground_layout.h"
#include "network/network.h"

namespace {

void add_wall(Physics_world& world, Vector2 center, Vector2 size) {
    auto& wall = world.emplace_child<Static_body2d>("Wall");
    wall.position = center;
    wall.add_shape(Shape2d::rectangle(size));
}

}  // namespace

void Yard::build(App& app, const Yard_setup& setup) {
    network().init_objects();
    Node& yard = app.tree().root().emplace_child<Node>("Yard");
    world = &yard.emplace_child<Physics_world>("World");
    const Rect2 b = setup.bounds;
    const double thick = 40;
    const Vector2 middle = b.position + b.size / 2;
    // The outer walls are centred on the edges of the bounds, so half their thickness lies inside:
    // with the default bounds the top wall covers y from -20 to 20.
    add_wall(*world, {middle.x, b.position.y}, {b.size.x, thick});
    add_wall(*world, {middle.x, b.position.y + b.size.y}, {b.size.x, thick});
    add_wall(*world, {b.position.x, middle.y}, {thick, b.size.y});
    add_wall(*world, {b.position.x + b.size.x, middle.y}, {thick, b.size.y});
    // Here a Rect2's position is the centre of the wall, not its corner.
    for (const Rect2& wall : setup.walls)
        add_wall(*world, wall.position, wall.size);
    Ground_layout layout;
    layout.markers = setup.markers;
    layout.end_markers = setup.end_markers;
    ground = static_cast<Ground*>(&world->add_child(make_ground(layout)));
    pimlet_list = &world->emplace_child<Node>("Pimlets");
    objects = &world->emplace_child<Node>("Objects");

    for (size_t i = 0; i < setup.starts.size(); ++i) {
        const std::string name = "Pimlet_" + std::to_string(i);
        auto pimlet = std::make_unique<Yard_pimlet>(name);
        pimlet->position = setup.starts[i];
        pimlet->update_name(name);
        const Control_kind kind = setup.control_kind ? setup.control_kind(i) : Control_kind::INERT;
        pimlet->init(make_control(kind, setup.player_index ? setup.player_index(i) : 0),
                     setup.skin ? setup.skin(i) : std::make_shared<Pimlet_skin>());
        network().register_object(*pimlet);
        if (network().find_peer(static_cast<int>(i) + 1)) pimlet->set_peer(static_cast<int>(i) + 1);
        // Taken before the move below, which empties the unique_ptr.
        pimlets.push_back(pimlet.get());
        pimlet_list->add_child(std::move(pimlet));
    }
    if (setup.objects) setup.objects(*this);
}

void Yard::network_register(Synced_object& object) {
    network().register_object(object);
}

// For example, "Markers" and "Marker_0" look up "Markers/Marker_0" under the ground.
Node* Yard::marker(const std::string& set, const std::string& name) const {
    return ground->get_node(set + "/" + name);
}

std::vector<Array> Yard::state() const {
    std::vector<Array> out;
    for (Yard_pimlet* pimlet : pimlets)
        out.push_back(pimlet->save_snapshot());
    return out;
}
