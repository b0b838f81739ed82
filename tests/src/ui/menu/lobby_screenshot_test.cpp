// The game creation screen online on the real window (under Xvfb in CI), with two guests in the lobby,
// one of them ready: a PNG in the build folder, checked for the photographs and the texts drawn.
#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/render/recording_renderer.h"
#include "engine/render/screenshot_support.h"
#include "engine/render/sdl_renderer.h"
#include "engine/render/tree_drawer.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "game_screenshot.h"
#include "network/net_harness.h"
#include "network/network.h"
#include "ui/menu/game_creation_menu.h"
#include "ui/menu/lobby.h"
#include "ui/menu/photograph.h"
#include "ui/ui_fixture.h"

namespace {

std::filesystem::path output_dir() {
#ifdef QUIMPA_TEST_OUTPUT_DIR
    return QUIMPA_TEST_OUTPUT_DIR;
#else
    return std::filesystem::current_path();
#endif
}

std::shared_ptr<Peer> guest(int id, std::string name, double pants, Peer::Status status) {
    auto peer = std::make_shared<Peer>(id, std::move(name));
    peer->skin.hair_skin = id;
    peer->skin.tshirt_skin = id + 1;
    peer->skin.tshirt_color = 0.2 * id;
    peer->skin.pants_color = pants;
    peer->status = status;
    return peer;
}

using Lobby_screenshot = Ui_test;

TEST_F(Lobby_screenshot, GameCreationScreenOnlineShowsTwoGuestsOneReady) {
    Driver_allocations_ignored ignored;
    Sdl_renderer* window = start_with_window();
    if (!window) GTEST_SKIP() << "no window to draw into";
    // This machine hosts over the in-memory link (closed before the link goes, at the end); the guests'
    // records stand in the table as their handshakes would leave them.
    Memory_link link(1);
    config().platform->set_transport_factory(std::make_unique<Memory_transport_factory>(link, 2));
    Network& net = network();
    ASSERT_EQ(net.init_server(Dictionary{{"port", 27000}}), Error::OK);
    net.put_peer(guest(2, "Zoé", 0.15, Peer::Status::READY));
    net.put_peer(guest(3, "[color=red]Max[/color]", 0.55, Peer::Status::NOT_READY));

    auto& menu = app().tree().root().emplace_child<Game_creation_menu>();
    step();
    menu.init(Game_creation_menu::Players::NETWORK);
    ASSERT_NE(menu.select_mode("default"), nullptr);
    net.peers_changed.emit();
    show_for(0.5);

    const std::filesystem::path file =
        output_dir() / (std::string("screenshot_lobby_") + SDL_GetCurrentVideoDriver() + ".png");
    ASSERT_TRUE(window->save_screenshot(file).ok());
    Surface_ptr image(IMG_Load(file.c_str()));
    ASSERT_NE(image, nullptr) << IMG_GetError();

    const Lobby& lobby = *menu.lobby_place.get_node_as<Lobby>("Lobby");
    for (int id : {2, 3}) {
        SCOPED_TRACE(id);
        const Photograph* photograph = lobby.photograph_of(id);
        ASSERT_NE(photograph, nullptr);
        // The picture is mostly the pants colour, with the pimlet standing on it.
        const Rect2 picture{photograph->get_global_transform().xform(-Photograph::SIZE / 4),
                            Photograph::SIZE / 2};
        const SDL_Color pants = to_sdl(net.find_peer(id)->skin.get_pants_color());
        EXPECT_GT(count_near(*image, window->letterbox(), picture, pants, 24), 200);
        EXPECT_GT(colour_count(*image, Rect2{window->letterbox().to_window(picture.position),
                                             picture.size * window->letterbox().scale}),
                  8u);
        EXPECT_EQ(photograph->ok_mark.visible, id == 2);
    }

    Recording_renderer recorder(files_under(app().resource_dir()));
    Tree_drawer drawer;
    recorder.begin_frame({0, 0, 0, 1});
    drawer.draw(app().tree().root(), recorder);
    recorder.end_frame();
    for (const char* text : {"2 other players", "Zoé", "[color=red]Max[/color]", "Online"})
        EXPECT_FALSE(recorder.with_text(text).empty()) << "no \"" << text << "\"";
    // The OK button and the one ready guest's mark.
    EXPECT_EQ(recorder.with_text("OK").size(), 2u);
    EXPECT_EQ(menu.back_button.text, "Back");

    // A full lobby reaches down the page.
    for (int id : {4, 5, 6})
        net.put_peer(guest(id, "Guest " + std::to_string(id), 0.1 * id, Peer::Status::READY));
    net.peers_changed.emit();
    show_for(0.3);
    const std::filesystem::path crowded =
        output_dir() / (std::string("screenshot_lobby_crowded_") + SDL_GetCurrentVideoDriver() + ".png");
    ASSERT_TRUE(window->save_screenshot(crowded).ok());
    EXPECT_EQ(lobby.count_line.text, "5 other players");
    EXPECT_EQ(menu.back_button.text, "Back     ");
    net.close_connection();
}

}  // namespace
