/*
 * Shows one card with sprites and labels that are created once and afterwards only shown, hidden,
 * tinted or given another region of their sheet. The back comes from reset, and init can add the
 * number and stars to it; the face comes from reveal, which reads the stored entry. So init has to
 * come before reveal. It does not hide a face already shown: that takes a reset.
 */
#include "wobbloid/wobbloid_card.h"

#include <memory>
#include <string>

#include "app.h"
#include "engine/ui/label.h"
#include "engine/ui/theme.h"
#include "tools/art/layouts.h"
#include "utils/utils.h"

namespace {

namespace layout = art::cards;

constexpr Color INK{0x2b / 255.0, 0x2b / 255.0, 0x3a / 255.0, 1};
constexpr Color BACK_INK{0x3a / 255.0, 0x4a / 255.0, 0xa8 / 255.0, 1};
constexpr Color WHITE{1, 1, 1, 1};
constexpr int NUMBER_FONT_SIZE = 18;
constexpr int BACK_NUMBER_FONT_SIZE = 44;
constexpr double FOOTER_STAR_SCALE = 0.36;
constexpr double BACK_STAR_SCALE = 0.5;

Rect2 rect_of(art::Rect r) {
    return {{static_cast<double>(r.x), static_cast<double>(r.y)},
            {static_cast<double>(r.w), static_cast<double>(r.h)}};
}

// The region selects this part's piece of a shared sheet, which is why a change of look later on
// only needs a new region_rect.
Sprite2D& add_sprite(Node& parent, std::string name, std::string_view texture, art::Rect region,
                     Vector2 position = {}, double scale = 1) {
    auto& sprite = parent.emplace_child<Sprite2D>(std::move(name));
    sprite.texture = std::string(texture);
    sprite.region_enabled = true;
    sprite.region_rect = rect_of(region);
    sprite.position = position;
    sprite.scale = {scale, scale};
    return sprite;
}

// A label of one line, laid out by hand: cards are sprites, so no container places it.
Label& add_label(Node& parent, std::string name, Rect2 area, int font_size, Color color,
                 Horizontal_alignment alignment) {
    auto& label = parent.emplace_child<Label>(std::move(name));
    label.position = area.position;
    label.size = area.size;
    label.horizontal_alignment = alignment;
    label.vertical_center = true;
    label.mouse_filter = Mouse_filter::IGNORE;
    // Each label gets a theme of its own, so the font set on it reaches no other control.
    label.theme = std::make_shared<Theme>();
    label.theme->set_font("Label", "font", "assets/fonts/PTN77F");
    label.add_theme_font_size_override("font_size", font_size);
    label.add_theme_color_override("font_color", color);
    return label;
}

void show(CanvasItem& item, bool on) {
    item.visible = on;
}

}  // namespace

// The picture is a child of the inner area, so inside_ must stay declared before picture_: members
// are initialised in the order of their declaration, not of this list. Positions are relative to
// the card, and the name's area, from -135 to 135, is centred on it.
Wobbloid_card::Wobbloid_card(std::string name)
    : Sprite2D(std::move(name)),
      inside_(add_sprite(*this, "Inside", layout::inside_sheet.path, layout::frame(layout::standard_x))),
      picture_(add_sprite(inside_, "Wobbloid", layout::pictures.path, layout::picture(1),
                          {0, layout::window.y + layout::window.h / 2.0}, layout::picture_scale)),
      logo_(add_sprite(*this, "Logo", layout::sheet.path, layout::logo,
                       {layout::window.x + 12.0, layout::window.y + 12.0}, 0.6)),
      attribute_(add_sprite(*this, "Attribute", layout::sheet.path, layout::attribute_icon(0),
                            {-136, static_cast<double>(layout::footer_y)}, 0.55)),
      name_(add_label(*this, "Name", {{-NAME_WIDTH / 2, layout::name_y - 26.0}, {NAME_WIDTH, 52}},
                      NAME_FONT_SIZE, INK, Horizontal_alignment::CENTER)),
      number_(add_label(*this, "Number", {{-10, layout::footer_y - 16.0}, {168, 32}}, NUMBER_FONT_SIZE, INK,
                        Horizontal_alignment::RIGHT)),
      back_number_(add_label(*this, "HNumber", {{-90, layout::back_number_y - 36.0}, {180, 72}},
                             BACK_NUMBER_FONT_SIZE, BACK_INK, Horizontal_alignment::CENTER)) {
    texture = std::string(layout::sheet.path);
    region_enabled = true;
    region_rect = rect_of(layout::frame(layout::back_x));
    for (size_t i = 0; i < stars_.size(); ++i) {
        // Gives -86, -52 and -18, a row centred to the left of the number's area, which begins at
        // -10.
        const double x = -86 + 34.0 * static_cast<double>(i);
        stars_[i] = &add_sprite(*this, "Star" + std::to_string(i + 1), layout::sheet.path, layout::star,
                                {x, static_cast<double>(layout::footer_y)}, FOOTER_STAR_SCALE);
    }
    for (size_t i = 0; i < back_stars_.size(); ++i) {
        // Gives -56, 0 and 56, symmetric about the card's middle. The slots are fixed, so one star
        // uses the middle slot and two use the outer ones.
        const double x = -56 + 56.0 * static_cast<double>(i);
        back_stars_[i] =
            &add_sprite(*this, "HStar" + std::to_string(i + 1), layout::sheet.path, layout::back_star,
                        {x, static_cast<double>(layout::back_stars_y)}, BACK_STAR_SCALE);
    }
    // Hides the parts just added, so a new card starts as the bare back.
    reset();
}

std::array<bool, 3> Wobbloid_card::back_stars(PRNG::Proba proba) {
    switch (Wobbloid::nb_stars(proba)) {
        case 1: return {false, true, false};
        case 2: return {true, false, true};
        case 3: return {true, true, true};
        default: return {false, false, false};
    }
}

void Wobbloid_card::init(const Card_entry& entry, bool with_stars) {
    wobbloid = entry;
    // Without stars, the back's number and marks stay as they were; only reset clears them.
    if (!with_stars) return;
    back_number_.text = std::to_string(entry.number);
    show(back_number_, true);
    const std::array<bool, 3> shown = back_stars(entry.proba);
    for (size_t i = 0; i < back_stars_.size(); ++i)
        show(*back_stars_[i], shown[i]);
}

void Wobbloid_card::reset() {
    region_rect = rect_of(layout::frame(layout::back_x));
    inside_.region_rect = rect_of(layout::frame(layout::standard_x));
    // The casts give the braced list a single element type, as sprites and labels share only a
    // base. The picture is left out because it goes with inside_, its parent.
    for (CanvasItem* part : {static_cast<CanvasItem*>(&inside_), static_cast<CanvasItem*>(&logo_),
                             static_cast<CanvasItem*>(&attribute_), static_cast<CanvasItem*>(&name_),
                             static_cast<CanvasItem*>(&number_), static_cast<CanvasItem*>(&back_number_)})
        show(*part, false);
    for (Sprite2D* star : stars_)
        show(*star, false);
    for (Sprite2D* star : back_stars_)
        show(*star, false);
    // Only the frame and the inner area themselves take the card's tints, not what lies on them.
    self_modulate = WHITE;
    inside_.self_modulate = WHITE;
}

void Wobbloid_card::reveal() {
    // Clears the back's number and stars, and also the tints of a card shown before: a special
    // face sets no frame tint of its own and would otherwise keep the last border colour.
    reset();
    for (CanvasItem* part : {static_cast<CanvasItem*>(&inside_), static_cast<CanvasItem*>(&attribute_),
                             static_cast<CanvasItem*>(&logo_), static_cast<CanvasItem*>(&name_),
                             static_cast<CanvasItem*>(&number_)})
        show(*part, true);
    const std::string number = std::to_string(wobbloid.number);
    // Special cards have frame and inner regions of their own and leave the frame untinted.
    // Standard ones share a single frame, coloured by the entry; their inner region is already the
    // one reset chose.
    if (wobbloid.special) {
        number_.text = "Special-" + number;
        region_rect = rect_of(layout::frame(layout::special_x));
        inside_.region_rect = rect_of(layout::frame(layout::special_x));
    } else {
        number_.text = "Standard-" + number;
        self_modulate = wobbloid.border_color;
        region_rect = rect_of(layout::frame(layout::standard_x));
    }
    inside_.self_modulate = wobbloid.background_color;
    name_.text = tr(wobbloid.name_key);
    // Back to full size before fitting, because limit_label_width only shrinks from the current
    // size: after a long name, a short one would stay small.
    name_.add_theme_font_size_override("font_size", NAME_FONT_SIZE);
    Utils::limit_label_width(name_, NAME_WIDTH);
    picture_.region_rect = rect_of(layout::picture(wobbloid.number));
    attribute_.region_rect = rect_of(layout::attribute_icon(wobbloid.attribute));
    const int stars = Wobbloid::nb_stars(wobbloid.proba);
    // Stars fill from the left: a COMMON card has two, so indices 0 and 1 show and 2 is hidden.
    for (size_t i = 0; i < stars_.size(); ++i)
        show(*stars_[i], static_cast<int>(i) < stars);
}
