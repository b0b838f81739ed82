/*
 * Shows the credits text with its links on the left page, and the logo, a fan of cards and the
 * Back button on the right. The constructor builds all of it, and ready applies the menu's look
 * and gives Back the focus. A clicked link goes to the browser through link_opener, while Back
 * returns to the main menu.
 */
#include "ui/menu/credits_menu.h"

#include <array>
#include <cmath>
#include <memory>

#include "app.h"
#include "engine/resources/scene_registry.h"
#include "engine/ui/basic_controls.h"
#include "engine/ui/button.h"
#include "engine/ui/containers.h"
#include "engine/ui/label.h"
#include "engine/ui/rich_text.h"
#include "tools/art/layouts.h"
#include "ui/menu/main_menu.h"
#include "ui/menu/menu_screens.h"
#include "ui/music.h"
#include "utils/debug.h"
#include "utils/load.h"
#include "utils/utils.h"
#include "wobbloid/wobbloid.h"
#include "wobbloid/wobbloid_card.h"

namespace {

constexpr double LOGO_SCALE = 0.55;
constexpr double MASCOTS_HEIGHT = 330;
constexpr double MASCOT_SCALE = 0.5;
struct Mascot {
    int number;
    bool special;
};
// A few cards fanned out under the logo.
constexpr std::array<Mascot, 3> MASCOTS{{{4, false}, {49, true}, {21, false}}};

}  // namespace

// Each page's column is created by the first member that needs it and fetched by name for the next
// one, so title must come before credits and logo before ok.
Credits_menu::Credits_menu()
    : Menu("Credits_menu"),
      title(add_heading(add_page_column(left_page, "Column", 30), "Title", tr("CREDITS"))),
      credits(left_page.get_node_as<Control>("Column")->emplace_child<RichTextLabel>("Credits_text")),
      logo(add_page_column(right_page, "Column", 40)
               .emplace_child<TextureRect>("Logo", std::string(art::title::logo.path))),
      ok(add_button(with_spacer(*right_page.get_node_as<Control>("Column")), "Ok", tr("BACK"))) {
    credits.fit_content = true;
    // The height follows the text, so the width has to be fixed for the lines to wrap.
    credits.custom_minimum_size.x = PAGE_TEXT_WIDTH;
    credits.size_flags_horizontal = SIZE_SHRINK_CENTER;
    credits.set_text(tr("CREDITS_TEXT"));
    credits.meta_clicked.connect(*this, [this](const std::string& link) { _on_meta_clicked(link); });
    logo.stretch = true;
    logo.custom_minimum_size =
        Vector2{static_cast<double>(art::title::logo.width), static_cast<double>(art::title::logo.height)} *
        LOGO_SCALE;
    logo.size_flags_horizontal = SIZE_SHRINK_CENTER;
    logo.mouse_filter = Mouse_filter::IGNORE;
    add_mascots();
    ok.pressed.connect(*this, [this] { _on_ok_pressed(); });
}

void Credits_menu::add_mascots() {
    auto& column = *right_page.get_node_as<Control>("Column");
    auto& mascots = column.emplace_child<Control>("Mascots");
    // The fan is added after the button, so it is moved to index 1, right behind the logo.
    column.move_child(mascots, 1);
    mascots.custom_minimum_size = {right_page.size.x, MASCOTS_HEIGHT};
    mascots.mouse_filter = Mouse_filter::IGNORE;
    for (size_t i = 0; i < MASCOTS.size(); ++i) {
        auto& card = mascots.emplace_child<Wobbloid_card>("Mascot" + std::to_string(i + 1));
        // Offsets run -1, 0, 1. On the page of width 730 the cards stand at x 175, 365 and 555;
        // the outer two are 16 lower and turned by 0.16 radians either way.
        const double offset = static_cast<double>(i) - 1;
        card.position = {right_page.size.x / 2 + offset * 190, MASCOTS_HEIGHT / 2 + std::abs(offset) * 16};
        card.rotation = offset * 0.16;
        // The middle card lies on top of the fan.
        if (offset == 0) card.z_index = 1;
        card.scale = {MASCOT_SCALE, MASCOT_SCALE};
        // Card numbers start at 1 and the list at 0, so number 49 is read from index 48. The entry
        // is a copy: setting `special` below leaves the player's collection as it is.
        Card_entry entry = wobbloid().list[static_cast<size_t>(MASCOTS[i].number - 1)];
        entry.special = MASCOTS[i].special;
        card.init(entry);
        card.reveal();
    }
}

// Replaces Menu::ready, so it has to call the set-up itself.
void Credits_menu::ready() {
    menu_set_up();
    init_drawing_l("credits");
    load().load_background(Main_menu::SCENE);
    ok.grab_focus();
}

void Credits_menu::_on_meta_clicked(const std::string& link) {
    // A resource pack may replace the credits text: only web pages are ever opened.
    const Status opened = Utils::open_web_link(link, link_opener);
    // A link that can't be opened is just logged; the screen stays as it is.
    if (!opened) debug().print("Could not open ", link, ": ", opened.message);
}

void Credits_menu::_on_ok_pressed() {
    music().click();
    (void)load().switch_scene(*this, Main_menu::SCENE);
}

void register_credits_menu_scene(Scene_registry& scenes) {
    scenes.add(Main_menu::CREDITS_MENU, {},
               [](const Loaded_files&) { return std::make_unique<Credits_menu>(); });
}
