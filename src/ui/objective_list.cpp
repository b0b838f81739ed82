/*
 * Lays out a panel of check rows and adapts it to play or to a scoreboard. The constructor builds
 * the fullest form, with bonuses, a second separator and an OK button; init_in_game() then takes
 * those parts out and shortens the panel, while init_scoreboard() keeps them and fills in the
 * results. In play the ticks follow the objectives' updated signal, whereas the scoreboard reads
 * the state once. Parts taken out leave null pointers, which the later steps check. Both the OK
 * button and the "esc" action emit done, and closing is left to whoever listens.
 */
#include "ui/objective_list.h"

#include <string>

#include "app.h"
#include "engine/input/input.h"
#include "engine/scene/sprite2d.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/theme.h"
#include "pimlet/objectives.h"
#include "tools/art/layouts.h"
#include "ui/art_rects.h"
#include "ui/music.h"

namespace {

constexpr Color INK{0x2b / 255.0, 0x2b / 255.0, 0x3a / 255.0, 1};
constexpr Color PAPER{0.99, 0.97, 0.9, 0.95};
constexpr Color BONUS_COLOR{0.15, 0.55, 0.2, 1};
constexpr double MARGIN = 24;
constexpr double TITLE_HEIGHT = 56;
constexpr double CHECK_SIZE = 50;
constexpr double SEPARATOR_HEIGHT = 3;
constexpr double GAP = 10;
constexpr Vector2 OK_SIZE{200, 60};
constexpr int TITLE_FONT_SIZE = 34;
constexpr int ROW_FONT_SIZE = 26;

Label& add_label(Node& parent, const char* name, Rect2 area, int font_size, Color color,
                 Horizontal_alignment alignment = Horizontal_alignment::LEFT) {
    auto& label = parent.emplace_child<Label>(name);
    label.set_rect(area);
    label.vertical_center = true;
    label.horizontal_alignment = alignment;
    label.mouse_filter = Mouse_filter::IGNORE;
    label.add_theme_font_size_override("font_size", font_size);
    label.add_theme_color_override("font_color", color);
    return label;
}

// The position is the sprite's centre, hence the half sizes in the callers.
Sprite2D& add_hud_sprite(Node& parent, const char* name, art::Rect region, Vector2 at) {
    auto& sprite = parent.emplace_child<Sprite2D>(name);
    sprite.texture = art::hud::picture.path;
    sprite.region_enabled = true;
    sprite.region_rect = art_rects::rect_of(region);
    sprite.position = at;
    return sprite;
}

std::shared_ptr<Theme> list_theme() {
    auto theme = std::make_shared<Theme>();
    Style_box_flat box;
    box.bg_color = PAPER;
    box.border_color = INK;
    box.border_width = 3;
    box.corner_radius = 18;
    box.content_margin = MARGIN;
    theme->set_stylebox("Panel", "panel", box);
    return theme;
}

}  // namespace

Objective_list::Objective_list(std::string name) : Panel(std::move(name)) {
    theme = list_theme();
    mouse_filter = Mouse_filter::IGNORE;
    const double inner = WIDTH - 2 * MARGIN;
    add_label(*this, "Title", {{MARGIN, MARGIN / 2}, {inner, TITLE_HEIGHT}}, TITLE_FONT_SIZE, INK).text =
        tr("OBJECTIVES");
    // Shares the title's area but is aligned right, so the two texts sit at opposite ends of one
    // line. It stays empty, and the icon hidden, until a caller sets one of them through the
    // accessors.
    button_ = &add_label(*this, "Button", {{MARGIN, MARGIN / 2}, {inner, TITLE_HEIGHT}}, ROW_FONT_SIZE, INK,
                         Horizontal_alignment::RIGHT);
    button_icon_ = &add_hud_sprite(*this, "Button_icon", art::hud::face_buttons[0].rect,
                                   {WIDTH - MARGIN - CHECK_SIZE / 2, MARGIN / 2 + TITLE_HEIGHT / 2});
    button_icon_->visible = false;
    // Runs down the panel as parts are added. The first three rows start at 78, 138 and 198, the
    // separator at 258 and the last row at 271.
    double y = MARGIN / 2 + TITLE_HEIGHT + GAP;
    for (size_t i = 0; i < NB_ROWS; ++i) {
        if (i == NB_ROWS - 1) {
            auto& line = emplace_child<ColorRect>("Separator1", INK);
            line.set_rect({{MARGIN, y}, {inner, SEPARATOR_HEIGHT}});
            separator1_ = &line;
            y += SEPARATOR_HEIGHT + GAP;
        }
        Row& row = rows_[i];
        row.row = &emplace_child<Control>("Row" + std::to_string(i + 1));
        row.row->set_rect({{MARGIN, y}, {inner, ROW_HEIGHT}});
        row.row->mouse_filter = Mouse_filter::IGNORE;
        row.check =
            &add_hud_sprite(*row.row, "Check", art::hud::check_unticked, {CHECK_SIZE / 2, ROW_HEIGHT / 2});
        // Of the 712 pixels inside the margins, the text starts at 65 and is 557 wide, which
        // leaves the last 90 to the bonus.
        const double text_x = CHECK_SIZE + GAP * 1.5;
        row.label = &add_label(*row.row, "Label", {{text_x, 0}, {inner - text_x - 90, ROW_HEIGHT}},
                               ROW_FONT_SIZE, INK);
        row.bonus = &add_label(*row.row, "Bonus", {{inner - 90, 0}, {90, ROW_HEIGHT}}, ROW_FONT_SIZE,
                               BONUS_COLOR, Horizontal_alignment::RIGHT);
        // The last row stands for all objectives met and has a score of its own.
        row.bonus->text =
            "+" + std::to_string(i == NB_ROWS - 1 ? Objectives::ALL_DONE_SCORE : Objectives::DONE_SCORE);
        y += ROW_HEIGHT;
    }
    y += GAP;
    auto& line = emplace_child<ColorRect>("Separator2", INK);
    line.set_rect({{MARGIN, y}, {inner, SEPARATOR_HEIGHT}});
    separator2_ = &line;
    y += SEPARATOR_HEIGHT + GAP * 2;
    ok_button_ = &emplace_child<Button>("OK", tr("OK"));
    ok_button_->focus_mode = Focus_mode::ALL;
    ok_button_->set_rect({{(WIDTH - OK_SIZE.x) / 2, y}, OK_SIZE});
    ok_button_->pressed.connect(*this, [this] {
        music().click();
        done.emit();
    });
    y += OK_SIZE.y + MARGIN;
    // The height follows from the parts laid out above: 448 with these constants.
    size = {WIDTH, y};
}

// Does nothing for a null pointer or a node without a parent, so a repeated call is harmless.
void Objective_list::remove(Node*& node) {
    if (!node || !node->parent()) return;
    node->parent()->remove_child(*node);
    node = nullptr;
}

void Objective_list::set_texts() {
    // The bound leaves out the last row, which has no objective of its own. Without objectives the
    // texts are emptied.
    for (size_t i = 0; i + 1 < NB_ROWS; ++i)
        rows_[i].label->text = objectives ? objectives->obj_string(i) : std::string();
}

void Objective_list::init_in_game(std::shared_ptr<Objectives> shown) {
    objectives = std::move(shown);
    // Bound to this list, so that update() runs each time the objectives report a change.
    if (objectives) objectives->updated.connect(*this, [this] { update(); });
    for (Row& row : rows_) {
        // A Label* cannot bind to the Node*& that remove() takes, so a copy is passed and the
        // member is set to null separately. The same goes for the check, the separator and the
        // button below.
        Node* bonus = row.bonus;
        remove(bonus);
        row.bonus = nullptr;
    }
    set_texts();
    // The ticks start off, and update() sets them from the first signal on.
    for (size_t i = 0; i + 1 < NB_ROWS; ++i)
        set_ticked(i, false);
    Row& all = rows_[NB_ROWS - 1];
    all.label->text = tr("OBJ_FUN");
    Node* check = all.check;
    remove(check);
    // With its check gone, the last row is a plain line of text, and set_ticked() passes over it.
    all.check = nullptr;
    Node* separator = separator2_;
    remove(separator);
    separator2_ = nullptr;
    Node* ok = ok_button_;
    remove(ok);
    ok_button_ = nullptr;
    // Down to the last row.
    size = {WIDTH, all.row->position.y + ROW_HEIGHT + MARGIN / 2};
}

void Objective_list::init_scoreboard(std::shared_ptr<Objectives> shown) {
    objectives = std::move(shown);
    set_texts();
    size_t nb_done = 0;
    for (size_t i = 0; i + 1 < NB_ROWS; ++i) {
        // Missing objectives count as not done, so the board then shows no tick and no bonus.
        const bool is_done = objectives && objectives->done(i);
        nb_done += is_done ? 1 : 0;
        set_ticked(i, is_done);
        // The bonus is null if init_in_game() has been run on this list before.
        if (rows_[i].bonus) rows_[i].bonus->visible = is_done;
    }
    // The last row is worked out from the others: with two of three done it stays unticked and its
    // bonus hidden.
    const bool all_done = nb_done == NB_ROWS - 1;
    set_ticked(NB_ROWS - 1, all_done);
    if (rows_[NB_ROWS - 1].bonus) rows_[NB_ROWS - 1].bonus->visible = all_done;
}

void Objective_list::update() {
    // The last row is left alone, as in play it has no check to tick.
    for (size_t i = 0; i + 1 < NB_ROWS; ++i)
        set_ticked(i, objectives && objectives->done(i));
}

void Objective_list::set_ticked(size_t index, bool on) {
    // The picture region is the sole record of the tick; ticked() reads it back by comparing
    // rectangles, so the two must use the same art.
    if (Sprite2D* check = rows_[index].check)
        check->region_rect = art_rects::rect_of(on ? art::hud::check_ticked : art::hud::check_unticked);
}

bool Objective_list::ticked(size_t index) const {
    // An index past the last row throws here, while a row whose check was taken out counts as
    // unticked.
    const Sprite2D* check = rows_.at(index).check;
    return check && check->region_rect == art_rects::rect_of(art::hud::check_ticked);
}

void Objective_list::process(double) {
    // Works in both forms of the list, and unlike the OK button makes no click.
    if (App::current().input().is_action_just_pressed("esc")) done.emit();
}
