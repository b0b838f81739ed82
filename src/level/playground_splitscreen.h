#pragma once

#include <string>

#include "level/playground.h"

class Control;
class SubViewport;

// Two players on one machine: two views side by side over one world. Until `start` the world stands in
// the playground itself; then it moves into the first view, which the second view shares.
class Playground_splitscreen : public Playground {
  public:
    static constexpr const char* SCENE = "level/playground_splitscreen";
    static constexpr double SPLIT_ZOOM = 0.7;
    static constexpr int SCREEN_WIDTH = 1920;
    static constexpr int SCREEN_HEIGHT = 1080;
    static constexpr int HALF_WIDTH = SCREEN_WIDTH / 2;

    explicit Playground_splitscreen(std::string name = "Playground_splitscreen");

    SubViewport* view1 = nullptr;
    SubViewport* view2 = nullptr;
    Node2D* world = nullptr;  // "HBoxContainer/Viewport1/Viewport/Playground"
    Control* separator = nullptr;
    bool separation_done = false;

    void init_peers(Set& names_taken) override;
    void init_player() override;
    void start() override;
    // The screen splits during the second half of the intro's zoom.
    void zoom_in(double ratio) override;
    void finalize_separation();

    // The first view's width, which is also where the separator stands.
    double first_view_width() const;

    void ready() override;

  protected:
    // Two players' views: never the development view.
    bool global_view() const override { return false; }

  private:
    void set_first_view_width(double width);
};

// The scene "level/playground_splitscreen".
void register_playground_splitscreen_scene(Scene_registry& scenes);
