/*
 * Draws a button from one region of a shared picture per state and opens a translated web address
 * when pressed. The press goes through `opener`, and a failure to open is only printed to the
 * debug output.
 */
#include "ui/menu/support_button.h"

#include "app.h"
#include "engine/resources/scene_registry.h"
#include "engine/scene/canvas.h"
#include "ui/art_rects.h"
#include "ui/music.h"
#include "utils/debug.h"

namespace {

namespace picture = art::support_button;

using art_rects::rect_of;

}  // namespace

Support_button::Support_button() : BaseButton("Support_button") {
    focus_mode = Focus_mode::ALL;
    // The size comes from the normal picture and stays the same in the other states.
    set_rect({{150, 830}, rect_of(picture::normal).size});
    pressed.connect(*this, [this] { _on_pressed(); });
}

void Support_button::_on_pressed() {
    music().click();
    if (const Status opened = Utils::open_web_link(tr("MORVANE_URL"), opener); !opened)
        debug().print("Support page: ", opened.message);
}

void Support_button::draw(Canvas& canvas) const {
    const std::string_view state = draw_state();
    // A state not named here falls back to the normal picture.
    const art::Rect region = state == "pressed" || state == "hover_pressed" ? picture::pressed
                             : state == "hover"                             ? picture::hover
                                                                            : picture::normal;
    // The region is stretched over the button's own rectangle, from its corner; the focus mark is
    // drawn after it so that it stays on top.
    canvas.draw_texture_rect(std::string(picture::picture.path), rect_of(region), {{}, size});
    draw_focus(canvas);
}

void register_support_button(Scene_registry& scenes) {
    scenes.add(Support_button::SCENE, {},
               [](const Loaded_files&) { return std::make_unique<Support_button>(); });
}
