/*
 * Starts an app before each test, hangs a Pimlet_body under a plain node, and lets tests look up
 * sprites by path and advance the app tick by tick.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/scene/node2d.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/sprite2d.h"
#include "pimlet/pimlet_body.h"
#include "test_app.h"

// A body on a pimlet node inside a development App, whose failed checks are recorded, not fatal.
class Pimlet_body_fixture : public testing::Test {
  protected:
    Pimlet_body_fixture() : test_app(development()) {}
    static App_setup development() {
        App_setup setup;
        setup.release = false;
        // A fixed seed, so that each run starts its random numbers alike.
        setup.seed = 11;
        return setup;
    }
    void SetUp() override {
        App& app = test_app.start();
        pimlet = &app.tree().root().emplace_child<Node2D>("Pimlet");
        body = &pimlet->emplace_child<Pimlet_body>();
    }
    Sprite2D& sprite(const std::string& path) { return *body->get_node_as<Sprite2D>(path); }
    void step(int ticks = 1) {
        for (int i = 0; i < ticks; ++i)
            test_app.app().step();
    }

    Test_app test_app;
    // Both point into the scene tree, and are null until SetUp has run.
    Node2D* pimlet = nullptr;
    Pimlet_body* body = nullptr;
};
