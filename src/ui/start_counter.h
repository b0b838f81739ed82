#pragma once

#include <memory>
#include <string>

#include "engine/core/signal.h"
#include "engine/ui/control.h"

class AnimationPlayer;
class Label;
class Sound_player;
struct Pcm;

// The 3-2-1-GO over the playground at the start of a chase, and the banner at its end ("FINISH"). The
// "Counter" animation calls `decrement` on each beat; "End" pops the last word in and lets it fade. Two
// labels, "Label/Label2" (the outlined word) and "Bright/Bright2" (its flash), always show the same text.
class Start_counter : public Control {
  public:
    static constexpr const char* DING = "ding";
    static constexpr const char* FINAL_DING = "ding2";
    static constexpr int START = 3;
    static constexpr double BEAT = 1.0;  // s between two numbers
    static constexpr double END_SECONDS = 2.0;
    static constexpr int NUMBER_FONT_SIZE = 260;
    static constexpr int WORD_FONT_SIZE = 200;

    explicit Start_counter(std::string name = "Start_counter");
    ~Start_counter() override;

    int nb = START;
    std::shared_ptr<const Pcm> ding;
    std::shared_ptr<const Pcm> final_ding;

    Signal<> over;

    void start();
    // One beat: the next number, then "GO" and `over`; once past it only stops the count.
    void decrement();
    // A translated word in the banner.
    void display(const std::string& message);

    const std::string& text() const;
    Label& label() const { return *label_; }
    Label& bright() const { return *bright_; }
    AnimationPlayer& animation() const { return *animation_; }
    Sound_player& sound() const { return *sound_; }

    void ready() override;
    // Method "decrement", for the "Counter" animation.
    bool call_method(std::string_view name, const Array& args) override;

  private:
    void show_text(const std::string& text, Color tint, int font_size);

    Sound_player* sound_ = nullptr;
    AnimationPlayer* animation_ = nullptr;
    Label* label_ = nullptr;
    Label* bright_ = nullptr;
};
