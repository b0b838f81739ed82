/*
 * Builds a message card, fills it from a type and an argument, and moves it up until it fades
 * away. push() puts the card in the column and calls init(), which sets the path, has
 * build_text_and_icon() choose the words and picture, and starts a timer sized to the text. From
 * then on process() derives everything from that timer: the height on the path and the moment to
 * hand the card to the Fader for removal.
 */
#include "ui/notification.h"

#include <array>
#include <memory>

#include "app.h"
#include "engine/i18n/translation.h"
#include "engine/scene/timer.h"
#include "engine/ui/label.h"
#include "engine/ui/theme.h"
#include "ground_objects/ground_object.h"
#include "hand_objects/hand_object.h"
#include "network/network.h"
#include "pimlet/pimlet.h"
#include "tools/art/layouts.h"
#include "ui/art_rects.h"
#include "ui/hud.h"
#include "utils/fader.h"
#include "utils/load.h"
#include "utils/utils.h"

namespace {

// Indexed by the enum value, so the order must stay that of Notification::Type. A name is both a
// translation key and, for several types, the name of an icon.
constexpr std::array<std::string_view, 9> TYPE_NAMES = {"NO_BONUS",        "BONUS",       "HAS_HAND_OBJECT",
                                                        "NEW_HAND_OBJECT", "BORED_OF",    "SOMEONE_LEFT",
                                                        "YOU_ARE_LATE",    "END_MESSAGE", "INFO"};
// The icon's place reaches from x = 0 to 100 while the label starts at 76; these spaces keep the
// first words clear of the overlap.
constexpr const char* ICON_SPACES = "   ";
constexpr Vector2 ICON_CENTRE{50, 50};
constexpr double SYMBOL_ICON_SCALE = 0.5;  // a 200-pixel symbol in the icon's 100-pixel place
constexpr Rect2 LABEL_AREA{{76, 0}, {516, 100}};
constexpr Color INK{0x2b / 255.0, 0x2b / 255.0, 0x3a / 255.0, 1};

// An unknown name gives an empty rectangle.
Rect2 icon_region(std::string_view name) {
    for (const art::Named_rect& named : art::hud::notification_icons)
        if (named.name == name) return art_rects::rect_of(named.rect);
    return {};
}

// Counts UTF-8 sequences, not bytes, so an accented letter of two bytes takes the reading time of
// one character. A reported length of zero still moves on by one byte, which keeps the loop from
// hanging.
size_t nb_characters(std::string_view text) {
    size_t count = 0;
    for (size_t at = 0; at < text.size(); ++count) {
        const size_t length = utf8_sequence_length(text, at);
        at += length ? length : 1;
    }
    return count;
}

// The type key of a toy or a piece of equipment.
std::string object_key(const Variant& object_id) {
    // An argument that is no number, or an id that belongs to neither kind of object, gives an
    // empty key.
    if (!object_id.is_number()) return {};
    Synced_object* object = network().object(static_cast<int>(object_id.as_int()));
    if (const auto* toy = dynamic_cast<const Hand_object*>(object)) return toy->object_id();
    if (const auto* piece = dynamic_cast<const Ground_object*>(object)) return piece->object_id();
    return {};
}

std::string tr_with(std::string_view key, const Dictionary& args) {
    return App::current().translations().tr(key, args);
}

// Works on ASCII letters alone; a name that starts with an accented letter comes back unchanged.
std::string capitalized(std::string text) {
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 'a' + 'A');
    return text;
}

}  // namespace

std::string_view Notification::type_name(Type type) {
    return TYPE_NAMES.at(static_cast<size_t>(type));
}

Notification::Notification(std::string name) : Sprite2D(std::move(name)) {
    texture = art::hud::picture.path;
    region_enabled = true;
    region_rect = art_rects::rect_of(art::hud::notification);
    // Position then means the card's top left corner, from which the label and icon places are
    // measured.
    centered = false;
    label_ = &emplace_child<Label>("Label");
    label_->set_rect(LABEL_AREA);
    label_->vertical_center = true;
    label_->mouse_filter = Mouse_filter::IGNORE;
    label_->theme = std::make_shared<Theme>();
    label_->add_theme_font_size_override("font_size", FONT_SIZE);
    label_->add_theme_color_override("font_color", INK);
    icon_ = &emplace_child<Sprite2D>("Icon");
    icon_->texture = art::hud::picture.path;
    icon_->region_enabled = true;
    icon_->position = ICON_CENTRE;
    icon_->scale = {SYMBOL_ICON_SCALE, SYMBOL_ICON_SCALE};
    timer_ = &emplace_child<Timer>("Timer");
    timer_->one_shot = true;
}

Notification& Notification::push(Node& column, Vector2 position, Type type, const Variant& argument,
                                 Random_generator& looks) {
    std::unique_ptr<Node> built = load().instance(SCENE);
    // If the scene does not yield a Notification, a plain one is built, which also makes the
    // static_cast below valid.
    if (!dynamic_cast<Notification*>(built.get())) built = std::make_unique<Notification>();
    // The column owns the card from here on, so the returned reference lasts no longer than the
    // card's stay there.
    auto& card = static_cast<Notification&>(column.add_child(std::move(built)));
    card.init(position, type, argument, looks);
    return card;
}

void Notification::init(Vector2 at, Type new_type, const Variant& argument, Random_generator& looks) {
    type = new_type;
    position = at;
    init_pos = at;
    // Y grows downwards, so a card placed at y = 100 ends at y = 80.
    end_pos = at - Vector2{0, RISE};
    rotation = looks.randf_range(-MAX_TILT, MAX_TILT);
    // Must come before the label and the timer, which both use text_.
    build_text_and_icon(argument);
    label_->text = ICON_SPACES + text_;
    // The icon's spaces are not counted: a text of 30 characters gets 2 + 30 / 15 = 4 seconds.
    timer_->start(MIN_READ_TIME + static_cast<double>(nb_characters(text_)) / CHAR_READ_PER_SEC);
    Fader::fadein(*this, FADE_SECONDS);
}

void Notification::build_text_and_icon(const Variant& argument) {
    const std::string key(type_name(type));
    // The constructor's half scale suits the object symbols; types with an icon of their own go
    // back to full size.
    const Vector2 unscaled{1, 1};
    switch (type) {
        case NO_BONUS:
            text_ = tr(key);
            icon_->region_rect = icon_region("BONUS");
            icon_->scale = unscaled;
            break;
        case BONUS:
            text_ = tr_with(key, Dictionary{{"bonus", argument}});
            icon_->region_rect = icon_region("BONUS");
            icon_->scale = unscaled;
            break;
        case HAS_HAND_OBJECT:
        case NEW_HAND_OBJECT:
        case BORED_OF: {
            const std::string object = object_key(argument);
            // An object key "ball" is looked up as "A_BALL" for the two hand object messages and
            // as "BALL" for BORED_OF.
            std::string name = tr((type == BORED_OF ? "" : "A_") + Utils::to_upper(object));
            if (type == BORED_OF) name = capitalized(std::move(name));
            text_ = tr_with(key, Dictionary{{"object", name}});
            icon_->region_rect = Hud::symbol_rect(object).value_or(Rect2{});
            break;
        }
        case SOMEONE_LEFT: {
            // The name stays empty if the pimlet can no longer be found by its id, and the card is
            // shown all the same.
            std::string name;
            if (argument.is_number()) {
                if (auto* pimlet =
                        dynamic_cast<Pimlet*>(network().object(static_cast<int>(argument.as_int()))))
                    name = pimlet->pimlet_name;
            }
            text_ = tr_with(key, Dictionary{{"name", name}});
            icon_->region_rect = icon_region(key);
            icon_->scale = unscaled;
            break;
        }
        case YOU_ARE_LATE:
        case END_MESSAGE:
            text_ = tr(key);
            icon_->region_rect = icon_region(key);
            icon_->scale = unscaled;
            if (type == END_MESSAGE) self_modulate = END_TINT;
            break;
        case INFO:
            // Shown as given, without translation; an argument that is not text is converted.
            text_ = argument.is_text() ? argument.as_text() : argument.to_text();
            icon_->region_rect = icon_region(key);
            icon_->scale = unscaled;
            break;
    }
}

void Notification::process(double) {
    if (timer_->is_stopped()) return;
    // Goes from 0 to 1: with 1 s left of 4 it is 0.75, and the card has risen 15 of its 20 pixels.
    const double ratio = 1 - timer_->time_left() / timer_->wait_time;
    position = init_pos + (end_pos - init_pos) * ratio;
    // The fade takes 0.2 s of the last 0.6, so it ends before the timer does. The flag keeps later
    // frames from starting it again.
    if (!fading_out && timer_->time_left() < FADEOUT_BEFORE_END) {
        fading_out = true;
        Fader::fadeout_and_remove(*this, FADE_SECONDS);
    }
}
