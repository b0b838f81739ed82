#pragma once

#include <string>
#include <string_view>

#include "engine/core/random.h"
#include "engine/core/variant.h"
#include "engine/scene/sprite2d.h"

class Label;
class Node;
class Timer;

// One message card of the heads-up display's column: it rises a little while it is read, then fades out
// and leaves the column. The card is white in the atlas so that a type can tint it.
class Notification : public Sprite2D {
  public:
    static constexpr const char* SCENE = "ui/notification";
    static constexpr double MIN_READ_TIME = 2;         // s
    static constexpr double CHAR_READ_PER_SEC = 15.0;  // characters read per second
    static constexpr double RISE = 20;                 // px over the card's life
    static constexpr double FADE_SECONDS = 0.2;
    static constexpr double FADEOUT_BEFORE_END = 0.6;  // s left on the timer when the fade-out starts
    static constexpr double MAX_TILT = 0.025;          // rad either way
    static constexpr int FONT_SIZE = 28;
    static constexpr Color END_TINT{1, 97 / 255.0, 97 / 255.0, 1};

    // The member names are the translation keys of the texts.
    enum Type {
        NO_BONUS,
        BONUS,
        HAS_HAND_OBJECT,
        NEW_HAND_OBJECT,
        BORED_OF,
        SOMEONE_LEFT,
        YOU_ARE_LATE,
        END_MESSAGE,
        INFO,
    };
    static std::string_view type_name(Type type);

    explicit Notification(std::string name = "Notification");

    Vector2 init_pos;
    Vector2 end_pos;
    bool fading_out = false;
    Type type = INFO;

    // A card of the scene, added to the column and set up there. An object argument (the hand object,
    // the ground object, the pimlet) is its object id. Its tilt is drawn from `looks`.
    static Notification& push(Node& column, Vector2 position, Type type, const Variant& argument,
                              Random_generator& looks);

    void init(Vector2 position, Type type, const Variant& argument, Random_generator& looks);
    // The text as the player reads it, without the spaces kept for the icon.
    const std::string& text() const { return text_; }
    Label& label() const { return *label_; }
    Sprite2D& icon() const { return *icon_; }
    Timer& timer() const { return *timer_; }

    void process(double delta) override;

  private:
    void build_text_and_icon(const Variant& argument);

    std::string text_;
    Sprite2D* icon_ = nullptr;
    Label* label_ = nullptr;
    Timer* timer_ = nullptr;
};
