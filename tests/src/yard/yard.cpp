#include "yard/yard.h"

#include "app.h"
#include "engine/physics/shape2d.h"
#include "engine/scene/node2d.h"
#include "engine/scene/scene_tree.h"
#include "network/client.h"
#include "network/network.h"
#include "network/timeline.h"
#include "pimlet/fun_notification.h"

Yard_pimlet::Yard_pimlet(std::string name, Vector2 at)
    : Character_body2d(std::move(name)), status_(std::make_shared<Pimlet_status>()) {
    position = at;
    add_shape(Shape2d::circle(RADIUS));
    body_ = &emplace_child<Character_body>("Body");
    overlay = &emplace_child<Node2D>("Overlay");
    status_->init(*this);
    set_control(std::make_unique<Pimlet_control>());
}

Pimlet_control& Yard_pimlet::set_control(std::unique_ptr<Pimlet_control> control) {
    if (control_) remove_child(*control_);
    control->init(*this);
    control_ = control.get();
    control_->action1_started.connect(*this, [this] { slap(); });
    add_child(std::move(control));
    return *control_;
}

void Yard_pimlet::step(double seconds) {
    const Pimlet_status::Speed speed = status_->set_sprinting(control_->sprint);
    const double pace = speed == Pimlet_status::Speed::WALKING   ? WALKING_SPEED
                        : speed == Pimlet_status::Speed::RUNNING ? RUNNING_SPEED
                                                                 : SPRINTING_SPEED;
    velocity = control_->walking_direction * pace;
    timeline().move_and_slide(*this);
    control_->physics_step(seconds);
    status_->physics_process(seconds);
}

void Yard_pimlet::slap() {
    Yard_pimlet* nearest = nullptr;
    for (const auto& child : parent()->children()) {
        auto* other = dynamic_cast<Yard_pimlet*>(child.get());
        if (!other || other == this || (other->position - position).length() > REACH) continue;
        if (!nearest || (other->position - position).length() < (nearest->position - position).length())
            nearest = other;
    }
    if (!nearest) return;
    timeline().push_interaction(id, nearest->id);
    status_->add_slap_given(nearest->id);
    nearest->status_->add_slap_received(id);
}

void Yard_pimlet::update_fun(double difference) {
    if (!network().is_server()) return;
    status_->fun += difference;
    client().call_function(id, "update_fun", difference);
    show_fun(difference);
}

void Yard_pimlet::update_fun_call(const Variant& difference) {
    show_fun(difference.as_real());
}

void Yard_pimlet::show_fun(double difference) {
    labels.push_back(difference);
    overlay->emplace_child<Fun_notification>().init(difference);
}

const Call_table& Yard_pimlet::callable() const {
    static const Call_table table = {callable_method("update_fun", &Yard_pimlet::update_fun_call)};
    return table;
}

Array Yard_pimlet::save_snapshot() {
    return {position, control_->save_snapshot(), status_->save_snapshot()};
}

void Yard_pimlet::restore_snapshot(const Array& snapshot) {
    position = snapshot.at(0).as_vector2();
    control_->restore_snapshot(snapshot.at(1).as_array());
    status_->restore_snapshot(snapshot.at(2).as_array());
}

namespace {

void add_wall(Physics_world& world, Vector2 center, Vector2 size) {
    auto& wall = world.emplace_child<Static_body2d>("Wall");
    wall.position = center;
    wall.add_shape(Shape2d::rectangle(size));
}

void add_markers(Node& ground, const std::string& set,
                 const std::vector<std::pair<std::string, Vector2>>& markers) {
    Node& folder = ground.emplace_child<Node>(set);
    for (const auto& [name, at] : markers)
        folder.emplace_child<Node2D>(name).position = at;
}

}  // namespace

void Yard::build(App& app, const Yard_setup& setup) {
    network().init_objects();
    Node& yard = app.tree().root().emplace_child<Node>("Yard");
    world = &yard.emplace_child<Physics_world>("World");
    const Rect2 b = setup.bounds;
    const double thick = 40;
    const Vector2 middle = b.position + b.size / 2;
    add_wall(*world, {middle.x, b.position.y}, {b.size.x, thick});
    add_wall(*world, {middle.x, b.position.y + b.size.y}, {b.size.x, thick});
    add_wall(*world, {b.position.x, middle.y}, {thick, b.size.y});
    add_wall(*world, {b.position.x + b.size.x, middle.y}, {thick, b.size.y});
    ground = &yard.emplace_child<Node>("Ground");
    add_markers(*ground, "Markers", setup.markers);
    add_markers(*ground, "End_markers", setup.end_markers);

    for (size_t i = 0; i < setup.starts.size(); ++i) {
        auto& pimlet = world->emplace_child<Yard_pimlet>("Pimlet_" + std::to_string(i), setup.starts[i]);
        pimlet.player = setup.is_player && setup.is_player(i);
        network().register_object(pimlet);
        if (auto peer = network().find_peer(static_cast<int>(i) + 1)) peer->pimlet_id = pimlet.id;
        const Control_kind kind = setup.control_kind ? setup.control_kind(i) : Control_kind::INERT;
        pimlet.set_control(make_control(kind, setup.player_index ? setup.player_index(i) : 0));
        pimlets.push_back(&pimlet);
    }
}

Node* Yard::marker(const std::string& set, const std::string& name) const {
    return ground->get_node(set + "/" + name);
}

std::vector<Array> Yard::state() const {
    std::vector<Array> out;
    for (Yard_pimlet* pimlet : pimlets)
        out.push_back(pimlet->save_snapshot());
    return out;
}
