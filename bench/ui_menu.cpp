// Building, laying out and drawing one menu-sized screen (about 60 controls: a tab container of
// remapping rows, labels, buttons, sliders, check boxes, a drop-down list and rich text) into the
// draw list. The Gui and its fonts live across frames, as they do in the game.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/render/recording_renderer.h"
#include "engine/render/tree_drawer.h"
#include "engine/scene/scene_tree.h"
#include "engine/ui/basic_controls.h"
#include "engine/ui/button.h"
#include "engine/ui/containers.h"
#include "engine/ui/gui.h"
#include "engine/ui/label.h"
#include "engine/ui/list_controls.h"
#include "engine/ui/range_controls.h"
#include "engine/ui/rich_text.h"

namespace {

// Each tab holds ROWS rows of three controls, so the two tabs contribute 48 of the menu's
// controls.
constexpr int ROWS = 8;

// Adds the whole screen as a child of `gui` and returns how many Controls it holds, the panel
// included. The nodes made here come to 64: 14 outside the grids, plus two grids of 1 + 24.
// Changing the menu changes what both benchmarks below measure.
size_t build_menu(Gui& gui) {
    auto& screen = gui.emplace_child<Panel>("Options_menu");
    screen.layout_preset = Layout_preset::FULL_RECT;
    auto& margins = screen.emplace_child<MarginContainer>("Margins", 40);
    margins.layout_preset = Layout_preset::FULL_RECT;
    auto& column = margins.emplace_child<VBoxContainer>("Column");
    column.emplace_child<Label>("Title", "OPTIONS").horizontal_alignment = Horizontal_alignment::CENTER;
    auto& language = column.emplace_child<OptionButton>("Language_options");
    for (const char* name : {"ENGLISH", "FRANÇAIS", "DEUTSCH"})
        language.add_item(name);
    for (const char* name : {"Music_volume", "Sound_volume"}) {
        auto& row = column.emplace_child<HBoxContainer>(name);
        row.emplace_child<Label>("Label", name);
        row.emplace_child<HSlider>("Slider").size_flags_horizontal = SIZE_EXPAND_FILL;
    }
    column.emplace_child<CheckBox>("Fullscreen_option", "FULLSCREEN");
    auto& tabs = column.emplace_child<TabContainer>("Tabs");
    // The tabs take the height that the other entries of the column leave over.
    tabs.size_flags_vertical = SIZE_EXPAND_FILL;
    for (const char* tab : {"KEYBOARD", "GAMEPAD"}) {
        // Three columns, so that a label, a binding button and a reset button fill exactly one
        // row.
        auto& grid = tabs.emplace_child<GridContainer>(tab, 3);
        for (int row = 0; row < ROWS; ++row) {
            grid.emplace_child<Label>("label", "Action " + std::to_string(row));
            grid.emplace_child<Button>("button", "Space / Enter").size_flags_horizontal = SIZE_EXPAND_FILL;
            grid.emplace_child<Button>("reset", "RESET");
        }
    }
    auto& credits = column.emplace_child<RichTextLabel>("Credits");
    credits.fit_content = true;
    credits.set_text(
        "[center][b]Quimpa[/b] by [url=https://example.org]the team[/url], "
        "[color=gold]thanks![/color][/center]");
    size_t count = 0;
    // A std::function rather than a plain lambda, because the body has to call itself by name; the
    // capture by reference lets it see `walk` once that is assigned.
    std::function<void(const Node&)> walk = [&](const Node& node) {
        // The pointer form of the cast gives null for a node that is not a Control, so the
        // comparison adds 1 or 0.
        count += dynamic_cast<const Control*>(&node) != nullptr;
        for (const auto& child : node.children())
            walk(*child);
    };
    walk(screen);
    return count;
}

void BM_menu_built_laid_out_and_drawn(benchmark::State& state) {
    SceneTree tree;
    // Created outside the loop, so that its own set-up is not part of the measured time.
    Gui& gui = tree.root().emplace_child<Gui>();
    Recording_renderer renderer;
    Tree_drawer drawer;
    size_t controls = 0;
    for (auto _ : state) {
        controls = build_menu(gui);
        gui.update_layout();
        renderer.begin_frame({0, 0, 0, 1});
        drawer.draw(tree.root(), renderer);
        renderer.end_frame();
        benchmark::DoNotOptimize(renderer.commands().size());
        state.PauseTiming();
        // The menu is the Gui's first child. Without its removal, menus would pile up and each
        // iteration would lay out and draw more than the last.
        std::unique_ptr<Node> gone = gui.remove_child(*gui.child(0));
        // Destroyed while the clock is paused, so the time covers building but not tearing down.
        gone.reset();
        state.ResumeTiming();
    }
    state.counters["controls"] = static_cast<double>(controls);
}
BENCHMARK(BM_menu_built_laid_out_and_drawn)->Unit(benchmark::kMillisecond);

// A frame of a screen already built: what the menu costs while it is shown.
void BM_menu_frame(benchmark::State& state) {
    SceneTree tree;
    Gui& gui = tree.root().emplace_child<Gui>();
    Recording_renderer renderer;
    Tree_drawer drawer;
    // Built once, before the clock starts. The first iteration still includes the first layout of
    // this menu; later ones lay out a tree that has not changed.
    state.counters["controls"] = static_cast<double>(build_menu(gui));
    for (auto _ : state) {
        gui.update_layout();
        renderer.begin_frame({0, 0, 0, 1});
        drawer.draw(tree.root(), renderer);
        renderer.end_frame();
        benchmark::DoNotOptimize(renderer.commands().size());
    }
}
BENCHMARK(BM_menu_frame)->Unit(benchmark::kMillisecond);

}  // namespace
