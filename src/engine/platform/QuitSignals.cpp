/*
 * Keeps the number of the last SIGINT or SIGTERM in one variable, which the handler writes and
 * ordinary code polls; no other work happens inside the handler.
 */
#include "engine/platform/QuitSignals.h"

#include <SDL.h>

#include <csignal>

namespace engine {

namespace {
// A volatile sig_atomic_t is what the standard lets a handler write while the interrupted code may
// read it.
volatile std::sig_atomic_t received = 0;

extern "C" void OnQuitSignal(int signal) { received = signal; }
}  // namespace

void QuitSignals::Install() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;  // a save or read under way is not cut short
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

int QuitSignals::Received() { return received; }

const char* QuitSignals::Name(int signal) {
    switch (signal) {
        case SIGINT: return "SIGINT";
        case SIGTERM: return "SIGTERM";
        default: return "a signal";
    }
}

}  // namespace engine
