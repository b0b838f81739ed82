#include "ui/menu/photograph.h"

#include <memory>
#include <utility>

#include "app.h"
#include "engine/scene/node2d.h"
#include "engine/scene/timer.h"
#include "engine/ui/basic_controls.h"
#include "engine/ui/label.h"
#include "network/call_args.h"
#include "network/peer.h"
#include "pimlet/pimlet_body.h"
#include "pimlet/pimlet_skin.h"
#include "ui/menu.h"
#include "utils/utils.h"

namespace {

constexpr double BORDER = 12;
constexpr double NAME_TOP = 178;
constexpr Vector2 FEET{Photograph::SIZE.x / 2 - 10, 170};
constexpr double BODY_SCALE = 0.85;
constexpr int OK_FONT_SIZE = 40;
constexpr Color OK_COLOR{0.1, 0.55, 0.2, 1};

Style_box_flat photo_paper(Color picture) {
    Style_box_flat box;
    box.bg_color = picture;
    box.border_color = {0.98, 0.97, 0.93, 1};
    box.border_width = BORDER;
    box.corner_radius = 3;
    return box;
}

Label& add_label(Control& parent, std::string name, std::string text, int font_size) {
    auto& label = parent.emplace_child<Label>(std::move(name), std::move(text));
    label.add_theme_font_size_override("font_size", font_size);
    label.mouse_filter = Mouse_filter::IGNORE;
    return label;
}

}  // namespace

Photograph::Photograph(std::string name)
    : Control(std::move(name)),
      frame(emplace_child<Panel>("Frame")),
      stand(frame.emplace_child<Node2D>("Stand")),
      body(stand.emplace_child<Pimlet_body>("Body")),
      name_label(add_label(frame, "Name", {}, NAME_FONT_SIZE)),
      ok_mark(add_label(frame, "Ok", tr("OK"), OK_FONT_SIZE)) {
    mouse_filter = Mouse_filter::IGNORE;
    frame.mouse_filter = Mouse_filter::IGNORE;
    frame.position = -SIZE / 2;
    frame.size = SIZE;
    frame.add_theme_stylebox_override("panel", photo_paper({1, 1, 1, 1}));
    stand.position = FEET;
    stand.scale = {BODY_SCALE, BODY_SCALE};
    body.set_skin(std::make_shared<Pimlet_skin>());

    name_label.position = {BORDER, NAME_TOP};
    name_label.size = {SIZE.x - 2 * BORDER, SIZE.y - NAME_TOP - BORDER};
    name_label.horizontal_alignment = Horizontal_alignment::CENTER;
    name_label.vertical_center = true;
    name_label.add_theme_color_override("font_color", Menu::INK);

    // A stamp beside the pimlet's legs, low enough to show when the photograph above covers the top.
    ok_mark.position = {SIZE.x - 70, SIZE.y - 122};
    ok_mark.rotation = 0.3;
    ok_mark.add_theme_color_override("font_color", OK_COLOR);
    ok_mark.visible = false;
}

void Photograph::ready() {
    body.play_animation("Idle");
    body.eye_blink_timer().stop();
    body.eye_blink_timer().process_mode = Process_mode::DISABLED;
    body.update_position("D", "R", true);
    fit_name();
}

void Photograph::show_peer(const Peer& peer) {
    *body.skin = peer.skin;
    body.set_skin(body.skin);
    frame.stylebox_override("panel")->bg_color = peer.skin.get_pants_color();
    // A label draws its text as it stands: a name is never read as markup.
    name_label.text = peer_name(peer.pimlet_name);
    ok_mark.visible = peer.status == Peer::Status::READY;
    if (is_inside_tree()) fit_name();
}

void Photograph::fit_name() {
    // From the full size each time: a shorter name after a longer one takes its room back.
    name_label.remove_theme_font_size_override("font_size");
    name_label.add_theme_font_size_override("font_size", NAME_FONT_SIZE);
    Utils::limit_label_width(name_label, NAME_WIDTH);
    // The scaled size is rounded to the nearest and glyphs do not scale evenly: the last steps are
    // measured.
    for (int size = name_label.font_size(); size > 1 && name_label.text_width() > NAME_WIDTH; --size)
        name_label.add_theme_font_size_override("font_size", size - 1);
}
