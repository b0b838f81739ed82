/*
 * Shows the card collection as an album of eight cards per page spread. The constructor creates
 * the eight card views once, and init_page() fills them again for each spread from the slots that
 * album_page works out. `page` and `nb_pages` hold the place in the album, and the arrows change
 * the page only within those bounds. BACK returns to the main menu.
 */
#include "ui/menu/wobbloid_menu.h"

#include <memory>
#include <numbers>
#include <string>

#include "app.h"
#include "engine/resources/scene_registry.h"
#include "engine/scene/node2d.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "ui/menu/album_page.h"
#include "ui/menu/main_menu.h"
#include "ui/menu/menu_screens.h"
#include "ui/music.h"
#include "utils/debug.h"
#include "utils/load.h"
#include "wobbloid/wobbloid.h"
#include "wobbloid/wobbloid_card.h"

namespace {

// Card centres in notebook coordinates: two by two on each page, clear of the heading and the buttons.
constexpr Vector2 CARD_PLACES[album_page::CARDS_PER_PAGE] = {
    {265, 298}, {655, 298}, {265, 622}, {655, 622}, {1175, 298}, {1555, 298}, {1175, 622}, {1555, 622},
};
constexpr Rect2 TITLE_AREA{{70, 50}, {780, 80}};
constexpr Rect2 TURN_LEFT_AREA{{700, 800}, {110, 96}};
constexpr Rect2 TURN_RIGHT_AREA{{990, 800}, {110, 96}};
constexpr Rect2 OK_AREA{{1180, 800}, {300, 96}};
constexpr int TITLE_FONT_SIZE = 52;
constexpr int ARROW_FONT_SIZE = 44;

Button& place_button(Control& parent, const char* name, std::string text, Rect2 area) {
    Button& button = Menu::add_button(parent, name, std::move(text));
    button.custom_minimum_size = area.size;
    button.set_rect(area);
    return button;
}

}  // namespace

Wobbloid_menu::Wobbloid_menu()
    : Menu("Wobbloid_menu"),
      title(add_heading(tilted, "Title", "")),
      cards_node(tilted.emplace_child<Node2D>("Cards")),
      turn_left(place_button(tilted, "Turn_left", "\u25c0", TURN_LEFT_AREA)),
      turn_right(place_button(tilted, "Turn_right", "\u25b6", TURN_RIGHT_AREA)),
      ok(place_button(tilted, "Ok", tr("BACK"), OK_AREA)) {
    title.set_rect(TITLE_AREA);
    title.add_theme_font_size_override("font_size", TITLE_FONT_SIZE);
    // The views are stored in the order of CARD_PLACES, so indices 0 to 3 lie on the left page and
    // 4 to 7 on the right. Their names count from one, Card1 to Card8.
    for (const Vector2 place : CARD_PLACES) {
        auto& card = cards_node.emplace_child<Wobbloid_card>("Card" + std::to_string(cards.size() + 1));
        card.position = place;
        card.scale = {CARD_SCALE, CARD_SCALE};
        cards.push_back(&card);
    }
    for (Button* arrow : {&turn_left, &turn_right})
        arrow->add_theme_font_size_override("font_size", ARROW_FONT_SIZE);
    turn_left.pressed.connect(*this, [this] { _on_turn_left_pressed(); });
    turn_right.pressed.connect(*this, [this] { _on_turn_right_pressed(); });
    ok.pressed.connect(*this, [this] { _on_ok_pressed(); });
}

void Wobbloid_menu::ready() {
    menu_set_up();
    load().load_background(Main_menu::SCENE);
    // Must come before init_page(), which uses the count for the heading and the right arrow.
    nb_pages = album_page::nb_pages(static_cast<int>(wobbloid().list.size()));
    init_page(0);
    ok.grab_focus();
}

// An unusable arrow turns transparent and takes neither presses nor focus. If it held the focus,
// as when the last page is reached with it, the focus moves to OK so that keyboard players are not
// left without one.
void Wobbloid_menu::set_turn_button(Button& button, bool usable) {
    button.disabled = !usable;
    button.focus_mode = usable ? Focus_mode::ALL : Focus_mode::NONE;
    button.modulate.a = usable ? 1 : 0;
    if (!usable && button.has_focus()) ok.grab_focus();
}

// Expects n from 0 to nb_pages - 1; the heading counts from one, so page 0 of 3 reads "(1/3)".
void Wobbloid_menu::init_page(int n) {
    page = n;
    init_drawing_l("wobbloid" + std::to_string(n));
    init_drawing_r("wobbloid" + std::to_string(n));
    title.text = tr("WOBBLOID_CARDS") + " (" + std::to_string(n + 1) + "/" + std::to_string(nb_pages) + ")";
    set_turn_button(turn_left, n > 0);
    set_turn_button(turn_right, n < nb_pages - 1);
    // A page may have fewer slots than views, so all are hidden first and only the filled ones
    // shown again.
    for (Wobbloid_card* card : cards)
        card->visible = false;
    const Wobbloid& collection = wobbloid();
    for (const album_page::Slot& slot : album_page::slots(n, collection, debug().SHOW_ALL_WOBBLOID_CARDS)) {
        // The slot's index runs over the whole collection, the view's over this page: on page 2,
        // card 19 goes to view 19 - 8 * 2 = 3.
        Wobbloid_card& view = *cards[static_cast<size_t>(slot.card_index - album_page::CARDS_PER_PAGE * n)];
        view.rotation = slot.tilt_degrees * std::numbers::pi / 180;
        // A copy, so that the slot's `special` changes what is shown and not the collection.
        Card_entry entry = collection.list[static_cast<size_t>(slot.card_index)];
        entry.special = slot.special;
        // The view may still hold a card from the page shown before, so it is reset before it
        // takes the new one.
        view.reset();
        view.init(entry, true);
        if (slot.revealed) view.reveal();
        view.visible = true;
    }
}

void Wobbloid_menu::_on_turn_left_pressed() {
    music().click();
    // Checked here too, so that a call not made through the arrow cannot leave the album.
    if (page > 0) init_page(page - 1);
}

void Wobbloid_menu::_on_turn_right_pressed() {
    music().click();
    if (page < nb_pages - 1) init_page(page + 1);
}

void Wobbloid_menu::_on_ok_pressed() {
    music().click();
    (void)load().switch_scene(*this, Main_menu::SCENE);
}

void register_wobbloid_menu_scene(Scene_registry& scenes) {
    scenes.add(Main_menu::WOBBLOID_MENU, {},
               [](const Loaded_files&) { return std::make_unique<Wobbloid_menu>(); });
}
