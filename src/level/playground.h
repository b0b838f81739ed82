#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/signal.h"
#include "engine/scene/node2d.h"
#include "utils/containers/set.h"

class CanvasLayer;
class Camera;
class Game;
class Ground;
class Ground_object;
class Hand_object;
class Hud;
class Peer;
class School;
class Pimlet;
class Scene_registry;
class Start_counter;
class Synced_object;
class Teacher;

// The level every mode builds and drives: the ground, the school, the pimlets, the teacher, the
// equipment and toys, the plants and scenery, one heads-up display and one camera per local player, and
// the start counter. The mode calls its steps in a fixed order; each step creates and registers its
// objects in the same order on every machine, drawing every shared choice from the shared generator.
class Playground : public Node2D {
  public:
    static constexpr const char* SCENE = "level/playground";
    static constexpr const char* PIMLET_SCENE = "pimlet/pimlet";
    static constexpr const char* TEACHER_SCENE = "teacher/teacher";
    static constexpr const char* HUD_SCENE = "ui/hud";
    static constexpr double DEFAULT_ZOOM = 0.8;
    static constexpr double START_ZOOM = 0.4;  // the intro zooms in from here
    static constexpr double SHAKE_STRENGTH = 0.1, SHAKE_SECONDS = 0.3;

    explicit Playground(std::string name = "Playground");
    ~Playground() override;

    Ground* ground = nullptr;
    School* school = nullptr;
    Node2D* pimlet_list = nullptr;
    Node2D* objects = nullptr;
    Node2D* plants = nullptr;
    Node2D* scenery = nullptr;
    CanvasLayer* canvas_layer = nullptr;
    Start_counter* start_counter = nullptr;
    Teacher* teacher = nullptr;
    int nb_object_types = 0;
    double default_zoom = DEFAULT_ZOOM;
    int nb_local_players = 1;
    // Where the world is: this node, or the first view's world once a split screen has started.
    Node2D* playground = this;
    std::vector<Pimlet*> players;  // by local player index
    std::vector<Camera*> cameras;
    std::vector<Hud*> huds;
    // The type keys spawned, each once, in the order first spawned.
    std::vector<std::string> equipment_types;
    std::vector<std::string> toy_types;

    Signal<> counter_over;

    Game* game() const;
    // Who plays this game, by ascending peer id: offline every local player; online the peers that were
    // ready when the host started it, not one accepted since, who has no pimlet in it.
    static std::vector<std::shared_ptr<Peer>> game_peers();

    // ---- The steps, in the order the mode calls them ----

    void init_self();
    void init_teacher();
    virtual void init_peers(Set& names_taken);
    void init_objects();
    virtual void init_player();
    void init_season();
    virtual void start() {}

    void start_start_counter();
    void display(const std::string& message);
    virtual void zoom_in(double ratio);
    void zoom_out(double ratio);
    void shake_camera();

    // The pimlets of "Pimlets", in registration order.
    std::vector<Pimlet*> pimlets() const;

    // A pimlet of the scene, added to "Pimlets" and given the mode's flags; not initialised yet.
    Pimlet& new_pimlet();

    void ready() override;

  protected:
    // The development view of the whole playground instead of the players' cameras.
    virtual bool global_view() const;
    // The pimlet's camera, kept to the floor.
    Camera* make_player_camera(Pimlet& player) const;
    // One pimlet for a peer: `local_index` is its local player index, or -1 for another machine's.
    Pimlet& add_peer_pimlet(const Peer& peer, int local_index, bool bot_control, Set& names_taken);

  private:
    void add_spawned(Synced_object& object, const std::string& type, bool is_toy);
    void hand_out_toys(const std::vector<Hand_object*>& toys);
};

// The scene "level/playground" (and the heads-up displays it holds).
void register_playground_scenes(Scene_registry& scenes);
// Its nodes, for the split screen's scene too.
void build_playground_nodes(Playground& playground);
