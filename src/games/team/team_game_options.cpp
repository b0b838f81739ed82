/*
 * Adds the choice of a side to the recess's panel and shows it on the bodies in the menu. init()
 * reads the saved wishes and finds the bodies, then ready() connects the menu, adds a second
 * selector for two players and applies the wishes. A change of selector or of skin ends in
 * dress(), which gives the body a new team skin; leave_menu() turns that back into a plain one.
 */
#include "games/team/team_game_options.h"

#include <memory>
#include <utility>

#include "app.h"
#include "engine/resources/scene_registry.h"
#include "engine/ui/label.h"
#include "engine/ui/list_controls.h"
#include "games/team/team_game.h"
#include "games/team/team_game_skin.h"
#include "pimlet/pimlet_body.h"
#include "ui/menu.h"
#include "ui/menu/game_creation_menu.h"
#include "utils/utils.h"

namespace {

// Copies the items and the selection but no signal handlers; the caller connects its own.
std::unique_ptr<OptionButton> copy_selector(const OptionButton& from, std::string name) {
    auto copy = std::make_unique<OptionButton>(std::move(name));
    for (int item = 0; item < from.get_item_count(); ++item)
        copy->add_item(from.get_item_text(item));
    copy->select(from.get_selected());
    return copy;
}

}  // namespace

Team_game_options::Team_game_options(std::string name) : Default_game_options(std::move(name)) {}

void Team_game_options::init(Game_creation_menu* menu, const Dictionary& saved) {
    Default_game_options::init(menu, saved);
    select = Team_game::wish_of(saved, Team_game::WISH_KEY);
    select_2 = Team_game::wish_of(saved, WISH_2_KEY);
    // Without a menu both bodies stay unset, and dress() then does nothing.
    if (!menu) return;
    body = &menu->body;
    body_2 = &menu->body_2;
}

void Team_game_options::ready() {
    if (creation_menu)
        creation_menu->skin_changed.connect(*this, [this] {
            // A skin newly set by the menu does not carry the chosen side, so both bodies are
            // dressed again.
            dress(1, wish_1());
            dress(2, wish_2());
        });
    Default_game_options::ready();
    if (is_duo()) add_second_selector();
    if (wanna_be) wanna_be->select(select);
    dress(1, select);
    // Last, because dress() replaces the skin object and the sliders have to read the one now
    // worn.
    set_sliders(1);
}

void Team_game_options::add_second_selector() {
    auto* container = get_node_as<HBoxContainer>("Wanna_container");
    if (!container || !wanna_be) return;
    container->visible = true;
    if (auto* label = get_node_as<Control>("Wanna")) label->visible = false;
    std::unique_ptr<OptionButton> second = copy_selector(*wanna_be, "Wanna_options_2");
    copy_layout(*wanna_be, *second);
    Utils::disconnect_all(second->item_selected);
    second->item_selected.connect(*this, [this](int item) { dress(2, item); });
    // The pointer is taken before ownership moves into the container.
    wanna_be_2 = second.get();
    place_side_by_side(*wanna_be, *container, std::move(second));
    // Replaces the selection that copy_selector() took over from player 1.
    wanna_be_2->select(select_2);
    dress(2, select_2);
}

void Team_game_options::leave_menu() {
    // Copying as Pimlet_skin keeps only the base part: the team look goes, the attributes set with
    // the sliders stay.
    for (Pimlet_body* shown : {body, body_2})
        if (shown && shown->skin) shown->set_skin(std::make_shared<Pimlet_skin>(*shown->skin));
}

// Asks the body each time, since dress() swaps the skin object and a stored pointer would edit one
// no longer worn.
std::shared_ptr<Pimlet_skin> Team_game_options::attribute_skin(int player) const {
    const Pimlet_body* shown = body_of(player);
    return shown ? shown->skin : nullptr;
}

void Team_game_options::dress(int player, int item) {
    Pimlet_body* shown = body_of(player);
    if (!shown || !shown->skin) return;
    // Item 0 (random) gives team -1, item 1 red (0) and item 2 blue (1).
    shown->set_skin(std::make_shared<Team_game_skin>(shown->skin->to_array(), item - 1));
}

// Until the selector exists, the wish read by init() stands in.
int Team_game_options::wish_1() const {
    return wanna_be ? wanna_be->get_selected() : select;
}

int Team_game_options::wish_2() const {
    return wanna_be_2 ? wanna_be_2->get_selected() : select_2;
}

Dictionary Team_game_options::save_values() const {
    Dictionary out;
    out.set(Variant(Team_game::WISH_KEY), Variant(wish_1()));
    // In a solo game there is no second selector, so wish_2() returns the saved wish and player
    // 2's choice is not lost.
    out.set(Variant(WISH_2_KEY), Variant(wish_2()));
    return out;
}

Dictionary Team_game_options::values() const {
    Dictionary out;
    out.set(Variant(Team_game::WISH_KEY), Variant(wish_1()));
    return out;
}

Dictionary Team_game_options::values_player2() const {
    Dictionary out;
    // Stored under the same key as player 1's, because Team_game::init_pimlets() reads that one
    // key from each peer's options.
    out.set(Variant(Team_game::WISH_KEY), Variant(wish_2()));
    return out;
}

void register_team_game_options_scene(Scene_registry& scenes) {
    scenes.add(Team_game_options::SCENE, {}, [](const Loaded_files&) {
        auto panel = std::make_unique<Team_game_options>();
        build_attribute_rows(*panel);
        auto& label = panel->emplace_child<Label>("Wanna", tr("TEAM_WANNA_BE"));
        label.vertical_center = true;
        label.horizontal_alignment = Horizontal_alignment::RIGHT;
        label.add_theme_font_size_override("font_size", Menu::BUTTON_FONT_SIZE);
        auto& wish = panel->emplace_child<OptionButton>("Wanna_options");
        // The item order is the numbering of the wishes, since the selected index is used as the
        // wish itself: 0 random, 1 red, 2 blue.
        for (const char* item : {"RANDOM", "RED", "BLUE"})
            wish.add_item(tr(item));
        // Captures the raw pointer, as ownership of the panel leaves this function on return.
        wish.item_selected.connect(*panel, [panel = panel.get()](int item) { panel->dress(1, item); });
        panel->wanna_be = &wish;
        auto& container = panel->emplace_child<HBoxContainer>("Wanna_container");
        container.visible = false;
        container.separation = 28;
        return panel;
    });
}
