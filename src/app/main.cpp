// cornerparty: boots the first scene and runs the frame loop until the window closes.
#include <cstdio>
#include <ctime>
#include <string>

#include "app/CommandLine.h"
#include "app/Platform.h"
#include "engine/Engine.h"
#include "engine/platform/QuitSignals.h"

int main(int argc, char** argv) {
    cornerparty::Options options;
    std::string error;
    if (!cornerparty::ParseCommandLine(argc, argv, options, error) || !cornerparty::CheckOptionPaths(options, error)) {
        std::fprintf(stderr, "cornerparty: %s\n%s", error.c_str(), cornerparty::Usage());
        return 2;
    }
    if (options.help) {
        std::fputs(cornerparty::Usage(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("cornerparty %s\n", CP_VERSION);
        return 0;
    }
    engine::Random::InitState(options.seed ? *options.seed : static_cast<unsigned>(std::time(nullptr)));

    engine::QuitSignals::Install();
    cornerparty::Platform platform;
    if (!platform.Start(options)) return platform.startFailureCode();
    int code = platform.RunCommand(options);
    if (code < 0) code = platform.RunLoop(options);
    platform.Stop();
    // Everything is saved by now; the shell learns the run was stopped, as from a default handler.
    if (const int signal = engine::QuitSignals::Received()) {
        std::fprintf(stderr, "cornerparty: stopped by %s\n", engine::QuitSignals::Name(signal));
        return 128 + signal;
    }
    return code;
}
