#pragma once
// Brings up the platform layer (window, servers, storage folders), registers the scenes and runs frames.
#include <memory>
#include <string>

#include "app/CommandLine.h"
#include "app/GameCommands.h"
#include "framework/platform/WindowSettings.h"

namespace engine {
class AudioCapture;
class ScriptRunner;
}

struct TournamentRun;

namespace cornerparty {

class Platform {
public:
    Platform();
    ~Platform();
    bool Start(const Options& options);
    // The exit code when Start failed: 2 for a script that cannot run, 1 otherwise.
    int startFailureCode() const { return startFailureCode_; }
    // Runs a one-shot subcommand; returns its exit code, or -1 when there is none to run.
    int RunCommand(const Options& options);
    int RunLoop(const Options& options);
    void Stop();

private:
    void OnTournamentFinished(const TournamentRun& run);

    bool started_ = false;
    bool quitAfterTournament_ = false;
    int startFailureCode_ = 1;
    bool windowed_ = false;
    std::string dataFolder_;
    std::unique_ptr<engine::ScriptRunner> script_;
    MatchLauncher launcher_;
    std::unique_ptr<engine::AudioCapture> capture_;
    std::string capturePath_;
};

}  // namespace cornerparty
