#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "pimlet/pimlet_status.h"
#include "ui/menu/scoreboard.h"
#include "utils/config.h"

class Label;
class Scene_registry;

// The end screen of the team recess: the winning side on the left page, the other on the right, each
// with its members as figures, their results and the side's totals.
class Team_scoreboard : public Scoreboard {
  public:
    // Every member of a side shows, even when all the players chose the same colour.
    static constexpr size_t NB_FIGURES = Config::NB_PIMLETS - 1;
    static constexpr size_t FIGURES_PER_ROW = 7;
    static constexpr double FIGURE_SCALE = 0.5;

    Team_scoreboard();

    struct Page {
        Control* page = nullptr;
        Label* heading = nullptr;
        Control* figures_group = nullptr;
        std::vector<Pimlet*> figures;
        VBoxContainer* names = nullptr;
        GridContainer* grid = nullptr;
        HBoxContainer* table = nullptr;
        size_t rows = 0;  // members shown so far
    };
    // The winners' page first.
    const Page& page(bool winners) const { return winners ? pages_[0] : pages_[1]; }
    int winner() const { return winner_; }

    void init(std::vector<std::unique_ptr<Node>> ranked_pimlets, std::vector<Titles::Type> ranked_titles,
              int nb_object_types) override;

    Label& add_data(bool winners, std::string value);
    void add_objective_data(bool winners, size_t row);
    void add_total(bool winners, const Pimlet_status& total, int nb_object_types);

  protected:
    void draw_doodles() override;
    std::vector<Pimlet*> figures() const override;

  private:
    Page& page_of(bool winners) { return winners ? pages_[0] : pages_[1]; }
    void build_page(Page& page, Control& side);
    void add_member(Page& page, bool winners, const Pimlet& pimlet, Titles::Type title, size_t row,
                    int nb_others);

    std::array<Page, 2> pages_;
    int winner_ = 0;
};

void register_team_scoreboard_scene(Scene_registry& scenes);
