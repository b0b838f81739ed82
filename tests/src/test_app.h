#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app.h"
#include "engine/i18n/translation.h"

// A headless App over a fresh data folder of its own, with its output captured.
class Test_app {
  public:
    explicit Test_app(App_setup setup = {}) {
        static int counter = 0;
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        dir_ = std::filesystem::temp_directory_path() /
               ("quimpa-test-" + std::to_string(process_id()) + "-" + std::to_string(counter++) + "-" +
                (info ? std::string(info->name()) : std::string("x")));
        std::filesystem::remove_all(dir_);
        setup_ = std::move(setup);
        if (setup_.data_dir.empty()) setup_.data_dir = dir_ / "data";
        if (setup_.system_locale.empty()) setup_.system_locale = "en_US";
        // Most tests want a quiet App: the title screen plays music and preloads; those about it ask for it.
        if (!setup_.main_scene) setup_.main_scene = "";
        setup_.out = &out_;
        if (!setup_.halt) setup_.halt = [this](const std::string& message) { halts_.push_back(message); };
    }
    ~Test_app() {
        scope_.reset();
        app_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    // Files to find at start-up go here before start().
    void write_data_file(const std::string& name, const std::string& text) {
        std::filesystem::create_directories(setup_.data_dir);
        std::ofstream(setup_.data_dir / name) << text;
    }

    // `before` sees the App built but not started, for switches its services read at start-up.
    App& start(const std::function<void(App&)>& before = {}) {
        app_ = std::make_unique<App>(setup_);
        if (before) before(*app_);
        app_->start();
        scope_ = std::make_unique<App::Scope>(*app_);
        return *app_;
    }

    App& app() { return *app_; }
    const std::filesystem::path& data_dir() const { return setup_.data_dir; }
    const std::filesystem::path& dir() const { return dir_; }
    std::string output() const { return out_.str(); }
    // The output's lines from character `from` on.
    std::vector<std::string> output_lines(size_t from = 0) const {
        const std::string all = out_.str();
        std::vector<std::string> lines;
        for (size_t start = from; start < all.size();) {
            const size_t end = std::min(all.find('\n', start), all.size());
            lines.push_back(all.substr(start, end - start));
            start = end + 1;
        }
        return lines;
    }
    const std::vector<std::string>& halts() const { return halts_; }

  private:
    std::filesystem::path dir_;
    App_setup setup_;
    std::ostringstream out_;
    std::vector<std::string> halts_;
    std::unique_ptr<App> app_;
    std::unique_ptr<App::Scope> scope_;
};

// The copies of the save file ("save.cfg") that were set aside in that data folder.
inline std::vector<std::filesystem::path> save_file_copies(const std::filesystem::path& data_dir) {
    std::vector<std::filesystem::path> copies;
    if (!std::filesystem::exists(data_dir)) return copies;
    for (const auto& entry : std::filesystem::directory_iterator(data_dir)) {
        if (entry.path().filename().string().starts_with("save.cfg.corrupt-")) copies.push_back(entry.path());
    }
    return copies;
}

// One language's texts alone, without the English ones to fall back on: whether a text exists in it.
inline Translation_catalogue catalogue_of(const std::string& locale) {
    Translation_catalogue catalogue;
    EXPECT_TRUE(
        catalogue.load_file(std::filesystem::path(QUIMPA_RESOURCE_DIR) / "translations" / (locale + ".txt")));
    catalogue.set_locale(locale);
    return catalogue;
}
