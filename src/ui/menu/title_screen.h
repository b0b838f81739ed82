#pragma once

#include <string_view>

#include "ui/screen.h"
#include "utils/load.h"

class AnimationPlayer;
class Button;
class Camera;
class ColorRect;
class Label;
class Scene_registry;
class Sprite2D;

// The screen shown at start-up: the schoolyard comes out of the dark with the title music, then lights
// up with the game's name. "ok" (released) or a click on "Button" leads to the main menu, once.
class Title_screen : public Screen {
  public:
    static constexpr std::string_view SCENE = Load::TITLE_SCREEN;
    static constexpr double START_MUSIC_AT = 0.2;
    static constexpr double TITLE_ON_AT = 1.8;
    static constexpr double WHITE_FADE_SECONDS = 0.75;
    static constexpr double SHAKE_STRENGTH = 0.1;
    static constexpr double SHAKE_SECONDS = 0.3;

    Title_screen();

    Sprite2D& background;
    Sprite2D& ground;
    Sprite2D& swing;
    Sprite2D& teacher;
    Sprite2D& pimlets;
    Sprite2D& halloween;
    Sprite2D& christmas;
    Sprite2D& easter;
    Sprite2D& alpha;
    Button& button;
    Label& rights;
    ColorRect& white;
    Camera& camera;
    AnimationPlayer& background_animation;
    AnimationPlayer& title_animation;

    void ready() override;
    void process(double delta) override;
    // "start_music" and "title_is_on", called by the animations' method keys.
    bool call_method(std::string_view name, const Array& args) override;

    void start_music();
    void title_is_on();
    void _on_button_pressed();

    bool is_title_on() const { return title_on_; }
    bool is_leaving() const { return leaving_; }

  private:
    void show_holiday_art();
    void leave();

    bool title_on_ = false;
    bool leaving_ = false;
};

void register_title_screen(Scene_registry& scenes);
