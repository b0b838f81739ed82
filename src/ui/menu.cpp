/*
 * Builds the notebook behind the menu screens and gives it the look of the run. The constructor
 * lays out desk, tilted notebook, hidden doodles and the two page areas without reading the
 * Config; menu_set_up, called from ready, then applies palette, theme and version text. The theme
 * and the doodle pools sit in the App's Menu_run_data, are made on first use and are shared by the
 * screens that follow. Game_item is a separate tile that also waits for ready before it takes its
 * colour and its translated title.
 */
#include "ui/menu.h"

#include <cmath>
#include <numbers>

#include "app.h"
#include "engine/scene/sprite2d.h"
#include "engine/ui/basic_controls.h"
#include "engine/ui/button.h"
#include "engine/ui/containers.h"
#include "engine/ui/label.h"
#include "engine/ui/theme.h"
#include "ui/art_rects.h"
#include "ui/dialog.h"
#include "utils/config.h"
#include "utils/input_info.h"
#include "utils/load.h"
#include "utils/prng.h"
#include "utils/utils.h"

namespace {

using art_rects::rect_of;
using art_rects::size_of;

// Page areas in notebook coordinates, clear of the spiral, the margins and the doodles' corners.
constexpr Rect2 LEFT_PAGE{{70, 60}, {780, 700}};
// The two page areas are uneven: the left one is 780 wide, this one 730, and code that centres
// something on a page has to read the page's own size.
constexpr Rect2 RIGHT_PAGE{{1000, 60}, {730, 700}};

// The border takes INK whatever the caller passes; fill, border width, corner radius and inner
// margin are what differs between boxes.
Style_box_flat box(Color background, double border, double radius, double margin) {
    Style_box_flat made;
    made.bg_color = background;
    made.border_color = Menu::INK;
    made.border_width = border;
    made.corner_radius = radius;
    made.content_margin = margin;
    return made;
}

// Bold ink on white cards with rounded corners, as drawn on the art's buttons.
std::shared_ptr<Theme> make_menu_theme() {
    // Works on top of the default theme, so an item not set below keeps the value it has there.
    std::shared_ptr<Theme> theme = Theme::make_default();
    const Color white{1, 1, 1, 1}, clear{1, 1, 1, 0};
    for (const char* type : {"Button", "CheckBox", "OptionButton"}) {
        theme->set_font(type, "font", "DejaVuSans-Bold");
        theme->set_font_size(type, "font_size", Menu::BUTTON_FONT_SIZE);
        theme->set_color(type, "font_color", Menu::INK);
        // The states start out alike and white. recolour later changes the fill of Button's hover,
        // pressed and hover_pressed boxes, while CheckBox and OptionButton keep theirs white and
        // take a colour in their focus box alone.
        theme->set_stylebox(type, "normal", box(white, 4, 18, 14));
        theme->set_stylebox(type, "hover", box(white, 4, 18, 14));
        theme->set_stylebox(type, "pressed", box(white, 4, 18, 14));
        theme->set_stylebox(type, "hover_pressed", box(white, 4, 18, 14));
        theme->set_stylebox(type, "disabled", box({0.85, 0.85, 0.88, 0.6}, 4, 18, 14));
        // Focus shows as a thicker border, 7 against 4, over a transparent fill. For CheckBox and
        // OptionButton recolour replaces that fill; for Button it stays clear.
        theme->set_stylebox(type, "focus", box(clear, 7, 18, 14));
    }
    theme->set_color("Label", "font_color", Menu::INK);
    theme->set_font_size("Label", "font_size", Menu::TEXT_FONT_SIZE);
    theme->set_color("RichTextLabel", "default_color", Menu::INK);
    theme->set_font_size("RichTextLabel", "font_size", Menu::TEXT_FONT_SIZE);
    theme->set_stylebox("PopupPanel", "panel", box(white, 5, 24, 40));
    theme->set_stylebox("Panel", "panel", box({1, 1, 1, 0.85}, 4, 18, 20));
    return theme;
}

// A page is a bare layout area, so it ignores the mouse and leaves it to the controls placed on
// it.
Control& add_page(Control& parent, const char* name, Rect2 area) {
    auto& page = parent.emplace_child<Control>(name);
    page.set_rect(area);
    page.mouse_filter = Mouse_filter::IGNORE;
    return page;
}

// With centered off, position is the sprite's top left corner. The region starts on the first
// doodle, and the sprite stays hidden until init_drawing moves the region to the one drawn for the
// screen.
Sprite2D& add_doodle(Control& parent, const char* name, art::Rect corner) {
    auto& sprite = parent.emplace_child<Sprite2D>(name);
    sprite.texture = std::string(art::doodles::picture.path);
    sprite.centered = false;
    sprite.region_enabled = true;
    sprite.region_rect = rect_of(art::doodles::region(0));
    sprite.position = art_rects::corner_of(corner);
    sprite.visible = false;
    return sprite;
}

// The notebook turned about its middle, which stays in the middle of the screen.
void tilt(Control& notebook) {
    // The size must be set before this runs, because half of it is the vector being turned.
    const double angle = Menu::TILT_DEGREES * std::numbers::pi / 180;
    const Vector2 half = notebook.size / 2;
    // Rotation turns the notebook about its top left corner, which carries the middle from `half`
    // to `turned`. Placing the corner at the screen's middle minus `turned` brings the middle
    // back. With half = (500, 400) and -1.2 degrees, turned is about (508.3, 389.4) and the corner
    // goes to (451.7, 150.6).
    const Vector2 turned{half.x * std::cos(angle) - half.y * std::sin(angle),
                         half.x * std::sin(angle) + half.y * std::cos(angle)};
    notebook.rotation = angle;
    notebook.position = Vector2{960, 540} - turned;
}

// Splits the doodles by parity, so the two pages can't show the same one: index 3 goes to the
// right pool as offset 3 * spacing. Shuffling here lets init_drawing simply take from the back.
// The flag keeps this to one draw per run; a second draw would put doodles already given out back
// into the pools.
void draw_pools(Menu_run_data& run) {
    std::vector<int> even, odd;
    for (int i = 0; i < art::doodles::count; ++i)
        (i % 2 == 0 ? even : odd).push_back(i * art::doodles::spacing);
    run.left.pool = PRNG::shuffle(std::move(even));
    run.right.pool = PRNG::shuffle(std::move(odd));
    run.pools_drawn = true;
}

}  // namespace

// Ties theme items to Config members through pointers to member. The table holds no colours
// itself, so recolour reads whatever the palette contains at the time of its call.
const std::vector<Menu::Theme_colour>& Menu::theme_colours() {
    static const std::vector<Theme_colour> colours = {
        {"Button", "pressed", true, &Config::button_pressed_color},
        {"Button", "hover_pressed", true, &Config::button_pressed_color},
        {"Button", "hover", true, &Config::button_hover_color},
        {"CheckBox", "focus", true, &Config::button_hover_color},
        {"HSlider", "grabber_area_highlight", true, &Config::button_hover_color},
        {"OptionButton", "focus", true, &Config::button_hover_color},
        {"TabContainer", "tab_focus", true, &Config::button_hover_color},
        {"HScrollBar", "grabber_highlight", true, &Config::grabber_hover_color},
        {"HScrollBar", "grabber_pressed", true, &Config::grabber_pressed_color},
        {"PopupMenu", "hover", true, &Config::button_light_color},
        {"LineEdit", "normal", true, &Config::button_light_color},
        {"LineEdit", "focus", true, &Config::button_hover_color},
        {"LineEdit", "font_color", false, &Config::lineedit_color},
        {"LineEdit", "caret_color", false, &Config::lineedit_color},
        {"LineEdit", "selection_color", false, &Config::button_hover_color},
    };
    return colours;
}

// Members are initialised in the order the class declares them, and several need an earlier one:
// background is a child of tilted, version and both drawings are children of background. Keep that
// order when adding a control.
Menu::Menu(std::string name)
    : Screen(std::move(name)),
      desk(emplace_child<ColorRect>("Desk")),
      tilted(emplace_child<Control>("Tilted")),
      background(tilted.emplace_child<TextureRect>("Background", std::string(art::notebook::picture.path))),
      version(background.emplace_child<Label>("Version")),
      drawing_l(add_doodle(background, "Drawing_L", art::notebook::left_drawing)),
      drawing_r(add_doodle(background, "Drawing_R", art::notebook::right_drawing)),
      left_page(add_page(tilted, "Left_page", LEFT_PAGE)),
      right_page(add_page(tilted, "Right_page", RIGHT_PAGE)) {
    desk.layout_preset = Layout_preset::FULL_RECT;
    desk.mouse_filter = Mouse_filter::IGNORE;
    tilted.mouse_filter = Mouse_filter::IGNORE;
    // Has to come before tilt, which computes the position from this size.
    tilted.size = size_of(art::notebook::picture);
    tilt(tilted);
    background.texture_size = size_of(art::notebook::picture);
    background.size = background.texture_size;
    background.mouse_filter = Mouse_filter::IGNORE;
    version.set_rect(rect_of(art::notebook::version_label));
    version.add_theme_font_size_override("font_size", 24);
    version.add_theme_color_override("font_color", {0.35, 0.36, 0.5, 1});
    version.mouse_filter = Mouse_filter::IGNORE;
}

void Menu::ready() {
    menu_set_up();
}

// Needed on entering a screen, since the constructor leaves the notebook untinted and without a
// theme. A screen that overrides ready has to call this itself, and before it reads `theme`.
void Menu::menu_set_up() {
    input_info().set_mouse_mode(Input_info::Mouse_mode::SHOWN);
    const Config& palette = config();
    background.modulate = palette.menu_color;
    // The desk takes the same menu colour, darkened, so it follows the palette together with the
    // pages.
    desk.color = palette.menu_color.darkened(0.62);
    theme = shared_theme();
    version.text = "v" + palette.version_setting();
}

// Hands out one Theme object for the run. Recolouring it in place on each call means a palette
// changed in the Config is picked up at the next set-up, also by other holders of the same
// pointer.
std::shared_ptr<Theme> Menu::shared_theme() {
    Menu_run_data& run = App::current().menu_run_data();
    if (!run.theme) run.theme = make_menu_theme();
    recolour(*run.theme, config());
    return run.theme;
}

// A style box that exists is changed in place, so Button's pressed box keeps its ink border and
// rounded corners and changes its fill alone.
void Menu::recolour(Theme& theme, const Config& palette) {
    for (const Theme_colour& slot : theme_colours()) {
        const Color colour = palette.*slot.colour;
        if (!slot.box_background) {
            theme.set_color(slot.type, slot.item, colour);
        } else if (Style_box_flat* found = theme.stylebox(slot.type, slot.item)) {
            found->bg_color = colour;
        } else {
            // No such box yet: the new one has just its fill set, with everything else at the
            // Style_box_flat defaults.
            Style_box_flat made;
            made.bg_color = colour;
            theme.set_stylebox(slot.type, slot.item, made);
        }
    }
}

// Whichever side is asked first draws the pools of both, so the calls for left and right may come
// in either order, or one may be left out.
void Menu::init_drawing_l(const std::string& screen_id) {
    Menu_run_data& run = App::current().menu_run_data();
    if (!run.pools_drawn) draw_pools(run);
    init_drawing(run.left, drawing_l, screen_id);
}

void Menu::init_drawing_r(const std::string& screen_id) {
    Menu_run_data& run = App::current().menu_run_data();
    if (!run.pools_drawn) draw_pools(run);
    init_drawing(run.right, drawing_r, screen_id);
}

// The outcome for a screen id is stored in the side's table, a skipped doodle included, so coming
// back to the screen shows the same page. Screens that pass the same id share one result.
void Menu::init_drawing(Menu_run_data::Page_side& side, Sprite2D& sprite, const std::string& screen_id) {
    auto entry = side.table.find(screen_id);
    if (entry == side.table.end()) {
        // The first screen of each side always gets a doodle; the chance is drawn only after it.
        std::optional<int> offset;
        // Later screens go without a doodle with probability 0.33, or once the pool has run out.
        const bool skip = !side.table.empty() && (PRNG::random_proba(DOODLE_SKIP_PROBA) || side.pool.empty());
        // The pool is tested again because the first screen isn't skipped: with a single doodle in
        // the art, the odd pool is empty from the start and the right page gets none.
        if (!skip && !side.pool.empty()) {
            offset = side.pool.back();
            side.pool.pop_back();
        }
        entry = side.table.emplace(screen_id, offset).first;
    }
    // Tests whether an offset is present, not its value: offset 0 is a real doodle, the first one.
    if (!entry->second) {
        sprite.visible = false;
        return;
    }
    // The doodles lie in one row of the picture, so moving x is enough.
    sprite.region_rect.position.x = *entry->second;
    sprite.visible = true;
}

Button& Menu::add_button(Control& parent, std::string name, std::string text) {
    auto& button = parent.emplace_child<Button>(std::move(name), std::move(text));
    button.focus_mode = Focus_mode::ALL;
    button.custom_minimum_size = {440, 86};
    button.size_flags_horizontal = SIZE_SHRINK_CENTER;
    return button;
}

Label& Menu::add_heading(Control& parent, std::string name, std::string text) {
    auto& label = parent.emplace_child<Label>(std::move(name), std::move(text));
    label.add_theme_font_size_override("font_size", HEADING_FONT_SIZE);
    label.horizontal_alignment = Horizontal_alignment::CENTER;
    label.mouse_filter = Mouse_filter::IGNORE;
    return label;
}

// Wraps by default; callers that place a one-line text turn autowrap off again.
Label& Menu::add_text(Control& parent, std::string name, std::string text) {
    auto& label = parent.emplace_child<Label>(std::move(name), std::move(text));
    label.autowrap = true;
    label.mouse_filter = Mouse_filter::IGNORE;
    return label;
}

VBoxContainer& Menu::add_column(Control& page, std::string name, double separation) {
    auto& column = page.emplace_child<VBoxContainer>(std::move(name));
    column.layout_preset = Layout_preset::CENTER;
    column.separation = separation;
    column.mouse_filter = Mouse_filter::IGNORE;
    return column;
}

// The label holds the translation key until ready replaces it. Content lies over the coloured
// square because it is added after it.
Game_item::Game_item(std::string name, std::string text_key)
    : Control(std::move(name)),
      color_rect(emplace_child<ColorRect>("ColorRect")),
      label(emplace_child<Control>("Content").emplace_child<Label>("Label", std::move(text_key))) {
    color_rect.layout_preset = Layout_preset::FULL_RECT;
    color_rect.mouse_filter = Mouse_filter::IGNORE;
    auto& content = *get_node_as<Control>("Content");
    content.layout_preset = Layout_preset::FULL_RECT;
    content.mouse_filter = Mouse_filter::IGNORE;
    label.layout_preset = Layout_preset::CENTER;
    label.horizontal_alignment = Horizontal_alignment::CENTER;
}

void Game_item::ready() {
    color_rect.color = config().menu_color;
    // Reads the key from the label and writes the title back into it, so this relies on nobody
    // having changed the text before.
    label.text = Utils::to_upper(tr(label.text));
}

// The scene name is taken by value because it is needed after the wait, when the caller's string
// may be gone.
Task<> Menu::tell_host_lost(std::string scene) {
    // The screen can be freed while the dialog is open. This is taken before the wait and tested
    // after it, before `this` is touched again.
    const std::weak_ptr<const void> alive = life();
    input_info().set_mouse_mode(Input_info::Mouse_mode::SHOWN);
    co_await Dialog::create_message(*this, tr("CONNECTION_LOST"));
    if (alive.expired()) co_return;
    (void)load().switch_scene(*this, scene);
}
