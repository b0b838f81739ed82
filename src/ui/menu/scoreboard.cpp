#include "ui/menu/scoreboard.h"

#include <cmath>

#include "app.h"
#include "engine/resources/scene_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/containers.h"
#include "engine/ui/label.h"
#include "network/network.h"
#include "network/peer.h"
#include "network/server.h"
#include "pimlet/pimlet.h"
#include "pimlet/pimlet_status.h"
#include "pimlet/titles.h"
#include "ui/menu/main_menu.h"
#include "ui/music.h"
#include "utils/config.h"
#include "utils/debug.h"
#include "utils/input_info.h"
#include "utils/load.h"
#include "wobbloid/wobbloid.h"

Scoreboard::Scoreboard()
    : Menu("Scoreboard"),
      ranking_text(add_text(add_column(right_page, "Column", 30), "Ranking", {})),
      back(add_button(*right_page.get_node_as<VBoxContainer>("Column"), "Back", tr("BACK"))) {
    auto& column = *right_page.get_node_as<VBoxContainer>("Column");
    Label& heading = add_heading(column, "Title", tr("SCOREBOARD"));
    column.move_child(heading, 0);
    ranking_text.custom_minimum_size.x = 600;
    back.pressed.connect(*this, [this] { _on_back_pressed(); });
}

Scoreboard::~Scoreboard() = default;

void Scoreboard::init(std::vector<std::unique_ptr<Node>> ranked_pimlets,
                      std::vector<Titles::Type> ranked_titles, int nb_object_types) {
    kept_ = std::move(ranked_pimlets);
    titles_ = std::move(ranked_titles);
    nb_object_types_ = nb_object_types;
    ranking_.clear();
    std::string text;
    for (size_t i = 0; i < kept_.size(); ++i) {
        auto* pimlet = dynamic_cast<Pimlet*>(kept_[i].get());
        if (!pimlet) continue;
        ranking_.push_back(pimlet);
        text += std::to_string(ranking_.size()) + ". " + pimlet->pimlet_name + "  " +
                std::to_string(static_cast<long long>(std::lround(pimlet->status->fun)));
        if (i < titles_.size() && titles_[i] != Titles::NONE)
            text += "  " + tr(std::string(Titles::name(titles_[i])));
        text += "\n";
    }
    ranking_text.text = text;
    record_game();
    network().set_status(Network::Status::CONNECTED);
    server().update_peer_status(Peer::Status::NOT_READY);
}

void Scoreboard::record_game() {
    // A scene started on its own, as in development, counts for nothing.
    if (!debug().local_test) {
        const int own = network().its_pimlet_id();
        for (const Pimlet* pimlet : ranking_) {
            if (pimlet->id == own && pimlet->status) titles().save.add_game(*pimlet->status);
        }
    }
    // The cards picked and the mode played are kept only once the save file is written.
    wobbloid().save_to_file();
    titles().save_to_file();
    (void)config().write_savegame();
}

void Scoreboard::ready() {
    menu_set_up();
    init_drawing_l("scoreboard");
    input_info().set_mouse_mode(Input_info::Mouse_mode::SHOWN);
    back.grab_focus();
    load().load_background(Main_menu::SCENE);
}

void Scoreboard::_on_back_pressed() {
    music().click();
    network().close_connection();
    (void)load().switch_scene(*this, Main_menu::SCENE);
}

void register_scoreboard_scene(Scene_registry& scenes) {
    scenes.add(Scoreboard::SCENE, {}, [](const Loaded_files&) { return std::make_unique<Scoreboard>(); });
}
