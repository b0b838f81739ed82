/*
 * Keeps one started App alive for as long as the object lives, and undoes it in the destructor in
 * a fixed order: scope, App, folder.
 */
#pragma once

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "app.h"

// A headless App of a benchmark's own, quiet and seeded, over a data folder removed at the end.
struct Bench_app {
    // Declared before the App that gets its address, so it is destroyed after it.
    std::ostringstream out;
    std::unique_ptr<App> app;
    std::unique_ptr<App::Scope> scope;

    explicit Bench_app(const std::string& folder, bool record_drawing = false) {
        App_setup setup;
        setup.data_dir = std::filesystem::temp_directory_path() / folder;
        setup.out = &out;
        setup.system_locale = "en_US";
        setup.main_scene = "";
        setup.seed = 7;
        setup.record_drawing = record_drawing;
        app = std::make_unique<App>(setup);
        app->start();
        scope = std::make_unique<App::Scope>(*app);
    }
    ~Bench_app() {
        // Copied first, because the App that knows the path is gone by the removal.
        const auto dir = app->data_dir();
        scope.reset();
        app.reset();
        // With an error code a failed removal doesn't throw, which in a destructor would end the
        // program.
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    Bench_app(const Bench_app&) = delete;
    Bench_app& operator=(const Bench_app&) = delete;
};
