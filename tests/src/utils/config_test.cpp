/*
 * Checks start-up settings, the two stored files and the option values, with a real app started
 * for nearly every case. Most tests prepare an App_setup or write a file into the data folder
 * first, because files and arguments are read during start, and only then inspect config(),
 * options() and the app's display, audio and translations. Some then write the files and load them
 * again with a separate ConfigFile, so that what is on disk is tested and not just what is in
 * memory. Each Test_app brings its own app, so cases do not share settings.
 */
#include "utils/config.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "engine/audio/audio_server.h"
#include "engine/i18n/translation.h"
#include "engine/render/display.h"
#include "engine/scene/scene_tree.h"
#include "pimlet/pimlet_config.h"
#include "platform/platform.h"
#include "test_app.h"
#include "utils/debug.h"
#include "utils/options.h"

namespace {

// Palette channels such as 1/3 come out of hue arithmetic, so they are compared with a small
// tolerance instead of exactly.
bool near(const Color& a, const Color& b) {
    constexpr double eps = 1e-9;
    return std::abs(a.r - b.r) < eps && std::abs(a.g - b.g) < eps && std::abs(a.b - b.b) < eps &&
           std::abs(a.a - b.a) < eps;
}

TEST(ConfigTest, FirstStartUsesDefaultsAndWritesNothing) {
    Test_app test;
    App& app = test.start();
    // Several frames run before the folder is checked, so a save triggered a little after start-up
    // would be caught as well.
    for (int i = 0; i < 10; ++i)
        app.step();

    EXPECT_EQ(options().locale, "en");
    EXPECT_DOUBLE_EQ(options().music_volume, 0.6);
    EXPECT_DOUBLE_EQ(options().fx_volume, 0.75);
    EXPECT_TRUE(options().fullscreen);
    EXPECT_TRUE(app.display().is_fullscreen());
    EXPECT_FALSE(options().large_hud);
    EXPECT_FALSE(config().mobile);
    EXPECT_EQ(app.display().title(), "Quimpa");
    EXPECT_EQ(config().platform->id(), "default");
    EXPECT_FALSE(std::filesystem::exists(test.data_dir())) << "nothing is saved yet";

    // The first explicit write also has to create the data folder, which was just shown not to
    // exist.
    ASSERT_TRUE(config().write_config_file());
    ConfigFile written;
    ASSERT_EQ(written.load(test.data_dir() / "config.cfg", 0).outcome, ConfigFile::Load_outcome::LOADED);
    EXPECT_EQ(written.get_value("General", "version"), Variant(400));
}

TEST(ConfigTest, VersionSettingTable) {
    struct Case {
        const char* setting;
        const char* version;
        int number;
    };
    // The number is the first part times 100 plus the second: 1.4 gives 104 and 2.10.1 gives 210,
    // with the third part left out. A word after the version is dropped from both the text and the
    // number.
    const Case cases[] = {
        {"4.0", "4.0", 400}, {"1.4 beta", "1.4", 104}, {"4.3", "4.3", 403}, {"2.10.1", "2.10.1", 210}};
    for (const Case& c : cases) {
        App_setup setup;
        setup.version_setting = c.setting;
        Test_app test(setup);
        test.start();
        EXPECT_EQ(config().version(), c.version) << c.setting;
        EXPECT_EQ(config().version_number(), c.number) << c.setting;
    }
}

TEST(ConfigTest, BothFilesCarryTheVersionNumberAfterTheirNextWrite) {
    App_setup setup;
    setup.version_setting = "1.4 beta";
    Test_app test(setup);
    // Starts with an older version number in the save, so the test can tell a fresh stamp from a
    // value merely carried over.
    test.write_data_file("save.cfg", "[General]\nversion=100\n\n[Notes]\nvalue=7\n");
    test.start();
    ASSERT_TRUE(config().write_config_file());
    ASSERT_TRUE(config().write_savegame());
    for (const char* name : {"config.cfg", "save.cfg"}) {
        ConfigFile written;
        written.load(test.data_dir() / name, 0);
        EXPECT_EQ(written.get_value("General", "version"), Variant(104)) << name;
    }
    ConfigFile save;
    save.load(test.data_dir() / "save.cfg", 0);
    EXPECT_EQ(save.get_value("Notes", "value"), Variant(7)) << "other values survive the stamp";
}

TEST(ConfigTest, PaletteForHueZero) {
    Test_app test;
    test.start();
    config().init_hue(0);
    EXPECT_TRUE(near(config().menu_color, Color::from_hsv(0, 0.21, 0.89)));
    // The button colours are the pure hue with different opacity: 1/6 for light, 1/3 for hover and
    // 2/3 for pressed.
    EXPECT_TRUE(near(config().button_hover_color, Color{1, 0, 0, 1.0 / 3.0}));
    EXPECT_TRUE(near(config().button_pressed_color, Color{1, 0, 0, 2.0 / 3.0}));
    EXPECT_TRUE(near(config().button_light_color, Color{1, 0, 0, 1.0 / 6.0}));
    // The grabber stays opaque and varies in saturation instead: 1/3 leaves the other channels at
    // 2/3, and 2/3 leaves them at 1/3. The line edit colour is the same hue darkened to a third.
    EXPECT_TRUE(near(config().grabber_hover_color, Color{1, 2.0 / 3.0, 2.0 / 3.0, 1}));
    EXPECT_TRUE(near(config().grabber_pressed_color, Color{1, 1.0 / 3.0, 1.0 / 3.0, 1}));
    EXPECT_TRUE(near(config().lineedit_color, Color{1.0 / 3.0, 0, 0, 1}));
}

TEST(ConfigTest, PackPathIsJoinedAsAPath) {
    struct Case {
        std::vector<std::string> args;
        std::string expected_folder;  // empty: the game's own resources
    };
    // A folder works with or without its final slash. In the last case the option ends the
    // argument list with no value, so it is ignored and the resource folder is used.
    const std::vector<Case> cases = {
        {{"--pack-path", "/packs/"}, "/packs/"},
        {{"--pack-path", "/packs"}, "/packs/"},
        {{"--log", "--pack-path"}, ""},
    };
    for (const Case& c : cases) {
        App_setup setup;
        setup.args = c.args;
        setup.resource_dir = QUIMPA_RESOURCE_DIR;
        Test_app test(setup);
        test.start();
        const std::filesystem::path folder = c.expected_folder.empty()
                                                 ? std::filesystem::path(QUIMPA_RESOURCE_DIR) / ""
                                                 : std::filesystem::path(c.expected_folder);
        EXPECT_EQ(config().pack_file("quimpa-fall-resource-pack.pck"),
                  folder / "quimpa-fall-resource-pack.pck")
            << c.args.back();
    }
}

TEST(ConfigTest, PauseActsOnlyOnAChange) {
    Test_app test;
    App& app = test.start();
    int paused = 0, resumed = 0;
    Object listener;
    config().game_just_paused.connect(listener, [&] { ++paused; });
    config().game_just_resumed.connect(listener, [&] { ++resumed; });

    // The second call finds the game already paused and must not emit again, so listeners may rely
    // on one signal per real change. Resuming keeps the same rule.
    config().pause_game();
    config().pause_game();
    EXPECT_EQ(paused, 1);
    EXPECT_TRUE(config().game_paused);
    EXPECT_TRUE(app.tree().is_paused());

    config().resume_game();
    config().resume_game();
    EXPECT_EQ(resumed, 1);
    EXPECT_FALSE(app.tree().is_paused());
}

TEST(ConfigTest, GameModes) {
    EXPECT_EQ(Config::game_mode_index("default"), 0);
    EXPECT_EQ(Config::game_mode_index("freeze_tag"), 6);
    // An unknown name gives -1, so a caller has to check the result before using it as an index.
    EXPECT_EQ(Config::game_mode_index("hopscotch"), -1);
    // Paths are built from the mode name, which appears as the folder and again as the file
    // prefix, so a mode's files must keep this naming.
    EXPECT_EQ(Config::mode_scene_path("bulldog"), "games/bulldog/bulldog_game");
    EXPECT_EQ(Config::mode_options_path("bulldog"), "games/bulldog/bulldog_game_options");
    EXPECT_STREQ(Config::players_name(Config::Players::DUO), "DUO");
}

TEST(ConfigTest, CorruptFileIsSetAsideAndNeverOverwritten) {
    Test_app test;
    // Written before start, since the load during start-up is what finds the damage and moves the
    // file aside.
    const std::string garbage = "[General\nthis is not = a config file {{{";
    test.write_data_file("save.cfg", garbage);
    test.start();
    // Nothing from the unreadable file is taken over; the save begins empty, and the output names
    // the file.
    EXPECT_FALSE(config().savegame.has_section("General"));
    EXPECT_NE(test.output().find("save.cfg"), std::string::npos) << test.output();

    std::filesystem::path kept;
    for (const auto& entry : std::filesystem::directory_iterator(test.data_dir())) {
        // rfind with position 0 tests for a prefix. The rest of the name varies, so the folder has
        // to be searched for the copy.
        if (entry.path().filename().string().rfind("save.cfg.corrupt-", 0) == 0) kept = entry.path();
    }
    ASSERT_FALSE(kept.empty()) << "the unreadable file is kept beside the new one";
    // Saving now creates a new save.cfg. The copy is read only afterwards, to show that the write
    // left its content unchanged.
    ASSERT_TRUE(config().write_savegame());
    std::ifstream in(kept);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), garbage);
}

TEST(ConfigTest, FailedWriteIsReportedAndLoggedAndKeepsValues) {
    // Never started; it only lends a temporary folder in which to place the blocking file.
    Test_app probe;
    std::filesystem::create_directories(probe.dir());
    // An ordinary file stands where a parent folder is needed, so the data folder beneath it
    // cannot be created and the write has to fail.
    const std::filesystem::path blocker = probe.dir() / "not-a-folder";
    std::ofstream(blocker) << "x";
    App_setup setup;
    setup.data_dir = blocker / "data";
    Test_app test(setup);
    test.start();
    config().file.set_value("Players", "first_name", "Lou");
    const Status status = config().write_config_file();
    EXPECT_FALSE(status);
    EXPECT_NE(test.output().find("config.cfg"), std::string::npos);
    // The failed write leaves the value in memory, so a later attempt can still save it.
    EXPECT_EQ(config().file.get_value("Players", "first_name"), Variant("Lou"));
}

TEST(OptionsTest, ValuesFromTheFileAreCheckedOneByOne) {
    struct Case {
        const char* general;
        double music;
        double fx;
        bool fullscreen;
        bool large_hud;
    };
    // Each value is judged alone, so a bad one does not spoil its neighbours. Numbers out of range
    // are clamped, 2.5 to 1 and -1 to 0, while a wrong type or nan falls back to the default.
    // Types are strict: the number 1 is not accepted as true for large_hud, nor the text yes for
    // fullscreen.
    const Case cases[] = {
        {"music_volume=0.0\nfx_volume=1.0\nfullscreen=false\nlarge_hud=true\n", 0.0, 1.0, false, true},
        {"music_volume=2.5\nfx_volume=-1\n", 1.0, 0.0, true, false},
        {"music_volume=\"loud\"\nfx_volume=0.5\nfullscreen=\"yes\"\nlarge_hud=1\n", 0.6, 0.5, true, false},
        {"music_volume=nan\nfx_volume=1\n", 0.6, 1.0, true, false},
    };
    for (const Case& c : cases) {
        Test_app test;
        test.write_data_file("config.cfg", std::string("[General]\n") + c.general);
        App& app = test.start();
        app.step();
        EXPECT_DOUBLE_EQ(options().music_volume, c.music) << c.general;
        EXPECT_DOUBLE_EQ(options().fx_volume, c.fx) << c.general;
        EXPECT_EQ(options().fullscreen, c.fullscreen) << c.general;
        EXPECT_EQ(app.display().is_fullscreen(), c.fullscreen) << c.general;
        EXPECT_EQ(options().large_hud, c.large_hud) << c.general;
        // The option must also reach the audio bus, where the gain equals the checked volume and
        // not the raw number from the file.
        EXPECT_DOUBLE_EQ(app.audio().bus_gain(Options::MUSIC_BUS), c.music) << c.general;
        EXPECT_FALSE(std::isnan(app.audio().bus_volume_db(Options::MUSIC_BUS)));
        EXPECT_FALSE(std::isnan(app.audio().bus_volume_db(Options::FX_BUS)));
    }
}

TEST(OptionsTest, LocaleChoice) {
    struct Case {
        const char* general;
        const char* system;
        const char* locale;
        const char* catalogue;  // the language the catalogue speaks right after start-up
    };
    // A usable stored locale decides both columns. Otherwise the option is derived from the
    // system, fr_CA giving fr and the unsupported de_DE giving en, while the catalogue still holds
    // the system's own locale right after start. A stored value of the wrong type is ignored in
    // the same way.
    const Case cases[] = {
        {"", "fr_CA", "fr", "fr_CA"},
        {"", "de_DE", "en", "de_DE"},
        {"locale=\"fr\"\n", "en_US", "fr", "fr"},
        {"locale=5\n", "en_US", "en", "en_US"},
    };
    for (const Case& c : cases) {
        App_setup setup;
        setup.system_locale = c.system;
        setup.args = {"--date", "704"};  // summer: no season pack re-applies the locale at start-up
        Test_app test(setup);
        test.write_data_file("config.cfg", std::string("[General]\n") + c.general);
        App& app = test.start();
        EXPECT_EQ(options().locale, c.locale) << c.general << c.system;
        EXPECT_EQ(app.translations().locale(), c.catalogue) << c.general << c.system;
        // The names follow the language chosen, not the one the catalogue started with.
        ASSERT_EQ(app.pimlet_config().POSSIBLE_NAMES.size(), 100u);
        // In the de_DE case this fails if the names were made from the option or kept from an
        // earlier language, since tr uses the catalogue as it stands now.
        EXPECT_EQ(app.pimlet_config().POSSIBLE_NAMES[0], app.translations().tr("NAME00"));
    }
}

TEST(OptionsTest, SilentMusicIsSilenceNotNan) {
    Test_app test;
    test.write_data_file("config.cfg", "[General]\nmusic_volume=0.0\n");
    App& app = test.start();
    // Zero gain has no finite decibel value. Minus infinity is the correct limit and must turn
    // back into a gain of exactly 0.
    EXPECT_EQ(app.audio().bus_volume_db(Options::MUSIC_BUS), -INFINITY);
    EXPECT_EQ(app.audio().bus_gain(Options::MUSIC_BUS), 0.0);
}

}  // namespace
