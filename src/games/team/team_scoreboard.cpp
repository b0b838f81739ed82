/*
 * Builds two facing pages at construction, with hidden figures and a table each, and fills them
 * once init receives the ranked pimlets. Init sums the fun per side to find the winner, then walks
 * the ranking, sending each pimlet to the winners' or the losers' page and into that side's
 * running total. The total lines come after the members, the tables are fitted when complete, and
 * the records are saved last. Member and total lines fill the same grid, so both must add their
 * cells in the same order.
 */
#include "games/team/team_scoreboard.h"

#include "app.h"
#include "engine/i18n/translation.h"
#include "engine/resources/scene_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/containers.h"
#include "engine/ui/label.h"
#include "games/team/team_game.h"
#include "pimlet/objectives.h"
#include "pimlet/pimlet.h"
#include "ui/menu/achievements.h"
#include "ui/menu/results_table.h"
#include "utils/utils.h"

namespace {

constexpr int HEADING_FONT_SIZE = 46;
constexpr double HEADING_HEIGHT = 64;
// Two staggered rows of figures under the heading (page coordinates of the feet).
constexpr double BACK_ROW_FEET = 150;
constexpr double FRONT_ROW_FEET = 205;
constexpr double TABLE_TOP = 215;
constexpr double TABLE_BOTTOM_GAP = 100;  // the winners' page keeps room for the OK button
constexpr Color RED_INK{0.78, 0.16, 0.18, 1};
constexpr Color BLUE_INK{0.16, 0.32, 0.78, 1};

std::string team_name(int team) {
    return tr(team == Team_game::RED ? "RED" : "BLUE");
}

}  // namespace

// pages_[0] is bound to the left side and pages_[1] to the right, which page(), page_of() and the
// bottom gap in init rely on.
Team_scoreboard::Team_scoreboard() : Scoreboard("Team_scoreboard", Bare{}) {
    build_page(pages_[0], left_page);
    build_page(pages_[1], right_page);
}

void Team_scoreboard::build_page(Page& page, Control& side) {
    page.page = &side;
    page.heading = &add_heading(side, "Heading", "");
    page.heading->set_rect({{0, 0}, {side.size.x, HEADING_HEIGHT}});
    page.heading->add_theme_font_size_override("font_size", HEADING_FONT_SIZE);
    auto& group = side.emplace_child<Control>("Figures");
    group.mouse_filter = Mouse_filter::IGNORE;
    group.set_rect({{0, 0}, side.size});
    page.figures_group = &group;
    // The extra half step leaves room for the shifted back row: with 7 per row, a side 750 wide
    // gives a step of 100, the front row standing at 50 to 650 and the back row at 100 to 700.
    const double spacing = side.size.x / (FIGURES_PER_ROW + 0.5);
    // The first seven in front, the next seven behind and between them.
    for (size_t i = 0; i < NB_FIGURES; ++i) {
        const size_t row = i / FIGURES_PER_ROW;
        const size_t column = i % FIGURES_PER_ROW;
        const bool back = row == 1;
        Pimlet& figure = add_figure(group, "Pimlet" + std::to_string(i));
        figure.position = {spacing * (static_cast<double>(column) + (back ? 1.0 : 0.5)),
                           back ? BACK_ROW_FEET : FRONT_ROW_FEET};
        figure.scale = {FIGURE_SCALE, FIGURE_SCALE};
        figure.visible = false;
        page.figures.push_back(&figure);
    }
    // The back row is drawn first, so that the front row stands before it.
    for (size_t i = FIGURES_PER_ROW; i < NB_FIGURES; ++i)
        group.move_child(*page.figures[i], i - FIGURES_PER_ROW);
    results_table::Table table = results_table::add_table(side);
    page.table = &table.box;
    page.names = &table.names;
    page.grid = &table.grid;
}

void Team_scoreboard::init(std::vector<std::unique_ptr<Node>> ranked_pimlets,
                           std::vector<Titles::Type> ranked_titles, int nb_object_types) {
    // Must come first: the ranking and the titles are read back from the base class below, and the
    // parameters are moved from after this line.
    keep(std::move(ranked_pimlets), std::move(ranked_titles), nb_object_types);
    reconnect();
    double red = 0, blue = 0;
    for (const Pimlet* pimlet : ranking()) {
        (pimlet->status->team == Team_game::RED ? red : blue) += pimlet->status->fun;
    }
    // A tie goes to red: with 40 fun each, red < blue is false.
    winner_ = red < blue ? Team_game::BLUE : Team_game::RED;
    const int loser = winner_ == Team_game::RED ? Team_game::BLUE : Team_game::RED;
    page_of(true).heading->text = fill_placeholders(tr("TEAM_WON"), Dictionary{{"team", team_name(winner_)}});
    page_of(false).heading->text = fill_placeholders(tr("TEAM_LOST"), Dictionary{{"team", team_name(loser)}});
    page_of(true).heading->add_theme_color_override("font_color",
                                                    winner_ == Team_game::RED ? RED_INK : BLUE_INK);
    page_of(false).heading->add_theme_color_override("font_color",
                                                     loser == Team_game::RED ? RED_INK : BLUE_INK);
    for (Page& page : pages_) {
        results_table::add_headers(*page.grid);
        results_table::add_names_heading(*page.names);
    }
    std::array<Pimlet_status, 2> totals;
    const int nb_others = static_cast<int>(ranking().size()) - 1;
    for (size_t row = 0; row < ranking().size(); ++row) {
        const Pimlet& pimlet = *ranking()[row];
        // Compares being red on both sides, so a member whose team is not red counts as blue, just
        // as in the sums above.
        const bool winners = (pimlet.status->team == Team_game::RED) == (winner_ == Team_game::RED);
        totals[winners ? 0 : 1].add_other_status(*pimlet.status);
        // The title is read at the pimlet's own index, so both lists must keep one order. That
        // index runs over both sides together, while page.rows counts the members of one page.
        add_member(page_of(winners), winners, pimlet, Scoreboard::ranked_titles()[row], row, nb_others);
    }
    add_total(true, totals[0], nb_object_types);
    add_total(false, totals[1], nb_object_types);
    for (Page& page : pages_) {
        // On a page 700 high the winners' table gets 700 - 215 - 100 = 385 and the other one 485.
        const double bottom = page.page == &left_page ? TABLE_BOTTOM_GAP : 0;
        results_table::fit(*page.table, {page.page->size.x, page.page->size.y - TABLE_TOP - bottom},
                           {page.page->size.x / 2, TABLE_TOP});
    }
    save_records();
}

void Team_scoreboard::add_member(Page& page, bool winners, const Pimlet& pimlet, Titles::Type title,
                                 size_t row, int nb_others) {
    if (page.rows < page.figures.size())
        set_up_figure(*page.figures[page.rows], pimlet, winners ? Pimlet_config::HAPPY : Pimlet_config::SAD);
    // Raised even when no figure was left to set up, so further members still get their table
    // line; name lines are numbered from 1.
    ++page.rows;
    results_table::add_name_line(*page.names, page.rows, pimlet.pimlet_name, pimlet.peer_id != -1);
    add_data(winners, results_table::rounded(pimlet.status->fun));
    results_table::add_title_cell(*page.grid, title);
    const bool own = is_own(pimlet);
    // Only the own pimlet, while recording, reaches the achievements and the save here. A NONE
    // title pushes no achievement, yet the game is still added, and the team achievement also
    // needs a win.
    if (own && recording()) {
        if (title != Titles::NONE) achievements.push(Titles::name(title));
        titles().save.add_game(*pimlet.status);
        if (winners) achievements.push(Titles::name(Titles::TEAM_PLAYER));
    }
    keep_objectives(pimlet, own);
    add_objective_data(winners, row);
    for (std::string& text : results_table::counter_texts(*pimlet.status, nb_others, nb_object_types()))
        add_data(winners, std::move(text));
}

Label& Team_scoreboard::add_data(bool winners, std::string value) {
    return results_table::add_cell(*page_of(winners).grid, std::move(value));
}

void Team_scoreboard::add_objective_data(bool winners, size_t row) {
    (void)add_objective_button(*page_of(winners).grid, row);
}

void Team_scoreboard::add_total(bool winners, const Pimlet_status& total, int nb_object_types) {
    Page& page = page_of(winners);
    results_table::add_name_text(*page.names, Utils::to_upper(tr("TOTAL")));
    add_data(winners, results_table::rounded(total.fun));
    // A total has neither a title nor an objective button, so NONE and an empty text take those
    // two cells and keep the counters in the same columns as the members'.
    results_table::add_title_cell(*page.grid, Titles::NONE);
    add_data(winners, "");
    for (std::string& text : results_table::counter_texts(total, Config::NB_PIMLETS - 1, nb_object_types))
        add_data(winners, std::move(text));
}

void Team_scoreboard::draw_doodles() {
    init_drawing_r("scoreboard");
    init_drawing_l("scoreboard");
}

// Gives the winners' figures only, and skips those still hidden, since build_page creates every
// figure invisible.
std::vector<Pimlet*> Team_scoreboard::figures() const {
    std::vector<Pimlet*> out;
    for (Pimlet* figure : page(true).figures) {
        if (figure->visible) out.push_back(figure);
    }
    return out;
}

void register_team_scoreboard_scene(Scene_registry& scenes) {
    scenes.add(Team_game::SCOREBOARD, {},
               [](const Loaded_files&) { return std::make_unique<Team_scoreboard>(); });
}
