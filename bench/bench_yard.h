#pragma once

// A headless host with real pimlets in a walled playground, for the benchmarks that step the game.

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app.h"
#include "engine/net/memory_link.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/shape2d.h"
#include "engine/scene/scene_tree.h"
#include "network/network.h"
#include "network/timeline.h"
#include "pimlet/control/control_kind.h"
#include "pimlet/control/pimlet_control.h"
#include "pimlet/pimlet.h"
#include "pimlet/pimlet_skin.h"
#include "platform/platform.h"
#include "utils/config.h"

namespace bench {

// The host's end of an in-memory link: a real server, whose guests take part in merges.
class Link_factory : public Transport_factory {
  public:
    explicit Link_factory(Memory_link& link) : link_(link) {}
    Result<std::unique_ptr<Transport>> host(int) override { return link_.host(); }
    Result<std::unique_ptr<Transport>> join(const std::string&, int) override { return link_.join(2); }

  private:
    Memory_link& link_;
};

// One headless host with a walled playground of `walls` small walls and `count` pimlets.
struct Bench_yard {
    Memory_link link{7};
    std::ostringstream out;
    std::unique_ptr<App> app;
    std::unique_ptr<App::Scope> scope;
    std::vector<Pimlet*> pimlets;

    Bench_yard(int count, int walls, Control_kind kind_of_others = Control_kind::INERT) {
        App_setup setup;
        setup.data_dir = std::filesystem::temp_directory_path() / "quimpa-bench-pimlets";
        setup.out = &out;
        setup.system_locale = "en_US";
        app = std::make_unique<App>(setup);
        app->start();
        scope = std::make_unique<App::Scope>(*app);
        config().platform->set_transport_factory(std::make_unique<Link_factory>(link));
        network().init_server(Dictionary{{"port", 27000}});
        network().init_objects();
        Node& yard = app->tree().root().emplace_child<Node>("Yard");
        auto& world = yard.emplace_child<Physics_world>("World");
        yard.emplace_child<Node>("Ground");
        // A 4000 by 2500 playground: its four sides, then posts on a grid.
        const auto wall = [&](Vector2 at, Vector2 size) {
            auto& body = world.emplace_child<Static_body2d>("Wall");
            body.position = at;
            body.add_shape(Shape2d::rectangle(size));
        };
        wall({2000, 0}, {4000, 40});
        wall({2000, 2500}, {4000, 40});
        wall({0, 1250}, {40, 2500});
        wall({4000, 1250}, {40, 2500});
        for (int i = 0; i < walls - 4; ++i)
            wall({200.0 + 380.0 * (i % 10), 200.0 + 230.0 * (i / 10)}, {60, 40});
        for (int i = 0; i < count; ++i) {
            auto pimlet = std::make_unique<Pimlet>("Pimlet_" + std::to_string(i));
            pimlet->position = {390.0 + 700.0 * (i % 5), 315.0 + 690.0 * (i / 5)};
            pimlet->update_name(pimlet->name());
            pimlet->init(make_control(i == 0 ? Control_kind::INERT : kind_of_others),
                         std::make_shared<Pimlet_skin>());
            network().register_object(*pimlet);
            pimlets.push_back(pimlet.get());
            world.add_child(std::move(pimlet));
        }
        timeline().init_server();
    }
    ~Bench_yard() {
        const auto dir = app->data_dir();
        scope.reset();
        app.reset();
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    // The first `count` pimlets turn a little, as steering players do, and sprints now and then.
    void steer(int tick, size_t count = SIZE_MAX) const {
        for (size_t i = 0; i < pimlets.size() && i < count; ++i) {
            const double angle = tick * 0.02 + static_cast<double>(i);
            timeline().push_event(pimlets[i]->id, "set_walking_direction",
                                  Vector2{std::cos(angle), std::sin(angle)});
            timeline().push_event(pimlets[i]->id, (tick / 60 + i) % 3 == 0 ? "start_sprint" : "stop_sprint");
        }
    }
};

}  // namespace bench
