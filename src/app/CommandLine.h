#pragma once
// The executable's options.
#include <optional>
#include <string>
#include <vector>

namespace cornerparty {

struct Options {
    bool help = false;
    bool version = false;
    bool debug = false;
    bool headless = false;
    int frames = -1;  // < 0: run until quit
    std::optional<unsigned> seed;
    std::string dataDir;
    std::string script;
    std::string play;  // a name, or with --tournament comma-separated names
    bool tournament = false;
    int players = 2;
    bool autoplay = false;
    bool listGames = false;
    int width = 0, height = 0;  // --size; 0: the window's default
    std::string audioCapture;  // --audio-capture: the mix, recorded at frame time, as a WAV
    std::optional<std::string> remoteConfig;  // --remote-config: over developer.json's; "" turns it off
    bool phones = false;  // --phones: phones on the local network play seats
    std::string phonesBind;  // --phones-bind: the address they reach; "": the private network's
    int phonesPort = -1;  // --phones-port: -1 the usual port, 0 any free one
    bool markFirstFrame = false;  // print "first-frame" once the first frame is on screen (start-up benchmark)
    // The ad network of this run (over the data folder's ads.json): back end, fill rate, load
    // latency, the HTTP back end's server.
    std::string ads;
    std::optional<double> adsFill, adsLatency;
    std::string adsUrl;
    std::vector<std::string> command;  // a subcommand and its words, e.g. {"save", "show"}
};

// Returns false (with a message in error) when the words do not parse or a value is out of range.
bool ParseCommandLine(int argc, char** argv, Options& out, std::string& error);
// Returns false (with a message in error) when a path option names the wrong kind of file: a data
// folder that is a file, a recording that is a folder. The script runner checks its own file.
bool CheckOptionPaths(const Options& options, std::string& error);
const char* Usage();

}  // namespace cornerparty
