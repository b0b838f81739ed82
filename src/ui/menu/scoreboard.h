#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/task.h"
#include "pimlet/pimlet_config.h"
#include "pimlet/titles.h"
#include "ui/menu.h"

class Achievements;
class Button;
class Control;
class GridContainer;
class HBoxContainer;
class Label;
class Node;
class Objective_popup;
class Objectives;
class Pimlet;
class Pimlet_status;
class Scene_registry;
class VBoxContainer;

// The end screen of a recess: the three best pimlets on a podium, the results of every pimlet and each
// one's objectives on demand. It adds the game to the player's record, grants the achievements and writes
// the save file, then leads back to a menu. The modes' end screens are built on it.
class Scoreboard : public Menu {
  public:
    static constexpr const char* SCENE = "ui/menu/scoreboard";
    static constexpr double BLACK_SECONDS = 0.8;
    static constexpr double FADE_SECONDS = 0.2;
    static constexpr double BEFORE_ACHIEVEMENTS = 0.5;
    static constexpr double PODIUM_NAME_WIDTH = 180;
    static constexpr double MIN_FIGURE_SPEED = 0.75, MAX_FIGURE_SPEED = 1.25;
    static constexpr size_t NB_PODIUM = 3;

    Scoreboard();
    ~Scoreboard() override;

    Button& ok;
    Objective_popup& objective_popup;
    Achievements& achievements;

    // Every pimlet's objectives, in ranking order.
    std::vector<std::shared_ptr<Objectives>> objectives;
    // The results button that opened the objective list; none for the list opened at once.
    Button* focus_button = nullptr;

    // Most fun first, one title each, as the host gave them; the playground's number of object kinds.
    // The pimlets are kept until the screen is freed.
    virtual void init(std::vector<std::unique_ptr<Node>> ranked_pimlets,
                      std::vector<Titles::Type> ranked_titles, int nb_object_types);

    const std::vector<Pimlet*>& ranking() const { return ranking_; }
    const std::vector<Titles::Type>& ranked_titles() const { return titles_; }
    int nb_object_types() const { return nb_object_types_; }

    // The recess's podium, names and grid; null on the screens built on this one.
    Pimlet* podium_pimlet(size_t place) const { return place < NB_PODIUM ? podium_[place] : nullptr; }
    VBoxContainer* names() const { return names_; }
    GridContainer* grid() const { return grid_; }
    // The set-up has run to its end: the popup shown, the objective list closes on its `done`.
    bool set_up_done() const { return set_up_done_; }

    void ready() override;
    void _on_ok_pressed();
    void show_objective_list(Button* button, size_t row);
    void close_objective_list();

  protected:
    struct Bare {};
    // The parts every end screen has: the OK button (on the left page), the objective popup and the
    // achievements popup.
    Scoreboard(std::string name, Bare);

    virtual void draw_doodles();
    // The figures whose animations get a speed of their own.
    virtual std::vector<Pimlet*> figures() const;
    // Where the focus goes when the objective list opened by itself closes.
    virtual Button& default_focus() { return ok; }

    void keep(std::vector<std::unique_ptr<Node>> ranked_pimlets, std::vector<Titles::Type> ranked_titles,
              int nb_object_types);
    // Back to connected, and the host told this peer is not ready.
    void reconnect();
    // This machine's first player's pimlet.
    static bool is_own(const Pimlet& pimlet);
    static bool recording();
    // The pimlet's objectives kept for its row; the player's own are shown at once, and all three done
    // earn "CHECK".
    void keep_objectives(const Pimlet& pimlet, bool own);
    Button& add_objective_button(GridContainer& grid, size_t row);
    // A figure standing for the pimlet: still, in its skin, facing down, without a name.
    static void set_up_figure(Pimlet& figure, const Pimlet& shown, Pimlet_config::Mood mood);
    static Pimlet& add_figure(Node& parent, std::string name);
    // The store told, the collection and the record stored, the save file written.
    void save_records();

  private:
    Task<> set_up();
    Task<> on_host_lost();
    void fill_podium(size_t place, const Pimlet& pimlet);
    void leave();

    std::vector<std::unique_ptr<Node>> kept_;
    std::vector<Pimlet*> ranking_;
    std::vector<Titles::Type> titles_;
    int nb_object_types_ = 0;
    std::array<Pimlet*, NB_PODIUM> podium_{};
    VBoxContainer* names_ = nullptr;
    GridContainer* grid_ = nullptr;
    HBoxContainer* table_ = nullptr;
    bool set_up_done_ = false;
    bool leaving_ = false;
};

void register_scoreboard_scene(Scene_registry& scenes);
