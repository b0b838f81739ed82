#pragma once

#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/variant.h"
#include "ui/notification.h"
#include "ui/screen.h"
#include "utils/containers/set.h"
#include "wobbloid/wobbloid.h"

class AnimationPlayer;
class Colored_bar;
class Game;
class Label;
class Node2D;
class Objective_list;
class Objectives;
class Panel;
class Pimlet;
class Sprite2D;
class Synced_object;
class Timer;
class Wobbloid_card;

// Where the parts go in a layout of that width: the whole screen, or one half of a split screen.
struct Hud_layout {
    static constexpr double HEIGHT = 1080;
    static constexpr double LARGE_SCALE = 1.5;

    double width = 1920;

    // The buttons keep to the right edge, the meter to the bottom left.
    double first_slot_x() const { return width - 210; }
    double sprint_x() const { return width - 380; }
    Vector2 fun_meter_position() const { return {16, 864}; }
    Vector2 large_fun_meter_position() const { return {-47, 658}; }
    // Scaled about the bottom right corner.
    Vector2 large_action_group_position() const { return {-(width - 16) * (LARGE_SCALE - 1), -535}; }
    Vector2 centre() const { return {width / 2, HEIGHT / 2}; }
};

// The overlay of one local player during a game: the fun meter and its needle, the three action buttons
// with their symbols and the keys that press them, the stamina bar over the player's pimlet, the list of
// its objectives, a column of notifications and the reveal of a picked card.
// A screen of its own, so that the game's dialogs open over it and take the player's input.
class Hud : public Screen {
  public:
    static constexpr int SYMBOL_SIZE = 200;  // px of a symbol's square in the atlas
    static constexpr double FUN_LOW_ANGLE = -0.75 * std::numbers::pi;
    static constexpr double FUN_HIGH_ANGLE = 0.75 * std::numbers::pi;
    static constexpr double NEEDLE_TURN_SECONDS = 0.5;
    static constexpr double SLAP_OPACITY = 2.0 / 3;
    static constexpr double SPRINT_OPACITY = 2.0 / 3;
    static constexpr double PART_FADE_SECONDS = 0.2;
    static constexpr double OBJECTIVES_FADE_SECONDS = 0.5;
    static constexpr double OBJECTIVES_TOP = 24;
    static constexpr Vector2 FIRST_NOTIFICATION{58, 78};
    static constexpr Vector2 NOTIFICATION_STEP{0, 108};
    static constexpr double STAMINA_BAR_WIDTH = 200;
    static constexpr double STAMINA_BAR_Y = -260;

    explicit Hud(std::string name = "Hud", Hud_layout layout = {});
    ~Hud() override;

    // Every Hud shares the table: each object class puts its type key there.
    static void register_symbol(const std::string& key, int x, int y);
    static std::optional<Rect2> symbol_rect(std::string_view key);

    const Hud_layout layout;
    Game* game = nullptr;
    Pimlet* pimlet = nullptr;
    bool pimlet_was_running = false;
    double fun_init_angle = 0;
    double fun_target_angle = 0;
    bool faded_out = false;
    std::vector<Card_entry> card_queue;  // oldest first
    // [timeline time in ms, type, argument] of every notification shown in this game.
    Set notification_pushed;
    // The cards' tilts: a generator of the display's own, so that what one screen shows never shifts the
    // draws of the host's simulation.
    Random_generator looks;
    // What the three buttons show: a symbol key, or empty for a hidden button.
    std::string first_action;
    std::string second_action;
    bool sprint_shown = false;

    // Moves the stamina bar over the pimlet; the playground calls it before the pimlet's own init.
    void init(Pimlet& shown);
    void init_objectives(std::shared_ptr<Objectives> shown);
    // Everything but the objective list and the notifications, until a mode fades the display in.
    void make_invisible();
    void fadein();
    void fadeout();
    // The needle turns to the player's place in the fun order, 0 the least fun.
    void update_fun_meter(double value);
    // Once per [timeline time, type, argument]: a step simulated again shows nothing twice.
    void push_notification(Notification::Type type, const Variant& argument = {});
    void push_notification(Notification::Type type, const Synced_object& object);
    void push_card_animation(const Card_entry& entry);
    // Face up, and the card's bonus told; a key of the reveal animation calls it.
    void reveal_card();
    void toggle_objectives();
    // Names the player's keys or buttons by the device in use.
    void refresh_hints();

    // ---- The parts, by the names the display and the modes address ----
    Colored_bar& stamina_bar() const { return *stamina_bar_; }
    Node2D* fun_meter() const;
    Sprite2D* needle() const;
    Timer* needle_timer() const;
    Node2D& action_group() const { return *action_group_; }
    Node2D& action_button(int index) const;  // 0 first action, 1 second action, 2 sprint
    Sprite2D& symbol(int index) const;
    Label& hint(int index) const;
    Sprite2D& hint_icon(int index) const;
    Sprite2D& shine() const { return *shine_; }
    AnimationPlayer& shine_animation() const { return *shine_animation_; }
    Panel& objective_button() const { return *objective_button_; }
    Label& objective_button_hint() const { return *objective_hint_; }
    Sprite2D& objective_button_icon() const { return *objective_icon_; }
    Objective_list& objectives() const { return *objectives_; }
    Node2D& notification_column() const { return *notifications_; }
    Wobbloid_card& card_view() const { return *card_view_; }
    AnimationPlayer& card_animation() const { return *card_animation_; }

    void ready() override;
    void physics_process(double delta) override;
    bool call_method(std::string_view name, const Array& args) override;

  private:
    void build();
    void build_fun_meter();
    void build_action_group();
    void build_objectives();
    void build_card_view();
    void apply_large_hud();

    void refresh_stamina();
    void turn_needle();
    void start_next_reveal();
    void refresh_symbols();
    void show_first_action(const std::string& key);
    void show_second_action(const std::string& key);
    void show_sprint(bool shown);
    // The hint of an action: a key name, a pad name, or a face-button icon.
    void set_hint(Label& label, Sprite2D& icon, const std::string& action) const;
    bool has_objectives() const;
    bool split() const;

    Colored_bar* stamina_bar_ = nullptr;
    Node2D* action_group_ = nullptr;
    Node2D* buttons_[3] = {};
    Sprite2D* symbols_[3] = {};
    Label* hints_[3] = {};
    Sprite2D* hint_icons_[3] = {};
    Sprite2D* shine_ = nullptr;
    AnimationPlayer* shine_animation_ = nullptr;
    Panel* objective_button_ = nullptr;
    Label* objective_hint_ = nullptr;
    Sprite2D* objective_icon_ = nullptr;
    Objective_list* objectives_ = nullptr;
    Node2D* notifications_ = nullptr;
    Wobbloid_card* card_view_ = nullptr;
    AnimationPlayer* card_animation_ = nullptr;
};

// The display of one half of a split screen.
class Hud_splitscreen : public Hud {
  public:
    static constexpr const char* SCENE = "ui/hud_splitscreen";
    static constexpr double WIDTH = 960;

    explicit Hud_splitscreen(std::string name = "HUD_splitscreen")
        : Hud(std::move(name), Hud_layout{WIDTH}) {}
};
