/*
 * These tests cover preloading scenes in the background and switching between them. Most of them
 * replace the app's loader with a Manual_loader, so a load ends when the test completes or fails
 * it, or when a switch waits for it. A load goes from load_background() to a ticket, and
 * switch_scene() then takes the preload, or loads the scene directly if there is none. After a
 * successful switch the other preloads are cancelled, and a timer keeps trying to drop those still
 * running. The last test repeats the basic case on the real loader.
 */
#include "utils/load.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/i18n/translation.h"
#include "engine/resources/manual_loader.h"
#include "engine/resources/resource_tree.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/timer.h"
#include "test_app.h"
#include "utils/debug.h"
#include "utils/options.h"

namespace {

using Status_of = Load::Load_status;

const std::string MENU_A = "ui/menu/a_menu";
const std::string MENU_B = "ui/menu/b_menu";
const std::string BROKEN = "ui/menu/broken_menu";

// Scenes named after their path's last part, reading a file the game's resources hold.
void register_test_scenes(App& app) {
    // Each builder names its root after the scene, or "without its file" if the file was not
    // handed over. Checking a node's name therefore also checks that its files arrived.
    for (const std::string& name : {MENU_A, MENU_B}) {
        ASSERT_TRUE(app.scenes().add(name, {"translations/en.txt"}, [name](const Loaded_files& files) {
            auto root = std::make_unique<Node>(name.substr(name.rfind('/') + 1));
            if (files.get<std::string>("translations/en.txt") == nullptr) root->set_name("without its file");
            return root;
        }));
    }
    // The listed picture does not exist, so loading fails and this builder must never run.
    ASSERT_TRUE(app.scenes().add(BROKEN, {"ui/menu/missing.png"},
                                 [](const Loaded_files&) { return std::make_unique<Node>("broken_menu"); }));
}

class LoadTest : public testing::Test {
  protected:
    // Release is the default, because there a switch without a preload only warns.
    // LoadDevelopmentTest passes false to get the halt.
    explicit LoadTest(bool release = true) : test(setup_for(release)) {}

    static App_setup setup_for(bool release) {
        App_setup setup;
        setup.release = release;
        return setup;
    }

    // The scenes are registered while the app starts, and the loader is replaced before any
    // preload is asked for. The log position is taken last, so lines() leaves out everything
    // printed here.
    void SetUp() override {
        App& app = test.start(register_test_scenes);
        auto manual = std::make_unique<Manual_loader>(app.resources(), app.decoders());
        // The raw pointer is taken before the move. The app owns the loader from then on, and this
        // one only observes it.
        loader = manual.get();
        app.set_loader(std::move(manual));
        current = &app.tree().root().emplace_child<Node>("current");
        printed_before = test.output().size();
    }

    // What was logged since the set-up.
    std::vector<std::string> lines() const { return test.output_lines(printed_before); }
    // Development builds put a prefix in front of each line.
    int count_of(const std::string& line) const {
        const std::vector<std::string> logged = lines();
        return static_cast<int>(std::count_if(logged.begin(), logged.end(),
                                              [&](const std::string& l) { return l.ends_with(line); }));
    }
    Load::Load_status status(const std::string& name) const { return load().status_of(name); }
    // Returns 0 when no background load has that name. A preload leaves the list once it is taken
    // or dropped, so its ticket has to be fetched before that.
    Load_ticket ticket(const std::string& name) const {
        for (const Load::Background_load& background : load().background_loads()) {
            if (background.name == name) return background.ticket;
        }
        return 0;
    }
    // Runs whole game steps and cuts off any fraction. The tests use 1.1 seconds where one round
    // of the cancel timer must have passed.
    void step_seconds(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * App::PHYSICS_TICKS_PER_SECOND); ++i)
            test.app().step();
    }
    // After a successful switch the old node is queued for deletion, so a test that switches again
    // must first point current at the new scene.
    Node* switch_to(const std::string& name) { return load().switch_scene(*current, name); }

    Test_app test;
    Manual_loader* loader = nullptr;
    Node* current = nullptr;
    size_t printed_before = 0;
};

class LoadDevelopmentTest : public LoadTest {
  protected:
    LoadDevelopmentTest() : LoadTest(false) {}
};

TEST_F(LoadTest, SwitchTakesThePreloadAndDropsTheOtherOnceItFinishes) {
    load().load_background(MENU_A);
    load().load_background(MENU_B);
    // Only the first load is finished. The second is still running at the switch, which is what
    // makes it cancelled and not dropped.
    loader->complete(ticket(MENU_A));

    Node* next = switch_to(MENU_A);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->name(), "a_menu");
    EXPECT_EQ(next->parent(), &test.app().tree().root());
    EXPECT_TRUE(current->is_queued_for_deletion());
    EXPECT_EQ(loader->waits(), 0);
    EXPECT_EQ(status(MENU_A), Status_of::NOT_LOADED);
    EXPECT_EQ(status(MENU_B), Status_of::CANCELED) << "still loading";
    EXPECT_FALSE(load().timer.is_stopped());
    EXPECT_EQ(lines(), (std::vector<std::string>{"Preload " + MENU_A, "Preload " + MENU_B,
                                                 "Loading preloaded scene " + MENU_A}));

    // Completing a cancelled load does not drop it by itself. The next pass of the timer does, and
    // the timer stops once nothing is left to cancel.
    loader->complete(ticket(MENU_B));
    step_seconds(1.1);
    EXPECT_EQ(count_of("Unload " + MENU_B), 1);
    EXPECT_EQ(status(MENU_B), Status_of::NOT_LOADED);
    // Only the cancelled load is dropped; the preload taken by the switch does not count as one.
    EXPECT_EQ(loader->drops(), 1);
    EXPECT_TRUE(loader->tickets().empty());
    EXPECT_TRUE(load().timer.is_stopped());
}

TEST_F(LoadTest, SwitchWaitsForAPreloadStillRunning) {
    load().load_background(MENU_A);
    Node* next = switch_to(MENU_A);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->name(), "a_menu") << "the builder got its files";
    // Nobody completed the load, so the switch itself had to wait for it, once.
    EXPECT_EQ(loader->waits(), 1);
    EXPECT_TRUE(load().timer.is_stopped()) << "nothing left to cancel";
}

TEST_F(LoadTest, PreloadTwiceStartsOneLoad) {
    load().load_background(MENU_A);
    load().load_background(MENU_A);
    EXPECT_EQ(loader->requests(), 1);
    // The second call is logged like the first, although it starts no new load.
    EXPECT_EQ(count_of("Preload " + MENU_A), 2);
    EXPECT_EQ(status(MENU_A), Status_of::IN_PROGRESS);
}

TEST_F(LoadTest, CancelledPreloadAskedForAgainReusesItsRunningLoad) {
    load().load_background(MENU_A);
    // This scene was never preloaded. Switching to it still cancels the preload of the other one.
    Node* b = switch_to(MENU_B);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(status(MENU_A), Status_of::CANCELED);
    current = b;

    load().load_background(MENU_A);
    // Asking again turns the cancelled entry back into a running one. The request count stays at 1
    // because the old load never stopped.
    EXPECT_EQ(status(MENU_A), Status_of::IN_PROGRESS);
    EXPECT_EQ(loader->requests(), 1);
    // Long enough for the cancel timer to come round, which must now leave this load alone.
    step_seconds(2);
    EXPECT_EQ(count_of("Unload " + MENU_A), 0) << "in progress again: not the cancel pass's to drop";

    ASSERT_NE(switch_to(MENU_A), nullptr);
    EXPECT_EQ(count_of("Loading preloaded scene " + MENU_A), 1);
    EXPECT_EQ(loader->requests(), 1);
    EXPECT_EQ(loader->waits(), 1);
}

TEST_F(LoadTest, NotPreloadedInAReleaseBuildWarnsAndLoadsAtOnce) {
    Node* next = switch_to(MENU_B);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->name(), "b_menu");
    EXPECT_EQ(lines(), std::vector<std::string>{"WARNING: loading not preloaded scene " + MENU_B});
    EXPECT_TRUE(test.halts().empty());
    // The direct load bypasses the background loader, so no request reaches it.
    EXPECT_EQ(loader->requests(), 0);
}

TEST_F(LoadDevelopmentTest, NotPreloadedInADevelopmentBuildHalts) {
    EXPECT_TRUE(debug().CRASH_IF_NOT_PRELOADED);
    (void)switch_to(MENU_B);
    EXPECT_EQ(count_of("WARNING: loading not preloaded scene " + MENU_B), 1);
    // The halt is recorded by the test app and does not end the process, so the checks can go on
    // after it.
    ASSERT_EQ(test.halts().size(), 1u);
    EXPECT_NE(test.halts()[0].find(MENU_B), std::string::npos);
}

TEST_F(LoadDevelopmentTest, PreloadedSwitchDoesNotHalt) {
    load().load_background(MENU_A);
    EXPECT_NE(switch_to(MENU_A), nullptr);
    EXPECT_TRUE(test.halts().empty());
}

TEST_F(LoadTest, FailedCancelledLoadIsDroppedAndTheRetriesStop) {
    load().load_background(MENU_A);
    load().load_background(MENU_B);
    ASSERT_NE(switch_to(MENU_A), nullptr);
    EXPECT_FALSE(load().timer.is_stopped());

    // A failed load counts as finished for the cancel pass: it is dropped in the same way, with
    // the same log line.
    loader->fail(ticket(MENU_B), "unreadable");
    step_seconds(1.1);
    EXPECT_EQ(count_of("Unload " + MENU_B), 1);
    EXPECT_EQ(status(MENU_B), Status_of::NOT_LOADED);
    EXPECT_TRUE(load().timer.is_stopped());
    EXPECT_TRUE(loader->tickets().empty());

    // The profiler's text is compared before and after five idle seconds. A further cancel pass
    // would be timed and so change it.
    const std::vector<std::string> profile = debug().profiler().lines();
    step_seconds(5);
    EXPECT_EQ(debug().profiler().lines(), profile) << "no cancel pass runs any more";
}

TEST_F(LoadTest, FailedPreloadIsLoggedAndLoadedAtOnce) {
    load().load_background(MENU_A);
    // The reason given here must appear in the warning. The failure concerns the preload only, so
    // the direct load that follows still succeeds.
    loader->fail(ticket(MENU_A), "disk hiccup");
    Node* next = switch_to(MENU_A);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->name(), "a_menu");
    EXPECT_TRUE(current->is_queued_for_deletion());
    EXPECT_EQ(
        count_of("WARNING: the preload of scene " + MENU_A + " failed (disk hiccup); loading it at once"), 1);
    EXPECT_EQ(status(MENU_A), Status_of::NOT_LOADED);
}

TEST_F(LoadTest, SceneThatCannotBeLoadedKeepsTheCurrentOneAndItsPreloads) {
    const struct {
        std::string name;
        bool preload;
        const char* why;
    } cases[] = {
        {BROKEN, true, "ui/menu/missing.png"},
        {BROKEN, false, "ui/menu/missing.png"},
        {"ui/menu/nowhere", true, "no scene is registered under ui/menu/nowhere"},
    };
    // This preload stays pending through all the cases, to show that a failed switch cancels
    // nothing.
    load().load_background(MENU_B);
    for (const auto& c : cases) {
        if (c.preload) {
            load().load_background(c.name);
            // Finishing the background load does not make the scene usable; the error shows up at
            // the switch.
            loader->complete(ticket(c.name));
        }
        // A failed switch leaves current untouched, so every round can start from the same node.
        EXPECT_EQ(switch_to(c.name), nullptr) << c.name;
        EXPECT_FALSE(current->is_queued_for_deletion());
        EXPECT_EQ(status(c.name), Status_of::NOT_LOADED);
        EXPECT_EQ(status(MENU_B), Status_of::IN_PROGRESS) << "the current screen may still lead there";
        const std::string error = lines().back();
        EXPECT_TRUE(error.starts_with("ERROR: could not load scene " + c.name + ": ")) << error;
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
    }
    EXPECT_EQ(test.app().tree().root().get_node("broken_menu"), nullptr);
    // Deletion is only queued at first, so a few steps have to pass before the node's presence
    // proves that it was kept.
    step_seconds(0.1);
    EXPECT_NE(test.app().tree().root().get_node("current"), nullptr);
}

TEST_F(LoadTest, SwitchIsTimedInItsThreeSections) {
    load().load_background(MENU_A);
    ASSERT_NE(switch_to(MENU_A), nullptr);
    const std::vector<std::string> switch_sections = {"Loading scene", "Canceling preloading",
                                                      "Instantiate scene"};
    std::vector<std::string> timed;  // each once, in the order first started
    for (const std::string& line : debug().profiler().lines()) {
        for (const std::string& section : switch_sections) {
            // The profiler also prints lines with a count, marked by " times, ". Leaving those out
            // keeps each section to one entry, so the order can be compared directly.
            if (line.starts_with("# [b]" + section + ":[/b] ") && line.find(" times, ") == std::string::npos)
                timed.push_back(section);
        }
    }
    EXPECT_EQ(timed, switch_sections);
}

TEST(LoadMainSceneTest, TheMainSceneOpensWhenItExists) {
    const std::string first_screen = "ui/menu/first_screen";
    for (const bool registered : {true, false}) {
        App_setup setup;
        setup.main_scene = first_screen;
        Test_app test(setup);
        // The callback has an app parameter of its own, because it runs inside start(), before the
        // outer reference is bound.
        App& app = test.start([&](App& app) {
            // The main scene's name stays set without a scene behind it, and the app must still
            // start.
            if (!registered) return;
            ASSERT_TRUE(app.scenes().add(first_screen, {"translations/en.txt"}, [](const Loaded_files&) {
                return std::make_unique<Node>("Title_screen");
            }));
        });
        const Node& root = app.tree().root();
        EXPECT_EQ(root.get_node("Title_screen") != nullptr, registered);
        // The root holds one node for each started service, plus the main scene if it exists, so
        // nothing else may have been added.
        EXPECT_EQ(root.child_count(), app.started_services().size() + (registered ? 1 : 0));
        EXPECT_EQ(test.output().find("Loading"), std::string::npos) << "not through a switch";
    }
}

TEST(LoadThreadedTest, PreloadsOnTheRealLoader) {
    Test_app test;
    App& app = test.start(register_test_scenes);
    Node& current = app.tree().root().emplace_child<Node>("current");
    load().load_background(MENU_A);
    load().load_background(MENU_B);
    // Both loads have to be finished before the switch. Otherwise the second could still be
    // running and would be reported as cancelled, depending on thread timing.
    app.loader().wait_idle();
    Node* next = load().switch_scene(current, MENU_A);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->name(), "a_menu");
    EXPECT_EQ(load().status_of(MENU_B), Load::Load_status::NOT_LOADED) << "finished, so dropped at once";
    EXPECT_NE(test.output().find("Unload " + MENU_B), std::string::npos);
}

}  // namespace
