#pragma once

#include <memory>
#include <vector>

#include "pimlet/titles.h"
#include "ui/menu.h"

class Button;
class Label;
class Node;
class Pimlet;
class Scene_registry;

// The end screen of a recess, for now: the pimlets ranked by fun with their titles as text, and a way
// back to the main menu. It adds the game to the progress record and writes the save file. It keeps the
// pimlets the game handed over and frees them with itself.
class Scoreboard : public Menu {
  public:
    static constexpr const char* SCENE = "ui/menu/scoreboard";

    Scoreboard();
    ~Scoreboard() override;

    Label& ranking_text;
    Button& back;

    // Most fun first, one title each.
    void init(std::vector<std::unique_ptr<Node>> ranked_pimlets, std::vector<Titles::Type> ranked_titles,
              int nb_object_types);

    const std::vector<Pimlet*>& ranking() const { return ranking_; }
    const std::vector<Titles::Type>& ranked_titles() const { return titles_; }
    int nb_object_types() const { return nb_object_types_; }

    void ready() override;
    void _on_back_pressed();

  private:
    // The player's pimlet added to the progress record; the record and the card collection saved.
    void record_game();

    std::vector<std::unique_ptr<Node>> kept_;
    std::vector<Pimlet*> ranking_;
    std::vector<Titles::Type> titles_;
    int nb_object_types_ = 0;
};

void register_scoreboard_scene(Scene_registry& scenes);
