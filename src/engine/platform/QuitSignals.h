#pragma once
// Ctrl+C and SIGTERM as a request to quit. SDL only turns them into quit events for a loop that
// reads its events, which a run without video does not; so the game takes them itself, and the
// frame loop ends at the next frame whatever the mode, through the same clean shutdown as a quit.
namespace engine {

class QuitSignals {
public:
    // Installs the handlers for SIGINT and SIGTERM (before SDL starts, which must not take them).
    static void Install();
    // The signal received since Install, or 0.
    static int Received();
    // "SIGINT", "SIGTERM" or "a signal".
    static const char* Name(int signal);
};

}  // namespace engine
