/*
 * Shows the end of a game: a podium for the best three on the left page, the full results table on
 * the right, then the achievements. The constructor builds empty podium figures and an empty
 * table; init() takes over the ranked pimlets, fills both and saves the records, while ready()
 * starts the timed fade-in. Rows, titles and objectives are matched by index, so they have to be
 * filled in the same order. OK and the loss of the host are two ways out that share one flag, so
 * that only the first takes effect.
 */
#include "ui/menu/scoreboard.h"

#include <algorithm>

#include "app.h"
#include "engine/resources/scene_registry.h"
#include "engine/scene/drawables2d.h"
#include "engine/ui/basic_controls.h"
#include "engine/ui/button.h"
#include "engine/ui/containers.h"
#include "engine/ui/label.h"
#include "engine/ui/popup.h"
#include "network/network.h"
#include "network/peer.h"
#include "network/server.h"
#include "pimlet/control/control_kind.h"
#include "pimlet/objectives.h"
#include "pimlet/pimlet.h"
#include "pimlet/pimlet_animations.h"
#include "pimlet/pimlet_body.h"
#include "pimlet/pimlet_skin.h"
#include "pimlet/pimlet_status.h"
#include "platform/platform.h"
#include "ui/art_rects.h"
#include "ui/dialog.h"
#include "ui/menu/achievements.h"
#include "ui/menu/game_creation_menu.h"
#include "ui/menu/main_menu.h"
#include "ui/menu/objective_popup.h"
#include "ui/menu/results_table.h"
#include "ui/music.h"
#include "ui/objective_list.h"
#include "utils/config.h"
#include "utils/debug.h"
#include "utils/fader.h"
#include "utils/input_info.h"
#include "utils/load.h"
#include "utils/prng.h"
#include "utils/utils.h"
#include "wobbloid/wobbloid.h"

namespace {

constexpr Color BLACK{0, 0, 0, 1};
constexpr Vector2 OK_SIZE{320, 76};
constexpr int PODIUM_NAME_FONT_SIZE = 23;
constexpr double PODIUM_ICON_SIDE = 56;
// Left page coordinates: the steps' picture, and where each place's pimlet stands (its feet).
constexpr Vector2 STEPS_AT{90, 250};
constexpr std::array<const char*, Scoreboard::NB_PODIUM> PODIUM_NAMES = {"First_pimlet", "Second_pimlet",
                                                                         "Third_pimlet"};
constexpr double PODIUM_COLUMN = 200;
// The right page: the heading, then the table below it, as wide as the page's paper.
constexpr double TABLE_TOP = 90;
constexpr double HEADING_WIDTH = 470;
constexpr double TABLE_LEFT = -30, TABLE_RIGHT = 770;

// A figure's origin is at its feet: the middle of the step's width, 6 below its top edge so that
// the pimlet stands on the step and not on its rim.
Vector2 feet_of(size_t place) {
    const art::Rect step = art::podium::steps[place];
    return {STEPS_AT.x + step.x + step.w / 2.0, STEPS_AT.y + step.y + 6};
}

}  // namespace

// Builds just the parts that need no podium or table: OK, the objective popup and the
// achievements. init() uses the podium figures and the table, so it needs the full constructor
// below.
Scoreboard::Scoreboard(std::string name, Bare)
    : Menu(std::move(name)),
      ok(add_button(left_page, "Ok", tr("OK"))),
      objective_popup(emplace_child<Objective_popup>()),
      achievements(emplace_child<Achievements>()) {
    ok.custom_minimum_size = OK_SIZE;
    ok.set_rect({{(left_page.size.x - OK_SIZE.x) / 2, left_page.size.y - OK_SIZE.y - 8}, OK_SIZE});
    ok.pressed.connect(*this, [this] { _on_ok_pressed(); });
}

Scoreboard::Scoreboard() : Scoreboard("Scoreboard", Bare{}) {
    auto& podium = tilted.emplace_child<Control>("Podium");
    // The podium covers the left page exactly, so positions inside it are left page coordinates,
    // as STEPS_AT and feet_of() expect.
    podium.set_rect({left_page.position, left_page.size});
    podium.mouse_filter = Mouse_filter::IGNORE;
    auto& steps = podium.emplace_child<TextureRect>("Steps", std::string(art::podium::picture.path));
    steps.texture_size = art_rects::size_of(art::podium::picture);
    steps.set_rect({STEPS_AT, steps.texture_size});
    steps.mouse_filter = Mouse_filter::IGNORE;
    for (size_t place = 0; place < NB_PODIUM; ++place) {
        Pimlet& figure = add_figure(podium, PODIUM_NAMES[place]);
        figure.position = feet_of(place);
        // A child of the figure, so its rectangle is relative to the feet: x from -100 to 100
        // centres the column under the pimlet, and taking off the figure's own y brings all three
        // names to the same height. fill_podium() finds the container and its label by these
        // names.
        auto& container = figure.emplace_child<VBoxContainer>("Container");
        container.separation = 2;
        container.mouse_filter = Mouse_filter::IGNORE;
        // Below the steps, whatever the height of the place's own.
        container.set_rect(
            {{-PODIUM_COLUMN / 2, STEPS_AT.y + art::podium::picture.height + 8 - figure.position.y},
             {PODIUM_COLUMN, 0}});
        Label& label = container.emplace_child<Label>("Name");
        label.horizontal_alignment = Horizontal_alignment::CENTER;
        label.add_theme_font_size_override("font_size", PODIUM_NAME_FONT_SIZE);
        label.mouse_filter = Mouse_filter::IGNORE;
        // Hidden until set_up_figure() shows it. With fewer than three pimlets the other steps
        // stay empty and figures() leaves them out.
        figure.visible = false;
        podium_[place] = &figure;
    }
    auto& heading = add_heading(right_page, "Title", tr("SCOREBOARD"));
    // Left of the corner where the achievements card shows.
    heading.set_rect({{0, 0}, {HEADING_WIDTH, 80}});
    results_table::Table table = results_table::add_table(right_page);
    table_ = &table.box;
    names_ = &table.names;
    grid_ = &table.grid;
}

Scoreboard::~Scoreboard() = default;

// ---- Set-up ----

void Scoreboard::ready() {
    menu_set_up();
    // The list's OK has no effect until set_up() has finished, so a list opened by init() stays up
    // until the achievements have been displayed.
    objective_popup.list.done.connect(*this, [this] {
        if (set_up_done_) close_objective_list();
    });
    // Only a client can lose its host; a solo game has no transport, and the server is the host
    // itself.
    if (network().transport() && !network().is_server()) {
        network().server_disconnected.connect(*this, [this] { start_task(on_host_lost()); });
    }
    start_task(set_up());
}

Task<> Scoreboard::set_up() {
    // The screen may be destroyed during a pause, for instance when OK leaves it. After each pause
    // this is checked before a member is touched.
    const std::weak_ptr<const void> alive = life();
    modulate = BLACK;
    // The popup has a colour of its own, blackened and faded in step with the screen, as it may
    // already be open with the player's objectives.
    objective_popup.popup.modulate = BLACK;
    music().start_title_track();
    co_await Utils::pause(*this, BLACK_SECONDS);
    if (alive.expired()) co_return;
    Fader::fade_from_black(*this, FADE_SECONDS);
    Fader::fade_from_black(objective_popup.popup, FADE_SECONDS);
    // The list's OK when the player's objectives show; with no list open, the screen's own.
    Button* list_ok = objective_popup.list.ok_button();
    if (objective_popup.is_open() && list_ok) {
        list_ok->grab_focus();
    } else {
        default_focus().grab_focus();
    }
    menu_set_up();
    draw_doodles();
    // Each visible figure gets its own random animation speed, so that the podium does not move in
    // unison.
    Random_generator& own = PRNG::generator(false);
    for (Pimlet* figure : figures()) {
        if (figure && figure->body)
            figure->body->animations().speed_scale = own.randf_range(MIN_FIGURE_SPEED, MAX_FIGURE_SPEED);
    }
    // The two screens that leave() can switch to are loaded ahead, while the player reads the
    // results.
    load().load_background(Game_creation_menu::SCENE);
    load().load_background(Main_menu::SCENE);
    co_await Utils::pause(*this, BEFORE_ACHIEVEMENTS);
    if (alive.expired()) co_return;
    achievements.display();
    set_up_done_ = true;
}

void Scoreboard::draw_doodles() {
    init_drawing_r("scoreboard");
}

// The podium's figures now in use, from first to third place; hidden ones are skipped.
std::vector<Pimlet*> Scoreboard::figures() const {
    std::vector<Pimlet*> out;
    for (Pimlet* figure : podium_) {
        if (figure && figure->visible) out.push_back(figure);
    }
    return out;
}

// ---- Filling ----

void Scoreboard::keep(std::vector<std::unique_ptr<Node>> ranked_pimlets,
                      std::vector<Titles::Type> ranked_titles, int nb_object_types) {
    // kept_ owns the pimlets, while ranking_ holds plain pointers into it. The screen must keep
    // them for as long as it reads the ranking, and replacing kept_ makes the old pointers
    // invalid, hence the clearing that follows.
    kept_ = std::move(ranked_pimlets);
    nb_object_types_ = nb_object_types;
    ranking_.clear();
    titles_.clear();
    for (size_t i = 0; i < kept_.size(); ++i) {
        auto* pimlet = dynamic_cast<Pimlet*>(kept_[i].get());
        // A node that is no pimlet, or lacks its status or objectives, is dropped together with
        // its title. If the second of three is dropped, ranking_ holds the first and third, and
        // titles_ their two titles, so that both still share an index.
        if (!pimlet || !pimlet->status || !pimlet->objectives) continue;
        ranking_.push_back(pimlet);
        // A title list shorter than the ranking leaves the remaining pimlets without a title.
        titles_.push_back(i < ranked_titles.size() ? ranked_titles[i] : Titles::NONE);
    }
}

// Marks this peer as connected but not ready, since the connection is kept for another game. A
// local test leaves the network state alone.
void Scoreboard::reconnect() {
    if (debug().local_test) return;
    network().set_status(Network::Status::CONNECTED);
    server().update_peer_status(Peer::Status::NOT_READY);
}

// True for this peer's own pimlet. The test for a negative id keeps a pimlet without an id from
// matching a peer that has none either. This is narrower than peer_id != -1, which highlights the
// pimlet of any player.
bool Scoreboard::is_own(const Pimlet& pimlet) {
    return pimlet.id >= 0 && pimlet.id == network().its_pimlet_id();
}

// Guards the achievements for rank and title, and the adding of the game to the saved titles; a
// local test skips these.
bool Scoreboard::recording() {
    return !debug().local_test;
}

// Meant to run once per screen, as it adds rows without removing earlier ones. keep() comes first
// because everything after it reads ranking_ and titles_.
void Scoreboard::init(std::vector<std::unique_ptr<Node>> ranked_pimlets,
                      std::vector<Titles::Type> ranked_titles, int nb_object_types) {
    keep(std::move(ranked_pimlets), std::move(ranked_titles), nb_object_types);
    reconnect();
    if (!ranking_.empty() && is_own(*ranking_[0]) && recording())
        achievements.push(Titles::name(Titles::FIRST));
    for (size_t place = 0; place < NB_PODIUM; ++place) {
        if (place < ranking_.size()) fill_podium(place, *ranking_[place]);
    }
    // The headers and the gap beside them go in before any row, as both containers show their
    // children in the order they were added.
    results_table::add_headers(*grid_);
    results_table::add_names_heading(*names_);
    // Victims are counted against everyone but the pimlet itself: with 15 ranked, three victims
    // read "3/14". An empty ranking gives -1, but then no row uses it.
    const int nb_others = static_cast<int>(ranking_.size()) - 1;
    for (size_t row = 0; row < ranking_.size(); ++row) {
        const Pimlet& pimlet = *ranking_[row];
        const bool own = is_own(pimlet);
        results_table::add_name_line(*names_, row + 1, pimlet.pimlet_name, pimlet.peer_id != -1);
        // Fun, title, objectives and the eight counters make the eleven cells of a row, in the
        // order of HEADER_KEYS.
        results_table::add_cell(*grid_, results_table::rounded(pimlet.status->fun));
        results_table::add_title_cell(*grid_, titles_[row]);
        if (own && recording()) {
            if (titles_[row] != Titles::NONE) achievements.push(Titles::name(titles_[row]));
            titles().save.add_game(*pimlet.status);
        }
        // Has to come before the button, which reads objectives at this row. One entry is added
        // per row, so the index in objectives equals the row.
        keep_objectives(pimlet, own);
        add_objective_button(*grid_, row);
        for (std::string& text : results_table::counter_texts(*pimlet.status, nb_others, nb_object_types_))
            results_table::add_cell(*grid_, std::move(text));
    }
    // Fitted once all rows are in. The table may be 770 + 30 = 800 wide, centred at x = 370, and
    // as high as the page below TABLE_TOP.
    results_table::fit(*table_, {TABLE_RIGHT - TABLE_LEFT, right_page.size.y - TABLE_TOP},
                       {(TABLE_LEFT + TABLE_RIGHT) / 2, TABLE_TOP});
    save_records();
}

// The place must be below both NB_PODIUM and the size of the ranking, as init() checks. The winner
// gets this achievement as well as the one for first place.
void Scoreboard::fill_podium(size_t place, const Pimlet& pimlet) {
    Pimlet& figure = *podium_[place];
    const bool own = is_own(pimlet);
    if (own && recording()) achievements.push(Titles::name(Titles::PODIUM));
    set_up_figure(figure, pimlet, Pimlet_config::HAPPY);
    auto& container = *figure.get_node_as<VBoxContainer>("Container");
    Label& name = *container.get_node_as<Label>("Name");
    name.text = pimlet.pimlet_name + " (" + results_table::rounded(pimlet.status->fun) + ")";
    if (pimlet.peer_id != -1) {
        // The highlight panel takes the label's place at the top of the column, then the label is
        // moved into it, so that the marker fits the name. remove_child() hands the node itself
        // over to add_child(), which is why `name` can still be used afterwards.
        auto& marker = container.emplace_child<Panel>("Highlight");
        marker.fit_children = true;
        marker.add_theme_stylebox_override("panel", results_table::name_highlight());
        marker.mouse_filter = Mouse_filter::IGNORE;
        container.move_child(marker, 0);
        (void)marker.add_child(container.remove_child(name));
    }
    // Limited only now that the text includes the fun in brackets, so that the whole line is held
    // to the width.
    Utils::limit_label_width(name, PODIUM_NAME_WIDTH);
    const Titles::Type title = titles_[place];
    if (title != Titles::NONE) {
        auto& frame = container.emplace_child<Control>("Icon_frame");
        frame.custom_minimum_size = {PODIUM_ICON_SIDE, PODIUM_ICON_SIDE};
        frame.size_flags_horizontal = SIZE_SHRINK_CENTER;
        frame.mouse_filter = Mouse_filter::IGNORE;
        Control& icon = static_cast<Control&>(frame.add_child(Titles::make_icon(title)));
        // Scaled by width as in the table, with the same guard against zero: an icon 112 wide gets
        // 56 / 112 = 0.5.
        const double side = std::max(icon.get_minimum_size().x, 1.0);
        icon.scale = {PODIUM_ICON_SIDE / side, PODIUM_ICON_SIDE / side};
        icon.mouse_filter = Mouse_filter::IGNORE;
        Label& label = static_cast<Label&>(container.add_child(Titles::make_label(title, true)));
        label.add_theme_font_size_override("font_size", PODIUM_NAME_FONT_SIZE);
        label.horizontal_alignment = Horizontal_alignment::CENTER;
        label.mouse_filter = Mouse_filter::IGNORE;
        Utils::limit_label_width(label, PODIUM_NAME_WIDTH);
    }
    // Under a figure, not a control: laid out here once, as nothing in it changes.
    container.update_layout();
}

// Called once per row, in ranking order. For the player's own pimlet it also opens the list at
// once, and a full score earns an achievement.
void Scoreboard::keep_objectives(const Pimlet& pimlet, bool own) {
    objectives.push_back(pimlet.objectives);
    if (!own) return;
    // No button is passed, as the one for this row does not exist yet; closing the list then gives
    // the focus to default_focus().
    show_objective_list(nullptr, objectives.size() - 1);
    if (pimlet.objectives->score() == Objectives::ALL_DONE_SCORE)
        achievements.push(Titles::name(Titles::CHECK));
}

// keep_objectives() must have run for this row: at() throws if the entry is not there.
Button& Scoreboard::add_objective_button(GridContainer& grid, size_t row) {
    auto& button = grid.emplace_child<Button>("Objectives", objectives.at(row)->nb_to_string());
    button.focus_mode = Focus_mode::ALL;
    button.add_theme_font_size_override("font_size", results_table::FONT_SIZE);
    button.custom_minimum_size = {64, results_table::ROW_HEIGHT};
    button.size_flags_horizontal = SIZE_SHRINK_CENTER;
    // The focus style is a bare outline 4 wide; the other states are a white box with a border of
    // 2.
    for (const char* state : {"normal", "hover", "pressed", "hover_pressed", "focus"}) {
        Style_box_flat box;
        box.bg_color = {1, 1, 1, 1};
        box.border_color = INK;
        box.border_width = std::string_view(state) == "focus" ? 4 : 2;
        box.draw_center = std::string_view(state) != "focus";
        box.corner_radius = 8;
        box.content_margin = 2;
        button.add_theme_stylebox_override(state, box);
    }
    // The button passes itself along so that close_objective_list() can return the focus to it.
    button.pressed.connect(*this, [this, &button, row] { show_objective_list(&button, row); });
    return button;
}

// Dresses a podium figure as the given pimlet. The skin is set before the animations, which are
// initialised from it; a pimlet without a skin leaves the figure with the one it had. The figure's
// own name label is emptied because the podium writes the name below the steps.
void Scoreboard::set_up_figure(Pimlet& figure, const Pimlet& shown, Pimlet_config::Mood mood) {
    figure.update_control(make_control(Control_kind::INERT));
    if (shown.skin) figure.set_skin(shown.skin);
    figure.body->animations().init(figure.skin);
    figure.body->update_position("D", "", true);
    figure.body->update_mood(mood);
    figure.name_label().text.clear();
    figure.visible = true;
}

// Adds a pimlet that serves only as a picture: its control is inert and its skin a new one until
// set_up_figure() replaces it. The parent owns it; the caller sets its position. The cast relies
// on the root of the pimlet scene being a Pimlet.
Pimlet& Scoreboard::add_figure(Node& parent, std::string name) {
    std::unique_ptr<Node> built = make_pimlet_scene();
    auto& figure = static_cast<Pimlet&>(parent.add_child(std::move(built)));
    figure.set_name(std::move(name));
    figure.init(make_control(Control_kind::INERT), std::make_shared<Pimlet_skin>());
    figure.name_label().text.clear();
    return figure;
}

// Runs at the end of init(), after the game has been added to the titles, so that the file
// includes it. Storing the platform's stats is a task of its own that nothing here waits for, and
// it is skipped when there is no platform.
void Scoreboard::save_records() {
    if (Platform* platform = config().platform) start_task(platform->store_stats());
    wobbloid().save_to_file();
    titles().save_to_file();
    (void)config().write_savegame();
}

// ---- Objective list ----

void Scoreboard::show_objective_list(Button* button, size_t row) {
    // A row without objectives is ignored, and an open list and its focus button stay as they are.
    if (row >= objectives.size()) return;
    objective_popup.open(objectives[row]);
    focus_button = button;
}

// Does nothing when no list is open, so on_host_lost() can call it without asking. The focus goes
// back to the button that opened the list, or to the default when there was none.
void Scoreboard::close_objective_list() {
    if (!objective_popup.is_open()) return;
    objective_popup.close();
    Button& back_to = focus_button ? *focus_button : default_focus();
    back_to.grab_focus();
}

// ---- Leaving ----

void Scoreboard::_on_ok_pressed() {
    // Ignores a second press, and a press after the host has been lost, so that the scene is
    // switched once.
    if (leaving_) return;
    music().click();
    music().cross_fade_title_track();
    leave();
}

// Without a network game it closes the connection and goes to the main menu. Otherwise it keeps
// the connection and goes to the game creation menu. The flag is set first, so that a
// disconnection reported while leaving does not start on_host_lost() as well.
void Scoreboard::leave() {
    leaving_ = true;
    if (network().is_offline() || !network().transport()) {
        network().close_connection();
        (void)load().switch_scene(*this, Main_menu::SCENE);
        return;
    }
    // The peers stay connected for the next game.
    if (Node* next = load().switch_scene(*this, Game_creation_menu::SCENE)) {
        // The new screen has to be told that this is a network game, which it learns through
        // init() and not from the scene switch.
        if (auto* creation = dynamic_cast<Game_creation_menu*>(next))
            creation->init(Config::Players::NETWORK);
        return;
    }
    // No game creation screen to go back to: the game ends here, as after a solo game.
    network().close_connection();
    (void)load().switch_scene(*this, Main_menu::SCENE);
}

// Shares leaving_ with the OK button: if the player is already on the way out, the loss is not
// reported. Otherwise the connection and any open list are closed before the message, which leads
// to the main menu.
Task<> Scoreboard::on_host_lost() {
    if (leaving_) co_return;
    leaving_ = true;
    network().close_connection();
    close_objective_list();
    co_await tell_host_lost(Main_menu::SCENE);
}

// Makes the scene available under Scoreboard::SCENE; an instance made this way is still empty and
// needs init() to show results.
void register_scoreboard_scene(Scene_registry& scenes) {
    scenes.add(Scoreboard::SCENE, {}, [](const Loaded_files&) { return std::make_unique<Scoreboard>(); });
}
