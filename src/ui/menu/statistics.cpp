/*
 * Shows the player's career on two pages, built in two stages: the constructor lays out the
 * controls with their fixed texts, and ready() fills in what depends on the progress record and
 * the card collection. The wording, the order of the cells and whether each is held come from
 * statistics_text; here they only become icons and labels. BACK returns to the main menu, which
 * ready() has asked to load in the background.
 */
#include "ui/menu/statistics.h"

#include <memory>

#include "app.h"
#include "engine/resources/scene_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/containers.h"
#include "engine/ui/label.h"
#include "engine/ui/rich_text.h"
#include "pimlet/titles.h"
#include "ui/menu/main_menu.h"
#include "ui/menu/menu_screens.h"
#include "ui/menu/statistics_text.h"
#include "ui/music.h"
#include "utils/load.h"
#include "utils/utils.h"
#include "wobbloid/wobbloid.h"

namespace {

constexpr int ACH_TITLE_FONT_SIZE = 44;
constexpr int CAREER_FONT_SIZE = 34;
// The grid needs more than a page's usual height; this screen shows no doodle on the right page.
constexpr double RIGHT_PAGE_HEIGHT = 880;

}  // namespace

// The initialisers run in the order the header declares the members, and they lean on it: title
// creates the left page's column, which career and ok then look up by name, and ach_title does the
// same for achievements on the right page. A declaration moved above the one that makes its column
// would look for a node that is not there yet.
Statistics::Statistics()
    : Menu("Statistics"),
      title(add_heading(add_page_column(left_page, "Column", 40), "Title", tr("STATISTICS"))),
      career(left_page.get_node_as<Control>("Column")->emplace_child<RichTextLabel>("Career")),
      ok(add_button(with_spacer(*left_page.get_node_as<Control>("Column")), "Ok", tr("BACK"))),
      ach_title(add_heading(add_page_column(right_page, "Column", 16), "Ach_title", "")),
      achievements(right_page.get_node_as<Control>("Column")->emplace_child<GridContainer>("Achievements",
                                                                                           GRID_COLUMNS)) {
    right_page.size.y = RIGHT_PAGE_HEIGHT;
    career.fit_content = true;
    career.custom_minimum_size.x = PAGE_TEXT_WIDTH;
    career.size_flags_horizontal = SIZE_SHRINK_CENTER;
    career.add_theme_font_size_override("font_size", CAREER_FONT_SIZE);
    career.mouse_filter = Mouse_filter::IGNORE;
    ach_title.add_theme_font_size_override("font_size", ACH_TITLE_FONT_SIZE);
    achievements.size_flags_horizontal = SIZE_EXPAND_FILL;
    achievements.h_separation = 4;
    achievements.v_separation = 6;
    achievements.mouse_filter = Mouse_filter::IGNORE;
    ok.pressed.connect(*this, [this] { _on_ok_pressed(); });
}

void Statistics::ready() {
    menu_set_up();
    init_drawing_l("statistics");
    load().load_background(Main_menu::SCENE);
    const Progress_record& record = titles().save;
    ach_title.text = statistics_text::heading(record);
    career.set_text(statistics_text::career(record, wobbloid().owned.size(), wobbloid().list.size()));
    fill_achievements();
    ok.grab_focus();
}

// Clearing the grid first lets it be filled again without doubling the cells.
void Statistics::fill_achievements() {
    Utils::clear_children(achievements);
    for (const statistics_text::Cell& cell : statistics_text::cells(titles().save)) {
        auto& box = achievements.emplace_child<VBoxContainer>("Cell");
        box.size_flags_horizontal = SIZE_EXPAND_FILL;
        box.separation = 2;
        box.mouse_filter = Mouse_filter::IGNORE;
        // What is not earned yet stays a mystery: the placeholder and no name.
        std::unique_ptr<Control> icon;
        std::unique_ptr<Label> label;
        if (cell.is_title) {
            // The index counts in Titles::Type here and in Titles::Ach_type in the other branch,
            // so it can be cast only once is_title is known. A title not held takes the icon of
            // UNKNOWN and the label of NONE.
            const auto type = cell.held ? static_cast<Titles::Type>(cell.index) : Titles::NONE;
            icon = cell.held ? Titles::make_icon(type) : Titles::make_ach_icon(Titles::UNKNOWN);
            label = Titles::make_label(type);
        } else {
            const auto type = cell.held ? static_cast<Titles::Ach_type>(cell.index) : Titles::UNKNOWN;
            icon = Titles::make_ach_icon(type);
            label = Titles::make_ach_label(type);
        }
        icon->size_flags_horizontal = SIZE_SHRINK_CENTER;
        box.add_child(std::move(icon));
        // The box takes the label over, leaving the local pointer empty, so the styling goes
        // through the reference that add_child() returns. The cast holds because the child just
        // added is a Label.
        Label& name = static_cast<Label&>(box.add_child(std::move(label)));
        name.horizontal_alignment = Horizontal_alignment::CENTER;
        name.add_theme_font_size_override("font_size", CELL_FONT_SIZE);
        Utils::limit_label_width(name, CELL_LABEL_WIDTH);
    }
}

void Statistics::_on_ok_pressed() {
    music().click();
    (void)load().switch_scene(*this, Main_menu::SCENE);
}

void register_statistics_scene(Scene_registry& scenes) {
    scenes.add(Main_menu::STATISTICS, {}, [](const Loaded_files&) { return std::make_unique<Statistics>(); });
}
