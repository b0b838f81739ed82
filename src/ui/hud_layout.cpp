// The parts of the heads-up display and their animations.

#include <memory>
#include <numbers>

#include "app.h"
#include "engine/scene/animation.h"
#include "engine/scene/animation_player.h"
#include "engine/scene/node2d.h"
#include "engine/scene/sprite2d.h"
#include "engine/scene/timer.h"
#include "engine/ui/basic_controls.h"
#include "engine/ui/label.h"
#include "engine/ui/theme.h"
#include "tools/art/layouts.h"
#include "ui/art_rects.h"
#include "ui/colored_bar.h"
#include "ui/hud.h"
#include "ui/objective_list.h"
#include "wobbloid/wobbloid_card.h"

namespace {

namespace atlas = art::hud;

constexpr Color INK{0x2b / 255.0, 0x2b / 255.0, 0x3a / 255.0, 1};
constexpr Color HINT_BACK{0.08, 0.07, 0.12, 0.72};
constexpr Color WHITE{1, 1, 1, 1};
constexpr double DIAL_SCALE = 0.5;  // the 400-pixel dial drawn 200 pixels wide
constexpr Vector2 DIAL_CENTRE{100, 100};
constexpr double ACTION_Y = 920;
constexpr double SECOND_ACTION_Y = 735;
constexpr double SPRINT_Y = 950;
constexpr double FIRST_SCALE = 0.8;
constexpr double SMALL_SCALE = 0.6;
constexpr int HINT_FONT_SIZE = 24;
constexpr double HINT_HEIGHT = 34;
constexpr double FACE_ICON_SCALE = 0.8;
constexpr Vector2 OBJECTIVE_BUTTON_SIZE{330, 60};
constexpr double CARD_SCALE = 0.85, SPLIT_CARD_SCALE = 0.7;
constexpr double REVEAL_MOMENT = 0.8;
constexpr double REVEAL_LENGTH = 2.8;

// Cuts one region out of the shared atlas picture. The parent owns the sprite; the returned
// reference serves for further set-up and for the display's pointers.
Sprite2D& add_atlas_sprite(Node& parent, const char* name, Rect2 region, Vector2 at = {}, double scale = 1) {
    auto& sprite = parent.emplace_child<Sprite2D>(name);
    sprite.texture = atlas::picture.path;
    sprite.region_enabled = true;
    sprite.region_rect = region;
    sprite.position = at;
    sprite.scale = {scale, scale};
    return sprite;
}

Style_box_flat rounded_box(Color fill, double radius) {
    Style_box_flat box;
    box.bg_color = fill;
    box.corner_radius = radius;
    box.content_margin = 8;
    return box;
}

// A hint under a button: white text on a dark pill, which the hint refresh sizes to the text.
Label& add_hint(Node& button, double below) {
    // set_hint looks for a parent of this name before it sizes the pill; under another name the
    // pill would stay hidden.
    auto& back = button.emplace_child<Panel>("Hint_back");
    back.theme = std::make_shared<Theme>();
    // Half the height as radius, 17 of 34, rounds the ends fully.
    back.theme->set_stylebox("Panel", "panel", rounded_box(HINT_BACK, HINT_HEIGHT / 2));
    back.mouse_filter = Mouse_filter::IGNORE;
    // A provisional 80 pixels, centred on the button's origin, until set_hint knows the text.
    back.set_rect({{-40, below}, {80, HINT_HEIGHT}});
    back.visible = false;  // until a hint names a key
    auto& label = back.emplace_child<Label>("Hint");
    label.set_rect({{0, 0}, {80, HINT_HEIGHT}});
    label.horizontal_alignment = Horizontal_alignment::CENTER;
    label.vertical_center = true;
    label.mouse_filter = Mouse_filter::IGNORE;
    label.add_theme_font_size_override("font_size", HINT_FONT_SIZE);
    label.add_theme_color_override("font_color", WHITE);
    return label;
}

std::shared_ptr<Animation> make_shine() {
    auto animation = std::make_shared<Animation>();
    animation->length = 1.6;
    animation->loop_mode = Animation::Loop_mode::LINEAR;
    const int visible = animation->add_track(Animation::Track_type::VALUE, "Shine:visible");
    animation->track_insert_key(visible, 0, true);
    const int turn = animation->add_track(Animation::Track_type::VALUE, "Shine:rotation");
    animation->track_insert_key(turn, 0, 0.0);
    // A quarter turn in each loop, after which the angle starts again from 0.
    animation->track_insert_key(turn, 1.6, std::numbers::pi / 2);
    const int glow = animation->add_track(Animation::Track_type::VALUE, "Shine:modulate:a");
    // The first and last keys are equal, so the brightness does not jump when the loop restarts.
    animation->track_insert_key(glow, 0, 0.45);
    animation->track_insert_key(glow, 0.8, 1.0);
    animation->track_insert_key(glow, 1.6, 0.45);
    return animation;
}

std::shared_ptr<Animation> make_deshine() {
    auto animation = std::make_shared<Animation>();
    animation->length = 0.2;
    const int glow = animation->add_track(Animation::Track_type::VALUE, "Shine:modulate:a");
    animation->track_insert_key(glow, 0, 1.0);
    animation->track_insert_key(glow, 0.2, 0.0);
    const int visible = animation->add_track(Animation::Track_type::VALUE, "Shine:visible");
    animation->track_insert_key(visible, 0, true);
    // Hidden just when the fade has reached 0; earlier, the fade would be cut short.
    animation->track_insert_key(visible, 0.2, false);
    return animation;
}

// The card grows in the middle of the view with a tilt, turns over (the display's reveal_card at the
// moment it is edge on), stays to be looked at, and fades.
std::shared_ptr<Animation> reveal_animation(Vector2 centre, double scale) {
    auto animation = std::make_shared<Animation>();
    animation->length = REVEAL_LENGTH;
    const int at = animation->add_track(Animation::Track_type::VALUE, "Card:position");
    // Enters 120 pixels below the centre and rises to it in 0.35 seconds, while it grows and
    // straightens.
    animation->track_insert_key(at, 0, centre + Vector2{0, 120});
    animation->track_insert_key(at, 0.35, centre);
    const int size = animation->add_track(Animation::Track_type::VALUE, "Card:scale");
    // The sizes are factors of the given scale: at 0.85 the card grows from 0.085 to 0.85.
    animation->track_insert_key(size, 0, Vector2{0.1, 0.1} * scale);
    animation->track_insert_key(size, 0.35, Vector2{1, 1} * scale);
    animation->track_insert_key(size, REVEAL_MOMENT - 0.1, Vector2{1, 1} * scale);
    // Only the width shrinks, to a fiftieth, while the height stays: full at 0.7 seconds, a sliver
    // at 0.8, full again at 0.9.
    animation->track_insert_key(size, REVEAL_MOMENT, Vector2{0.02, 1} * scale);
    animation->track_insert_key(size, REVEAL_MOMENT + 0.1, Vector2{1, 1} * scale);
    const int tilt = animation->add_track(Animation::Track_type::VALUE, "Card:rotation");
    animation->track_insert_key(tilt, 0, -0.35);
    animation->track_insert_key(tilt, 0.35, 0.0);
    const int alpha = animation->add_track(Animation::Track_type::VALUE, "Card:modulate:a");
    animation->track_insert_key(alpha, 0, 0.0);
    animation->track_insert_key(alpha, 0.2, 1.0);
    // Repeats the value 1 so that the fade waits until 2.4 seconds; without this key the card
    // would fade slowly from 0.2 on.
    animation->track_insert_key(alpha, REVEAL_LENGTH - 0.4, 1.0);
    animation->track_insert_key(alpha, REVEAL_LENGTH, 0.0);
    // The path "." addresses the display itself, whose call_method turns the string into a call of
    // reveal_card.
    const int call = animation->add_track(Animation::Track_type::METHOD, ".");
    animation->method_track_insert_key(call, REVEAL_MOMENT, "reveal_card");
    return animation;
}

}  // namespace

void Hud::build() {
    // Children added later draw over earlier ones, so the order is also the stacking: the card
    // covers the notifications and the objective list.
    build_fun_meter();
    build_action_group();
    notifications_ = &emplace_child<Node2D>("Notifications");
    // Over the notifications: the player opened it to read it.
    build_objectives();
    build_card_view();
    stamina_bar_ = &emplace_child<Colored_bar>("Stamina_bar");
    stamina_bar_->visible = false;
}

void Hud::build_fun_meter() {
    // fun_meter, needle and needle_timer find these nodes by path, so the names here and there
    // must agree.
    auto& meter = emplace_child<Node2D>("Fun_meter");
    meter.position = layout.fun_meter_position();
    add_atlas_sprite(meter, "Dial", art_rects::rect_of(atlas::fun_meter), DIAL_CENTRE, DIAL_SCALE);
    Sprite2D& needle =
        add_atlas_sprite(meter, "Needle", art_rects::rect_of(atlas::fun_needle), DIAL_CENTRE, DIAL_SCALE);
    // An offset measured from the picture's top left corner puts the pivot on the node's position,
    // so rotation swings the needle about its pivot; with centring left on, it would turn about
    // another point.
    needle.centered = false;
    needle.offset = {-static_cast<double>(atlas::needle_pivot.x),
                     -static_cast<double>(atlas::needle_pivot.y)};
    needle.rotation = FUN_LOW_ANGLE + (FUN_HIGH_ANGLE - FUN_LOW_ANGLE) / 2;
    auto& timer = meter.emplace_child<Timer>("Rotation_timer");
    // One turn for each start; the timer's end is what stops turn_needle.
    timer.one_shot = true;
    timer.wait_time = NEEDLE_TURN_SECONDS;
}

void Hud::build_action_group() {
    action_group_ = &emplace_child<Node2D>("Actions");
    const char* names[3] = {"Action1", "Action2", "Sprint"};
    const Vector2 places[3] = {{layout.first_slot_x(), ACTION_Y},
                               {layout.first_slot_x(), SECOND_ACTION_Y},
                               {layout.sprint_x(), SPRINT_Y}};
    const double scales[3] = {FIRST_SCALE, SMALL_SCALE, SMALL_SCALE};
    for (int i = 0; i < 3; ++i) {
        auto& button = action_group_->emplace_child<Node2D>(names[i]);
        button.position = places[i];
        buttons_[i] = &button;
        // Half the drawn symbol: 80 pixels for the first button and 60 for the others. The hint
        // starts 6 pixels inside that edge, at 74 or 54.
        const double radius = SYMBOL_SIZE / 2.0 * scales[i];
        // Empty until the display shows a key there.
        symbols_[i] = &add_atlas_sprite(button, "Symbol", {}, {}, scales[i]);
        // Just the first button shines. The animation player sits beside the sprite, which the
        // tracks address as "Shine" under the same button.
        if (i == 0) {
            shine_ = &add_atlas_sprite(button, "Shine", art_rects::rect_of(atlas::shine), {}, scales[i]);
            shine_->visible = false;
            shine_animation_ = &button.emplace_child<AnimationPlayer>("Animation");
            shine_animation_->add_animation("", "Shine", make_shine());
            shine_animation_->add_animation("", "Deshine", make_deshine());
        }
        hints_[i] = &add_hint(button, radius - 6);
        // The first table entry merely fills the region until set_hint picks the icon. The icon's
        // centre is the pill's middle: 74 + 17 = 91 below the first button's origin.
        hint_icons_[i] =
            &add_atlas_sprite(button, "Hint_icon", art_rects::rect_of(atlas::face_buttons[0].rect),
                              {0, radius - 6 + HINT_HEIGHT / 2}, FACE_ICON_SCALE);
        hint_icons_[i]->visible = false;
    }
}

void Hud::build_objectives() {
    auto& button = emplace_child<Panel>("Objectives_button");
    button.theme = std::make_shared<Theme>();
    Style_box_flat box = rounded_box({0.99, 0.97, 0.9, 0.92}, 16);
    box.border_color = INK;
    box.border_width = 3;
    button.theme->set_stylebox("Panel", "panel", box);
    button.mouse_filter = Mouse_filter::IGNORE;
    // Top right, clear of the notifications' column.
    button.set_rect({{layout.width - 24 - OBJECTIVE_BUTTON_SIZE.x, 24}, OBJECTIVE_BUTTON_SIZE});
    auto& title = button.emplace_child<Label>("Label", tr("OBJECTIVES"));
    title.set_rect({{16, 0}, {OBJECTIVE_BUTTON_SIZE.x - 32, OBJECTIVE_BUTTON_SIZE.y}});
    title.vertical_center = true;
    title.mouse_filter = Mouse_filter::IGNORE;
    title.add_theme_font_size_override("font_size", 26);
    title.add_theme_color_override("font_color", INK);
    auto& hint = button.emplace_child<Label>("Hint");
    // Shares the title's rectangle: the title keeps to the left and the hint to the right of the
    // same line.
    hint.set_rect({{16, 0}, {OBJECTIVE_BUTTON_SIZE.x - 32, OBJECTIVE_BUTTON_SIZE.y}});
    hint.horizontal_alignment = Horizontal_alignment::RIGHT;
    hint.vertical_center = true;
    hint.mouse_filter = Mouse_filter::IGNORE;
    hint.add_theme_font_size_override("font_size", HINT_FONT_SIZE);
    hint.add_theme_color_override("font_color", INK);
    objective_hint_ = &hint;
    objective_icon_ =
        &add_atlas_sprite(button, "Hint_icon", art_rects::rect_of(atlas::face_buttons[0].rect),
                          {OBJECTIVE_BUTTON_SIZE.x - 36, OBJECTIVE_BUTTON_SIZE.y / 2}, FACE_ICON_SCALE);
    objective_icon_->visible = false;
    objective_button_ = &button;
    objectives_ = &emplace_child<Objective_list>();
    // Hidden until init_objectives fades it in or the player toggles it.
    objectives_->visible = false;
}

void Hud::build_card_view() {
    card_view_ = &emplace_child<Wobbloid_card>("Card");
    card_view_->visible = false;
    card_view_->position = layout.centre();
    card_animation_ = &emplace_child<AnimationPlayer>("Card_animation");
    // Both versions are made whatever the width; start_next_reveal picks by the number of local
    // players. The card comes to rest at x 960 in this one and at 480 in the split one.
    card_animation_->add_animation("", "Reveal", reveal_animation(Hud_layout{}.centre(), CARD_SCALE));
    card_animation_->add_animation(
        "", "Reveal_splitscreen",
        reveal_animation(Hud_layout{Hud_splitscreen::WIDTH}.centre(), SPLIT_CARD_SCALE));
    // The last key leaves the card at opacity 0; hiding it here takes it out of drawing until the
    // next reveal.
    card_animation_->animation_finished.connect(*this,
                                                [this](const std::string&) { card_view_->visible = false; });
}

void Hud::apply_large_hud() {
    const Vector2 large{Hud_layout::LARGE_SCALE, Hud_layout::LARGE_SCALE};
    if (Node2D* meter = fun_meter()) {
        meter->scale = large;
        meter->position = layout.large_fun_meter_position();
    }
    // Scaling works from the group's origin, which would push the buttons off the right edge; the
    // new position makes up for it. At 1920 wide, x 1904 maps to 1.5 * 1904 - 952 = 1904, and the
    // first slot goes from 1710 to 1613.
    action_group_->scale = large;
    action_group_->position = layout.large_action_group_position();
}
