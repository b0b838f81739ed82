#include <csignal>

#include "app.h"

namespace {

volatile std::sig_atomic_t stop_signal = 0;

void on_stop_signal(int) {
    stop_signal = 1;
}

}  // namespace

int main(int argc, char** argv) {
    struct sigaction action = {};
    action.sa_handler = on_stop_signal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);

    App_setup setup;
    setup.headless = false;
    setup.args = Command_line::from_argv(argc, argv).args();
    App app(std::move(setup));
    app.start();
    return app.run([] { return stop_signal != 0; });
}
