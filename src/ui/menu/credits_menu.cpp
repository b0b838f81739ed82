#include "ui/menu/credits_menu.h"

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

namespace {

constexpr double LOGO_SCALE = 0.55;

}  // namespace

Credits_menu::Credits_menu()
    : Menu("Credits_menu"),
      title(add_heading(add_page_column(left_page, "Column", 30), "Title", tr("CREDITS"))),
      credits(left_page.get_node_as<Control>("Column")->emplace_child<RichTextLabel>("Credits_text")),
      logo(add_page_column(right_page, "Column", 120)
               .emplace_child<TextureRect>("Logo", std::string(art::title::logo.path))),
      ok(add_button(*right_page.get_node_as<Control>("Column"), "Ok", tr("BACK"))) {
    credits.fit_content = true;
    credits.custom_minimum_size.x = left_page.size.x;
    credits.set_text(tr("CREDITS_TEXT"));
    credits.meta_clicked.connect(*this, [this](const std::string& link) { _on_meta_clicked(link); });
    logo.stretch = true;
    logo.custom_minimum_size =
        Vector2{static_cast<double>(art::title::logo.width), static_cast<double>(art::title::logo.height)} *
        LOGO_SCALE;
    logo.size_flags_horizontal = SIZE_SHRINK_CENTER;
    logo.mouse_filter = Mouse_filter::IGNORE;
    ok.pressed.connect(*this, [this] { _on_ok_pressed(); });
}

void Credits_menu::ready() {
    menu_set_up();
    init_drawing_l("credits");
    load().load_background(Main_menu::SCENE);
    ok.grab_focus();
}

void Credits_menu::_on_meta_clicked(const std::string& link) {
    // A resource pack may replace the credits text: only web pages are ever opened.
    const Status opened = Utils::open_web_link(link, link_opener);
    if (!opened) debug().print("Could not open ", link, ": ", opened.message);
}

void Credits_menu::_on_ok_pressed() {
    music().click();
    (void)load().switch_scene(*this, Main_menu::SCENE);
}

void register_credits_menu_scene(Scene_registry& scenes) {
    scenes.add(std::string(Credits_menu::SCENE), {},
               [](const Loaded_files&) { return std::make_unique<Credits_menu>(); });
}
