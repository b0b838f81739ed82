#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/task.h"
#include "games/game.h"
#include "pimlet/titles.h"
#include "wobbloid/wobbloid_card_on_floor.h"

class Pimlet;
class Scene_registry;
class Timer;

// The recess: the playground with the teacher, the equipment, the toys, the objectives and the cards;
// the intro that lets the pimlets out of the school one by one; free play ranked by fun every second;
// then the bell, the line-up at the school door and the end screen with the pimlets ranked by fun.
// The host decides everything drawn or scored and tells the guests by calls and timeline events.
class Default_game : public Game, public Card_game {
  public:
    static constexpr const char* SCENE = "games/default/default_game";
    static constexpr const char* SCOREBOARD = "ui/menu/scoreboard";
    static constexpr const char* WOBBLOID_CARD_SCENE = "wobbloid/wobbloid_card_on_floor";
    enum Snap { END_MARKER, WOBBLOID, SIZE };

    // Where the pimlets wait inside the school, and how far apart.
    static constexpr Vector2 SCHOOL_INSIDE{2580, -1300};
    static constexpr double SCHOOL_SPREAD = 80;
    // The development start puts everybody here.
    static constexpr Vector2 SKIP_INTRO_PLACE{1160, -820};
    static constexpr double SKIP_INTRO_SPREAD = 400;
    static constexpr int MIN_RECESS_SECONDS = 180, MAX_RECESS_SECONDS = 210;
    static constexpr double END_ZOOM_SECONDS = 7;
    static constexpr int MAX_LINE_UP_WAITS = 8;  // of 1 s each
    static constexpr const char* LAUNCH_MARKER = "Marker9";
    // Fun at the line-up.
    static constexpr double FIRST_PLACES_FUN = 200, PLACE_15_FUN = -100, LATE_FUN = -200;

    static constexpr const char* CARD_ACCESS = "wobbloid";
    // Under SHOW_SLAPPED_PIMLET, whom player 1 has slapped.
    static constexpr Color SLAPPED_TINT{1, 0, 0, 1};

    explicit Default_game(std::string name = "Default_game");
    ~Default_game() override;

    Timer* init_camera_timer = nullptr;
    Timer* fun_update_timer = nullptr;
    Timer* recess_timer = nullptr;
    Timer* wobbloid_timer = nullptr;

    bool is_endgame = false;
    int next_wobbloid_idx = 0;
    // The floor cards; a card's index here is its idx.
    std::vector<Wobbloid_card_on_floor*> wobbloid_cards;
    // The host's titles, and its ranking by object id: every machine shows the same end screen.
    Titles::Awards titles;
    std::vector<int> ranked_ids;
    bool titles_received = false;
    // The seconds between two card drops, once the intro has set them.
    int wobbloid_interval = 0;
    // Each step of the intro and of the end as it happens, with the game time: what the tests follow.
    Signal<const std::string&> step_reached;

    // The scene under `root`, then its init, as the game creation menu opens it.
    static Default_game* open(Node& root, bool splitscreen = false);

    std::string full_id() const override { return "Default_game[" + std::to_string(id) + "]"; }
    std::string game_name() const override { return "default"; }
    void update_config() override;
    void init(bool splitscreen = false) override;

    void init_bots(Set& names_taken) override;
    void init_pimlets() override;
    // Invisible, without ground collision, somewhere inside the school: one shared draw.
    void hide_in_school(Pimlet& pimlet);
    void init_props() override { init_wobbloid_cards(); }
    void init_wobbloid_cards();
    // How many cards a game of that many peers drops.
    static int nb_wobbloid_cards(int nb_peers);
    int nb_cards() const { return static_cast<int>(wobbloid_cards.size()); }

    Task<> launch_intro_sequence() override;
    Task<> init_objectives();
    void launch_pimlet(const Variant& pimlet_id);
    void _on_pimlet_out_of_school(Pimlet& pimlet);
    void end_intro_sequence(const Variant& = {});
    void skip_intro_sequence();

    void _on_fun_update_timer_timeout();
    void _on_wobbloid_timer_timeout();

    // On the machine whose player touched the card: the contested access, then the forced event.
    void request_card(Pimlet& pimlet, int idx) override;
    void pick_card(const Variant& argument);

    void ring_bell(const Variant& = {});
    Task<> launch_endgame_sequence();
    // Outside event application it only pushes the event "recall_pimlet".
    void recall_pimlet(const Variant& pimlet_id);
    void detach_camera();
    void notify_late();
    // Host: places, latecomers; the fun as events.
    void score_line_up();
    Task<> end_endgame_sequence_task();
    void end_endgame_sequence(const Variant& = {});
    // Guests: [the host's ranking by id, the [pimlet id, title] pairs].
    void set_titles(const Variant& received);

    // The pimlets of the playground's list, in registration order.
    std::vector<Pimlet*> pimlets() const;
    // Most fun first; once the host has ranked everybody for the titles, that order on every machine.
    std::vector<Pimlet*> ranking() const;

    Array save_snapshot() override;
    void restore_snapshot(const Array& snapshot) override;
    const Event_table& event_methods() const override;
    const Call_table& callable() const override;

    void process(double delta) override;

  private:
    Task<> run(bool splitscreen);
    Task<> launch_pimlets();
    Task<> out_of_school_after(Pimlet& pimlet);
    Task<> ask_for_card(int pimlet_id, int idx);
    Task<> wait_for_titles();
    Pimlet* pimlet_by_id(const Variant& id) const;
    Hud* hud_of(const Pimlet& pimlet) const;
    int local_index(const Pimlet& pimlet) const;
    void cry_late(Pimlet& pimlet);
    void switch_to_scoreboard();
    // A development aid, while the cameras zoom: player 1's victims tinted.
    void show_slapped_pimlets();

    bool closing_ = false;
};

void register_default_game_scene(Scene_registry& scenes);
