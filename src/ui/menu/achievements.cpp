/*
 * Grants achievements at once and shows the new ones later on a card that drops in and fades.
 * ready and the owning screen call push, which records a name in the saved titles and keeps it in
 * new_ach if it was new. display then builds one column per kept name, widens the card to the left
 * to fit them and plays the animation. Names have to be pushed before display, which reads the
 * list once.
 */
#include "ui/menu/achievements.h"

#include <memory>

#include "app.h"
#include "engine/scene/animation.h"
#include "engine/scene/animation_player.h"
#include "engine/ui/basic_controls.h"
#include "engine/ui/containers.h"
#include "engine/ui/label.h"
#include "pimlet/titles.h"
#include "platform/platform.h"
#include "utils/config.h"
#include "utils/utils.h"
#include "wobbloid/wobbloid.h"

namespace {

constexpr Color CARD{0.16, 0.17, 0.24, 0.92};
// White with alpha 0 or 1: used as modulate, these change the card's opacity and leave its colours
// alone.
constexpr Color HIDDEN{1, 1, 1, 0};
constexpr Color SHOWN{1, 1, 1, 1};
constexpr int HEADING_FONT_SIZE = 24;
constexpr int LABEL_FONT_SIZE = 20;

Style_box_flat card_box() {
    Style_box_flat box;
    box.bg_color = CARD;
    box.border_color = {1, 1, 1, 0.9};
    box.border_width = 3;
    box.corner_radius = 16;
    box.content_margin = 0;
    return box;
}

// Drops in from above, stays a few seconds, fades away.
std::shared_ptr<Animation> make_show() {
    // The track paths are resolved by node name, so "Background" here must match the child made in
    // the constructor.
    auto show = std::make_shared<Animation>();
    show->length = 5;
    const int fade = show->add_track(Animation::Track_type::VALUE, "Background:modulate");
    // Fades in over 0.3 s, holds until 4.4 s and is gone at 5 s, the animation's length.
    show->track_insert_key(fade, 0, HIDDEN);
    show->track_insert_key(fade, 0.3, SHOWN);
    show->track_insert_key(fade, 4.4, SHOWN);
    show->track_insert_key(fade, 5, HIDDEN);
    const int drop = show->add_track(Animation::Track_type::VALUE, "Background:position:y");
    show->track_insert_key(drop, 0, -40.0);
    show->track_insert_key(drop, 0.3, 0.0);
    const int seen = show->add_track(Animation::Track_type::VALUE, "Background:visible");
    // A boolean has no values in between, so this track switches at its keys. It makes the card
    // visible at the start, since the constructor hides it, and hides it again at the end.
    show->track_set_interpolation(seen, Animation::Interpolation::NEAREST);
    show->track_insert_key(seen, 0, true);
    show->track_insert_key(seen, 5, false);
    return show;
}

// Compares the name with that of each title in turn. NONE tells display to look among the
// achievements instead.
Titles::Type title_named(std::string_view name) {
    for (int i = 0; i < Titles::NB_TITLES; ++i) {
        if (Titles::name(static_cast<Titles::Type>(i)) == name) return static_cast<Titles::Type>(i);
    }
    return Titles::NONE;
}

Titles::Ach_type achievement_named(std::string_view name) {
    for (int i = 0; i < Titles::NB_ACHIEVEMENTS; ++i) {
        if (Titles::name(static_cast<Titles::Ach_type>(i)) == name) return static_cast<Titles::Ach_type>(i);
    }
    return Titles::UNKNOWN;
}

}  // namespace

Achievements::Achievements()
    : Control("Achievements"),
      background(emplace_child<Panel>("Background")),
      heading(background.emplace_child<Label>("Heading", tr("NEW_ACH"))),
      items(background.emplace_child<HBoxContainer>("Items")),
      animation(emplace_child<AnimationPlayer>("Animation")) {
    mouse_filter = Mouse_filter::IGNORE;
    // The left edge is at 1920 - 40 - 200 = 1680, so the right edge lies at 1880, 40 from the
    // screen's border.
    set_rect({{1920 - MARGIN - ITEM_WIDTH, MARGIN}, {ITEM_WIDTH, HEIGHT}});
    background.set_rect({{}, {ITEM_WIDTH, HEIGHT}});
    background.add_theme_stylebox_override("panel", card_box());
    background.mouse_filter = Mouse_filter::IGNORE;
    background.visible = false;
    heading.set_rect({{0, 12}, {ITEM_WIDTH, 34}});
    heading.horizontal_alignment = Horizontal_alignment::CENTER;
    heading.add_theme_font_size_override("font_size", HEADING_FONT_SIZE);
    heading.add_theme_color_override("font_color", {1, 1, 1, 1});
    heading.mouse_filter = Mouse_filter::IGNORE;
    items.set_rect({{0, 54}, {ITEM_WIDTH, HEIGHT - 64}});
    items.separation = 0;
    items.mouse_filter = Mouse_filter::IGNORE;
    animation.add_animation("", SHOW, make_show());
}

void Achievements::ready() {
    heading.text = tr("NEW_ACH");
    // The number of distinct cards owned decides which collection achievements are due; push drops
    // those earned on an earlier visit.
    for (const std::string_view name : Titles::card_achievements(static_cast<int>(wobbloid().owned.size())))
        push(name);
    if (titles().save.has_played_every_mode()) push(Titles::name(Titles::JACK_OF_ALL_TRADES));
}

void Achievements::push(std::string_view name) {
    // The list stores its own copy of the name, so the caller's view needn't outlive the call.
    if (titles().save.earn(name)) new_ach.emplace_back(name);
}

void Achievements::display() {
    const Platform* platform = config().platform;
    // A missing platform counts as the default one. Returning here affects the card alone: the
    // names were already earned in push.
    if ((platform && platform->id() != "default") || new_ach.empty()) return;
    // Three names make the card 600 wide and set its x to 200 - 600 = -400, so on screen it spans
    // 1280 to 1880.
    const double width = ITEM_WIDTH * static_cast<double>(new_ach.size());
    if (new_ach.size() > 1) {
        heading.text = tr("NEW_ACHS");
        // The right edge stays where it is.
        background.position.x = ITEM_WIDTH - width;
        // The animation moves position:y and leaves x alone, so this shift holds while the card
        // drops in.
        background.size.x = width;
        heading.size.x = width;
        items.size.x = width;
    }
    Utils::limit_label_width(heading, width - 30);
    // Removes the columns of an earlier call, which would otherwise stay beside the new ones.
    Utils::clear_children(items);
    for (const std::string& name : new_ach) {
        auto& column = items.emplace_child<VBoxContainer>("Item");
        column.custom_minimum_size.x = ITEM_WIDTH;
        column.separation = 4;
        column.mouse_filter = Mouse_filter::IGNORE;
        std::unique_ptr<Control> icon;
        std::unique_ptr<Label> label;
        // Titles and achievements share one list of names. What isn't a title is looked up as an
        // achievement, and a name found in neither is shown with the icon and label of UNKNOWN.
        if (const auto title = title_named(name); title != Titles::NONE) {
            icon = Titles::make_icon(title);
            label = Titles::make_label(title);
        } else {
            const Titles::Ach_type ach = achievement_named(name);
            icon = Titles::make_ach_icon(ach);
            label = Titles::make_ach_label(ach);
        }
        icon->size_flags_horizontal = SIZE_SHRINK_CENTER;
        icon->mouse_filter = Mouse_filter::IGNORE;
        column.add_child(std::move(icon));
        // The column owns the label from here on; the cast gives back the type that add_child's
        // result has lost.
        Label& shown = static_cast<Label&>(column.add_child(std::move(label)));
        shown.horizontal_alignment = Horizontal_alignment::CENTER;
        shown.add_theme_color_override("font_color", {1, 1, 1, 1});
        shown.add_theme_font_size_override("font_size", LABEL_FONT_SIZE);
        shown.mouse_filter = Mouse_filter::IGNORE;
        Utils::limit_label_width(shown, ITEM_WIDTH - 16);
    }
    animation.play(SHOW);
}
