/*
 * Builds the start-up screen and runs it from two animations started in ready(): a looping one
 * that moves the scenery, and a single sequence whose method keys call back through call_method()
 * to start the music and then light the title. Most of the nodes stay hidden until title_is_on()
 * shows them. The button, the "ok" action and the debug skip all end in leave(), which switches to
 * the main menu and lets one departure through at a time.
 */
#include "ui/menu/title_screen.h"

#include "app.h"
#include "engine/input/input.h"
#include "engine/resources/scene_registry.h"
#include "engine/scene/animation.h"
#include "engine/scene/animation_player.h"
#include "engine/scene/awaitables.h"
#include "engine/scene/sprite2d.h"
#include "engine/ui/basic_controls.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "level/season.h"
#include "ui/art_rects.h"
#include "ui/camera.h"
#include "ui/menu.h"
#include "ui/menu/main_menu.h"
#include "ui/music.h"
#include "utils/debug.h"
#include "utils/fader.h"
#include "utils/input_actions.h"
#include "utils/input_info.h"
#include "utils/load.h"
#include "utils/utils_animation.h"

namespace {

namespace title = art::title;

// The holiday table follows the order of Season's holidays.
static_assert(title::by_holiday[Season::HALLOWEEN - Season::NONE].holiday == "HALLOWEEN");
// show_holiday_art() indexes the table by the holiday minus NONE, so an enum or a table reordered
// alone stops the build here instead of showing another holiday's pictures.
static_assert(title::by_holiday[Season::CHRISTMAS - Season::NONE].holiday == "CHRISTMAS");
static_assert(title::by_holiday[Season::EASTER - Season::NONE].holiday == "EASTER");

constexpr const char* ANIMATION = "Animation";
// Where the yard stands before the title lights it: a dawn of deep blue.
constexpr Color DAWN{0.22, 0.24, 0.36, 1};

// With centring off, `at` is the picture's top left corner.
Sprite2D& add_picture(Node& parent, const char* name, const art::Picture& picture, Vector2 at,
                      bool shown = true) {
    auto& sprite = parent.emplace_child<Sprite2D>(name);
    sprite.texture = std::string(picture.path);
    sprite.centered = false;
    sprite.position = at;
    sprite.visible = shown;
    return sprite;
}

using art_rects::corner_of;

// The swing hangs from the middle of its top bar.
Sprite2D& add_swing(Node& parent) {
    // The node sits at the middle of the bar and the offset moves the picture back by half its
    // width, so it turns about the bar yet is drawn in its place. For a picture 200 wide at x 300,
    // the node is at 400 and the offset is -100, which puts the left edge at 300 again.
    Sprite2D& swing =
        add_picture(parent, "Swing", title::swing,
                    corner_of(title::swing_place) + Vector2{title::swing_place.w / 2.0, 0}, false);
    swing.offset = {-title::swing_place.w / 2.0, 0};
    return swing;
}

Button& add_start_button(Node& parent) {
    auto& button = parent.emplace_child<Button>("Button", tr("TITLE_START"));
    // Keys reach it as "ok": giving it the focus too would make one press leave twice.
    button.focus_mode = Focus_mode::NONE;
    // Centred on the 1920 wide screen: 610 + 700 / 2 = 960.
    button.set_rect({{610, 968}, {700, 84}});
    button.visible = false;
    return button;
}

Label& add_rights(Node& parent) {
    auto& rights = parent.emplace_child<Label>("Rights", tr("RIGHTS"));
    rights.set_rect({{24, 1036}, {560, 36}});
    rights.add_theme_font_size_override("font_size", 22);
    rights.add_theme_color_override("font_color", Menu::INK);
    rights.mouse_filter = Mouse_filter::IGNORE;
    rights.visible = false;
    return rights;
}

ColorRect& add_white(Node& parent) {
    auto& white = parent.emplace_child<ColorRect>("White", Color{1, 1, 1, 1});
    white.set_rect({{0, 0}, {1920, 1080}});
    // The rectangle covers the whole screen and is added after the button, so it must let the
    // mouse through for clicks to reach the button during the fade.
    white.mouse_filter = Mouse_filter::IGNORE;
    white.visible = false;
    return white;
}

Camera& add_camera(Node& parent) {
    return parent.emplace_child<Camera>("Camera");
}

// The swing sways, the children bob and the start prompt breathes, for as long as the screen shows.
std::shared_ptr<Animation> background_motion() {
    auto animation = std::make_shared<Animation>();
    animation->length = 4;
    animation->loop_mode = Animation::Loop_mode::LINEAR;
    // The first and last keys are equal, so the loop restarts without a jump. The angle is in
    // radians: 0.07 is about 4 degrees to each side.
    Utils_animation::add_value_track(*animation, "Swing:rotation", {{0.0, 0.07}, {2.0, -0.07}, {4.0, 0.07}});
    // Two hops of 8 pixels per loop, up being negative, with a second of rest after each.
    Utils_animation::add_value_track(
        *animation, "Pimlets:position:y",
        {{0.0, 0.0}, {0.5, -8.0}, {1.0, 0.0}, {2.0, 0.0}, {2.5, -8.0}, {3.0, 0.0}});
    Utils_animation::add_value_track(*animation, "Button:modulate:a",
                                     {{0.0, 1.0}, {1.0, 0.7}, {2.0, 1.0}, {3.0, 0.7}, {4.0, 1.0}});
    return animation;
}

// Dawn over the dark yard while the music starts, then the title lights up and the name pops in.
std::shared_ptr<Animation> title_sequence() {
    auto animation = std::make_shared<Animation>();
    // The 0.4 leaves room for the logo's last key: 1.8 + 0.4 = 2.2 seconds.
    animation->length = Title_screen::TITLE_ON_AT + 0.4;
    // The keys call the screen itself by name, so these strings must match the ones call_method()
    // compares.
    const int calls = animation->add_track(Animation::Track_type::METHOD, ".");
    animation->method_track_insert_key(calls, Title_screen::START_MUSIC_AT, "start_music");
    animation->method_track_insert_key(calls, Title_screen::TITLE_ON_AT, "title_is_on");
    // The yard rises from black to DAWN over 1.75 seconds, then jumps to full light in the last
    // 0.05, just as title_is_on() is called.
    Utils_animation::add_value_track(*animation, "Background:modulate",
                                     {{0.0, Color{0, 0, 0, 1}},
                                      {Title_screen::TITLE_ON_AT - 0.05, DAWN},
                                      {Title_screen::TITLE_ON_AT, Color{1, 1, 1, 1}}});
    // The logo appears a quarter too large, shrinks slightly below its size and settles at 1.
    Utils_animation::add_value_track(*animation, "Alpha:scale",
                                     {{Title_screen::TITLE_ON_AT, Vector2{1.25, 1.25}},
                                      {Title_screen::TITLE_ON_AT + 0.2, Vector2{0.95, 0.95}},
                                      {Title_screen::TITLE_ON_AT + 0.4, Vector2{1, 1}}});
    return animation;
}

AnimationPlayer& add_player(Node& parent, const char* name, std::shared_ptr<Animation> animation) {
    auto& player = parent.emplace_child<AnimationPlayer>(name);
    player.add_animation("", ANIMATION, std::move(animation));
    return player;
}

// The logo grows about its middle.
Sprite2D& add_logo(Node& parent) {
    // The position is the centre of the logo's place, not its corner as for the other pictures,
    // which is why centring is turned back on below.
    Sprite2D& logo = add_picture(
        parent, "Alpha", title::logo,
        corner_of(title::logo_place) + Vector2{title::logo_place.w / 2.0, title::logo_place.h / 2.0}, false);
    logo.centered = true;
    return logo;
}

}  // namespace

// The members are built in the header's order, which is thus the order of the child nodes. The
// animations refer to these nodes by name, so a renamed node needs its track path changed too.
Title_screen::Title_screen()
    : Screen("Title_screen"),
      background(add_picture(*this, "Background", title::background, {})),
      ground(add_picture(*this, "Ground", title::ground, {0, static_cast<double>(title::ground_y)})),
      swing(add_swing(*this)),
      teacher(add_picture(*this, "Teacher", title::teacher, corner_of(title::teacher_place), false)),
      pimlets(add_picture(*this, "Pimlets", title::pimlets, {}, false)),
      halloween(add_picture(*this, "Halloween", title::halloween, {}, false)),
      christmas(add_picture(*this, "Christmas", title::christmas, {}, false)),
      easter(add_picture(*this, "Easter", title::easter, {}, false)),
      alpha(add_logo(*this)),
      button(add_start_button(*this)),
      rights(add_rights(*this)),
      white(add_white(*this)),
      camera(add_camera(*this)),
      background_animation(add_player(*this, "Background_animation", background_motion())),
      title_animation(add_player(*this, "Title_animation", title_sequence())) {
    button.pressed.connect(*this, [this] { _on_button_pressed(); });
}

void Title_screen::ready() {
    theme = Menu::shared_theme();
    // The pointer stays hidden until title_is_on() brings it back together with the button.
    input_info().set_mouse_mode(Input_info::Mouse_mode::HIDDEN);
    load().load_background(Main_menu::SCENE);
    show_holiday_art();
    // The dark start is set here as well as in the animation's first key, so it does not depend on
    // when the player takes its first step.
    background.modulate = {0, 0, 0, 1};
    ground.visible = false;
    alpha.visible = false;
    rights.visible = false;
    camera.set_zoom(1);
    camera.position = {960, 540};
    background_animation.play(ANIMATION);
    title_animation.play(ANIMATION);
}

void Title_screen::show_holiday_art() {
    const Season::Holiday holiday = season().holiday;
    // Any other holiday, NONE included, keeps the pictures set by the constructor and never
    // reaches the table.
    if (holiday != Season::HALLOWEEN && holiday != Season::CHRISTMAS && holiday != Season::EASTER) return;
    const title::Holiday_art& art = title::by_holiday[holiday - Season::NONE];
    background.texture = std::string(art.background.path);
    pimlets.texture = std::string(art.pimlets.path);
    // Halloween keeps the usual ground.
    if (holiday != Season::HALLOWEEN) ground.texture = std::string(art.ground.path);
}

// Returns true for the two calls handled here; another name, or either name with arguments, goes
// on to Screen.
bool Title_screen::call_method(std::string_view name, const Array& args) {
    if (name == "start_music" && args.empty()) {
        start_music();
        return true;
    }
    if (name == "title_is_on" && args.empty()) {
        title_is_on();
        return true;
    }
    return Screen::call_method(name, args);
}

void Title_screen::start_music() {
    music().start_title_track();
    if (debug().SKIP_TITLE_SCREEN) {
        // The screen is passed as a parameter because the coroutine keeps its parameters across
        // the wait. The lambda itself is gone by the end of this statement, and a capture would go
        // with it.
        start_task([](Title_screen& screen) -> Task<> {
            co_await wait(screen, 0);
            screen.leave();
        }(*this));
    }
}

void Title_screen::title_is_on() {
    title_on_ = true;
    // The same value as the animation's last key, so the yard is fully lit whichever of the two is
    // applied first.
    background.modulate = {1, 1, 1, 1};
    for (CanvasItem* item : std::initializer_list<CanvasItem*>{&ground, &alpha, &swing, &pimlets, &teacher,
                                                               &white, &button, &rights})
        item->visible = true;
    // The holiday's extra picture is shown only here; its background, children and ground were
    // already swapped in by show_holiday_art().
    switch (season().holiday) {
        case Season::HALLOWEEN: halloween.visible = true; break;
        case Season::CHRISTMAS: christmas.visible = true; break;
        case Season::EASTER: easter.visible = true; break;
        default: break;
    }
    // The white was made visible just above, so the title appears from behind a full flash that
    // clears in 0.75 seconds.
    Fader::fadeout(white, WHITE_FADE_SECONDS);
    camera.shake(SHAKE_STRENGTH, SHAKE_SECONDS);
    input_info().set_mouse_mode(Input_info::Mouse_mode::SHOWN);
}

void Title_screen::process(double delta) {
    (void)delta;
    // The title need not be on yet: "ok" released during the dawn leaves at once, while the button
    // has to wait until it is shown.
    if (App::current().input().is_action_just_released(input_actions::OK)) leave();
}

void Title_screen::_on_button_pressed() {
    leave();
}

void Title_screen::leave() {
    // Presses keep coming while the switch happens: only the first one leaves.
    if (leaving_) return;
    // Set before the switch starts, so that a second call during it returns early and does not
    // click again.
    leaving_ = true;
    music().click();
    // When the switch is refused the flag is cleared, so a later press can try again, and the
    // early return leaves the title track playing.
    if (!load().switch_scene(*this, Main_menu::SCENE)) {
        leaving_ = false;
        return;
    }
    music().cross_fade_title_track();
}

void register_title_screen(Scene_registry& scenes) {
    scenes.add(std::string(Title_screen::SCENE), {},
               [](const Loaded_files&) { return std::make_unique<Title_screen>(); });
}
