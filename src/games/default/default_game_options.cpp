/*
 * Builds and runs the attribute panel of the game creation menu: four rows, each with an info
 * button and a slider that edits a skin. The scene factory lays out the rows for one player, init
 * takes the menu and its two skins, and ready then adds a second slider to each row in a duo game,
 * so init has to run before ready. A slider move is rounded and written to that player's skin,
 * after which the skin is read back into the player's sliders. The skins hold the values; the
 * sliders only show them.
 */
#include "games/default/default_game_options.h"

#include <cmath>
#include <memory>
#include <utility>

#include "app.h"
#include "engine/i18n/translation.h"
#include "engine/resources/scene_registry.h"
#include "engine/ui/label.h"
#include "engine/ui/range_controls.h"
#include "pimlet/pimlet_body.h"
#include "ui/dialog.h"
#include "ui/menu.h"
#include "ui/menu/game_creation_menu.h"
#include "utils/utils.h"
#include "utils/utils_controls.h"

namespace {

// Indexed by row, like ROWS, TITLE_KEYS and INFO_KEYS. The row number is also cast to
// Pimlet_skin::Attribute, so all of these must keep the same order: row 2 is labelled STAMINA and
// edits the attribute whose value is 2.
constexpr const char* NAME_KEYS[] = {"STRENGTH", "TOUGHNESS", "STAMINA", "PRECISION"};
constexpr const char* SLIDER = "Slider";
constexpr const char* SLIDER_2 = "Slider_2";
constexpr double ROW_SEPARATION = 6;
constexpr double GRID_SEPARATION = 28;

std::unique_ptr<HSlider> copy_slider(const HSlider& from, std::string name) {
    auto copy = std::make_unique<HSlider>(std::move(name));
    copy->min_value = from.min_value;
    copy->max_value = from.max_value;
    copy->step = from.step;
    copy->editable = from.editable;
    copy->set_value_no_signal(from.get_value());
    return copy;
}

std::string player_title(int player) {
    return fill_placeholders(tr("QUIMPA"), Dictionary{{"number", player}});
}

}  // namespace

Default_game_options::Default_game_options(std::string name) : GridContainer(std::move(name), 2) {
    h_separation = GRID_SEPARATION;
    v_separation = GRID_SEPARATION;
}

void Default_game_options::init(Game_creation_menu* menu, const Dictionary&) {
    creation_menu = menu;
    // Without a menu both skins stay unset: is_duo is then false and set_sliders returns early,
    // leaving the sliders at their built values.
    if (!menu) return;
    skin = menu->body.skin;
    skin_2 = menu->body_2.skin;
}

bool Default_game_options::is_duo() const {
    return creation_menu && creation_menu->players == Game_creation_menu::Players::DUO;
}

void Default_game_options::ready() {
    if (is_duo()) set_up_two_players();
    set_sliders(1);
}

std::shared_ptr<Pimlet_skin> Default_game_options::attribute_skin(int player) const {
    return player == 2 ? skin_2 : skin;
}

// Finds the slider in either layout: directly under the row for one player, or inside the row's
// Box once place_side_by_side has moved it there. Returns null when the row or the slider is
// missing, which is the case for player 2 outside a duo game.
HSlider* Default_game_options::slider(int player, int row) const {
    const Node* shown = get_node(ROWS[row]);
    if (!shown) return nullptr;
    const std::string name = player == 2 ? SLIDER_2 : SLIDER;
    if (auto* found = shown->get_node_as<HSlider>(name)) return found;
    return shown->get_node_as<HSlider>("Box/" + name);
}

Button_with_pressed_id& Default_game_options::info_button(int row) const {
    return *get_node_as<Button_with_pressed_id>(std::string(ROWS[row]) + "/Box/Info");
}

void Default_game_options::copy_layout(const Control& from, Control& to) {
    to.custom_minimum_size = from.custom_minimum_size;
    to.size_flags_horizontal = from.size_flags_horizontal;
    to.size_flags_vertical = from.size_flags_vertical;
    to.focus_mode = from.focus_mode;
    to.mouse_filter = from.mouse_filter;
    to.theme = from.theme;
}

// Takes `first` out of its current parent and puts it at the front of the box, then appends
// `second`. A box holding Info ends up as Slider, Info, Slider_2. The reference to `first` stays
// valid because `moved` owns the node between the two parents.
void Default_game_options::place_side_by_side(Control& first, HBoxContainer& box,
                                              std::unique_ptr<Control> second) {
    std::unique_ptr<Node> moved = Utils::remove(first);
    if (moved) box.add_child(std::move(moved));
    box.move_child(first, 0);
    first.size_flags_horizontal = SIZE_EXPAND_FILL;
    second->size_flags_horizontal = SIZE_EXPAND_FILL;
    box.add_child(std::move(second));
}

void Default_game_options::set_up_two_players() {
    if (auto* header = get_node_as<Control>("Header")) {
        header->visible = true;
        get_node_as<Label>("Header/Player1")->text = player_title(1);
        get_node_as<Label>("Header/Player2")->text = player_title(2);
    }
    // With two sliders in it, a row takes the full width instead of sharing it with another.
    columns = 1;
    for (int row = 0; row < NB_ROWS; ++row) {
        HSlider* first = slider(1, row);
        auto* box = get_node_as<HBoxContainer>(std::string(ROWS[row]) + "/Box");
        if (!first || !box) continue;
        // Set before copy_layout, so that the second slider receives the narrower width too.
        first->custom_minimum_size.x = DUO_SLIDER_WIDTH;
        std::unique_ptr<HSlider> second = copy_slider(*first, SLIDER_2);
        copy_layout(*first, *second);
        Utils::disconnect_all(second->value_changed);
        const auto attribute = static_cast<Pimlet_skin::Attribute>(row);
        second->value_changed.connect(
            *this, [this, attribute](double value) { _on_attribute_changed(2, attribute, value); });
        place_side_by_side(*first, *box, std::move(second));
    }
    // The copies start with the values of player 1's sliders; this replaces them with those of
    // player 2's skin.
    set_sliders(2);
}

void Default_game_options::set_sliders(int player) {
    const std::shared_ptr<Pimlet_skin> edited = attribute_skin(player);
    if (!edited) return;
    // Values are set without a signal, because _on_attribute_changed calls this method and a
    // signal would lead straight back into it.
    for (int row = 0; row < NB_ROWS; ++row)
        if (HSlider* shown = slider(player, row))
            shown->set_value_no_signal(
                edited->get_normalized_attribute(static_cast<Pimlet_skin::Attribute>(row)));
}

void Default_game_options::_on_attribute_changed(int player, Pimlet_skin::Attribute attribute, double value) {
    const std::shared_ptr<Pimlet_skin> edited = attribute_skin(player);
    if (!edited) return;
    edited->set_attribute(attribute, static_cast<int>(std::lround(value)));
    // Refreshes all four rows, not just the one that moved, so the sliders show what the skin now
    // holds, even where that differs from the requested value.
    set_sliders(player);
}

void Default_game_options::_on_info_pressed(const Button_with_pressed_id& button) {
    for (int row = 0; row < NB_ROWS; ++row) {
        // The row is recognised by the button's address, as the handler receives nothing else to
        // tell the rows apart.
        if (&info_button(row) != &button) continue;
        Control& parent = creation_menu ? static_cast<Control&>(*creation_menu) : *this;
        // The menu owns the message: it outlives this panel when the mode changes under it.
        parent.start_task(
            Dialog::create_message(parent, tr(TITLE_KEYS[row]) + tr("COLON_CHAR") + tr(INFO_KEYS[row])));
        return;
    }
}

// Creates the one-player layout, with a hidden header that only set_up_two_players shows. The node
// names matter: slider, info_button and the duo set-up look the nodes up by these paths.
void build_attribute_rows(Default_game_options& panel) {
    auto& header = panel.emplace_child<HBoxContainer>("Header");
    header.visible = false;
    for (const char* name : {"Player1", "Player2"}) {
        auto& title = header.emplace_child<Label>(name);
        title.horizontal_alignment = Horizontal_alignment::CENTER;
        title.add_theme_font_size_override("font_size", Menu::BUTTON_FONT_SIZE);
        title.size_flags_horizontal = SIZE_EXPAND_FILL;
    }
    for (int row = 0; row < Default_game_options::NB_ROWS; ++row) {
        auto& shown = panel.emplace_child<VBoxContainer>(Default_game_options::ROWS[row]);
        shown.separation = ROW_SEPARATION;
        shown.size_flags_horizontal = SIZE_EXPAND_FILL;
        auto& box = shown.emplace_child<HBoxContainer>("Box");
        auto& info = box.emplace_child<Button_with_pressed_id>("Info", tr(NAME_KEYS[row]));
        info.size_flags_horizontal = SIZE_EXPAND_FILL;
        info.pressed_info.connect(
            panel, [&panel](Button_with_pressed_id& pressed) { panel._on_info_pressed(pressed); });
        auto& slider = shown.emplace_child<HSlider>(SLIDER);
        // Whole steps from 1 up, so an attribute can't be set to 0 from here.
        slider.min_value = 1;
        slider.max_value = Pimlet_skin::ATTRIBUTE_TOTAL;
        slider.step = 1;
        slider.custom_minimum_size = {Default_game_options::SLIDER_WIDTH, 32};
        slider.size_flags_horizontal = SIZE_EXPAND_FILL;
        // Beside a button it keeps its own height: the knob follows the height.
        slider.size_flags_vertical = SIZE_SHRINK_CENTER;
        const auto attribute = static_cast<Pimlet_skin::Attribute>(row);
        // Always player 1: this slider keeps its connection when the duo layout moves it, and
        // player 2's slider gets its own.
        slider.value_changed.connect(
            panel, [&panel, attribute](double value) { panel._on_attribute_changed(1, attribute, value); });
    }
}

void register_default_game_options_scene(Scene_registry& scenes) {
    scenes.add(Default_game_options::SCENE, {}, [](const Loaded_files&) {
        auto panel = std::make_unique<Default_game_options>();
        // The rows must exist before ready runs, since it looks them up to fill or duplicate their
        // sliders.
        build_attribute_rows(*panel);
        return panel;
    });
}
