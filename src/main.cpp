#include <csignal>

#include <iostream>

#include "app.h"
#include "games/default/headless_recess.h"

namespace {

volatile std::sig_atomic_t stop_signal = 0;
volatile std::sig_atomic_t started = 0;

void on_stop_signal(int signal_number) {
    if (started != 0) {
        stop_signal = 1;
        return;
    }
    // Start-up can spend a while reading large files and does not look at the flag: end at once, as
    // the signal asks. Nothing is lost, since every file is replaced atomically.
    std::signal(signal_number, SIG_DFL);
    std::raise(signal_number);
}

}  // namespace

int main(int argc, char** argv) {
    // Installed before anything starts, so that SDL keeps its own handlers out of the way.
    struct sigaction action = {};
    action.sa_handler = on_stop_signal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);

    App_setup setup;
    setup.headless = false;
    setup.args = Command_line::from_argv(argc, argv).args();
    if (!setup.release) {
        std::string error;
        if (const std::optional<Headless_recess> run =
                Headless_recess::from(Command_line(setup.args), error)) {
            if (!error.empty()) {
                std::cerr << error << "\n";
                return 2;
            }
            started = 1;
            std::cout << run->run(std::move(setup)) << std::endl;
            return 0;
        }
    }
    App app(std::move(setup));
    app.start();
    started = 1;
    return app.run([] { return stop_signal != 0; });
}
