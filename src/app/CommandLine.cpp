/*
 * Turns the argument words into an Options record, going left to right with one branch per option.
 * Number values pass through two strict helpers that check spelling and range together, so the
 * branches only store what was accepted. The first bad word stops the parse with a message in
 * error and leaves Options partly filled. Rules that join several options wait until the whole
 * line is read, so the order of options does not matter to them. Path checks are a separate call
 * because they look at the disk, which parsing does not.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <climits>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace cornerparty {

namespace {
// The whole text must be the number: from_chars stops at the first character it cannot use, so
// "0.5s" leaves p short of end and is refused, as is an empty text. It also takes "nan", which
// fails both range comparisons. The variable out may already be changed when the result is false.
bool ParseDouble(const char* s, double lo, double hi, double& out) {
    const char* end = s + std::strlen(s);
    auto [p, ec] = std::from_chars(s, end, out);
    return ec == std::errc() && p == end && out >= lo && out <= hi;
}
// Same rule for whole numbers: "12x", " 12" and "+12" are all refused, and a number too large for
// long long comes back as an error in ec, not as a wrapped value. Both bounds are inclusive.
bool ParseInt(const char* s, long long lo, long long hi, long long& out) {
    const char* end = s + std::strlen(s);
    auto [p, ec] = std::from_chars(s, end, out);
    return ec == std::errc() && p == end && out >= lo && out <= hi;
}
}  // namespace

// A string literal, so the pointer stays valid for the whole run and nobody frees it.
const char* Usage() {
    return "usage: cornerparty [options] [save show | save set-resource ID VALUE]\n"
           "  --headless          run without a window; draws offscreen only for --script\n"
           "  --frames N          run N frames of 1/60 s, then quit\n"
           "  --seed N            seed the shared random generator\n"
           "  --data-dir DIR      keep saved files and preferences under DIR\n"
           "  --script FILE       run an automation script (headless, 1/60 s per frame)\n"
           "  --size WxH          screen size in pixels (e.g. 2400x1080)\n"
           "  --list-games        print the mini-game catalogue\n"
           "  --play NAME         start a match of the named mini-game\n"
"  --tournament        with --play A,B,C: play those games in order as a tournament\n"
           "  --players N         players for --play (2 to 4, default 2)\n"
           "  --autoplay          let scripted players play the match\n"
           "  --audio-capture F   record the mixed sound at game time to the WAV file F and\n"
           "                      print its levels (peak, RMS, clipped samples, each group)\n"
           "  --remote-config URL remote configuration from URL (http, https, file) or a local\n"
           "                      JSON file; \"\" for none (overrides developer.json)\n"
           "  --phones            let phones on the local network play seats; prints the\n"
           "                      controller page's address and pairing code\n"
           "  --phones-bind ADDR  the local address phones reach (default: this machine's\n"
           "                      private network address; 127.0.0.1 for this machine only)\n"
           "  --phones-port N     the port for phones (default 8490, or any free one if\n"
           "                      taken; 0: any free one)\n"
           "  --mark-first-frame  print \"first-frame\" once the first frame is drawn\n"
           "  --ads house|http|none  the ad network: our own promotions (default), an ad server\n"
           "                      (--ads-url), or none\n"
           "  --ads-fill F        share of ad loads that get an ad, 0 to 1 (default 1)\n"
           "  --ads-latency S     seconds an ad takes to load, 0 to 60 (default 0.5)\n"
           "  --ads-url URL       the ad server of --ads http (http or https)\n"
           "  --debug             developer run: log console, frame-time overlay, screenshot keys\n"
           "  --version           print the version\n"
           "  --help              show this text\n";
}

// The message doubles as the result, so error must be empty on entry: leftover text would skip the
// second check and return false. A path that does not exist yet passes.
bool CheckOptionPaths(const Options& o, std::string& error) {
    namespace fs = std::filesystem;
    // Passing ec picks the overloads that report a failed lookup through it instead of throwing.
    std::error_code ec;
    if (!o.dataDir.empty()) {
        const fs::file_status st = fs::status(o.dataDir, ec);
        if (fs::exists(st) && !fs::is_directory(st)) error = "--data-dir: '" + o.dataDir + "' is not a folder";
    }
    // Runs only if the data folder passed, so the first message is not overwritten.
    if (error.empty() && !o.audioCapture.empty() && fs::is_directory(o.audioCapture, ec))
        error = "--audio-capture: '" + o.audioCapture + "' is a folder, not a file";
    return error.empty();
}

// A repeated option simply overwrites its earlier value, so the last one wins.
bool ParseCommandLine(int argc, char** argv, Options& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the next word as the option's value and moves i past it, so the loop does not read
        // it again as an option. The word is taken whatever it looks like: "--play --debug" plays
        // a game named "--debug". At the end of the line it sets error and returns null, which
        // each caller must turn into a false return.
        auto value = [&](const char* name) -> const char* {
            if (i + 1 >= argc) {
                error = std::string(name) + " needs a value";
                return nullptr;
            }
            return argv[++i];
        };
        long long n = 0;
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--debug") {
            o.debug = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--tournament") {
            o.tournament = true;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--phones") {
            o.phones = true;
        } else if (a == "--phones-bind") {
            const char* v = value("--phones-bind");
            if (!v) return false;
            o.phonesBind = v;
            // Giving an address or a port turns phones on by itself, without --phones.
            o.phones = true;
        } else if (a == "--phones-port") {
            const char* v = value("--phones-port");
            if (!v) return false;
            // Zero is a real choice here, any free port; the default of -1 means the option was
            // not given and cannot be typed.
            if (!ParseInt(v, 0, 65535, n)) { error = "--phones-port takes a whole number from 0 to 65535"; return false; }
            o.phonesPort = static_cast<int>(n);
            o.phones = true;
        } else if (a == "--mark-first-frame") {
            o.markFirstFrame = true;
        } else if (a == "--list-games") {
            o.listGames = true;
        } else if (a == "--frames") {
            const char* v = value("--frames");
            if (!v) return false;
            // The INT_MAX bound makes the cast below lossless. Zero is accepted and differs from
            // the default of -1, which runs until quit.
            if (!ParseInt(v, 0, INT_MAX, n)) {
                error = "--frames takes a whole number from 0 to " + std::to_string(INT_MAX);
                return false;
            }
            o.frames = static_cast<int>(n);
        } else if (a == "--seed") {
            const char* v = value("--seed");
            if (!v) return false;
            // The bound is the largest 32-bit unsigned value, so the cast keeps every accepted
            // seed. The seed is optional, which keeps a given 0 apart from no seed.
            if (!ParseInt(v, 0, 0xFFFFFFFFLL, n)) { error = "--seed takes a whole number from 0 to 4294967295"; return false; }
            o.seed = static_cast<unsigned>(n);
        } else if (a == "--players") {
            const char* v = value("--players");
            if (!v) return false;
            if (!ParseInt(v, 2, 4, n)) { error = "--players takes 2, 3 or 4"; return false; }
            o.players = static_cast<int>(n);
        } else if (a == "--size") {
            const char* v = value("--size");
            if (!v) return false;
            const std::string text = v;
            // Splits at the first x: "2400x1080" gives 2400 and 1080. In "800x600x2" the second
            // half is "600x2", which ParseInt refuses, and a missing half is an empty text,
            // refused too.
            const std::size_t x = text.find('x');
            long long w = 0, h = 0;
            if (x == std::string::npos || !ParseInt(text.substr(0, x).c_str(), 64, 8192, w) ||
                !ParseInt(text.substr(x + 1).c_str(), 64, 8192, h)) {
                error = "--size takes WIDTHxHEIGHT, each from 64 to 8192";
                return false;
            }
            // Stored only once both halves have passed, so width and height are set together or
            // not at all.
            o.width = static_cast<int>(w);
            o.height = static_cast<int>(h);
        } else if (a == "--ads") {
            const char* v = value("--ads");
            if (!v) return false;
            o.ads = v;
            // An empty value is refused as well, since an empty ads text stands for the option not
            // being given.
            if (o.ads != "house" && o.ads != "http" && o.ads != "none") { error = "--ads takes house, http or none"; return false; }
        } else if (a == "--ads-fill" || a == "--ads-latency") {
            const char* v = value(a.c_str());
            if (!v) return false;
            // The two options share this branch and differ only in upper bound, message and target
            // field.
            const bool fill = a == "--ads-fill";
            double d = 0.0;
            if (!ParseDouble(v, 0.0, fill ? 1.0 : 60.0, d)) {
                error = fill ? "--ads-fill takes a number from 0 to 1" : "--ads-latency takes seconds from 0 to 60";
                return false;
            }
            (fill ? o.adsFill : o.adsLatency) = d;
        } else if (a == "--ads-url") {
            const char* v = value("--ads-url");
            if (!v) return false;
            o.adsUrl = v;
        } else if (a == "--data-dir") {
            const char* v = value("--data-dir");
            if (!v) return false;
            // An empty dataDir means the option was not given, so an empty value would silently
            // fall back to the default folder. The script, recording and play options refuse it
            // for the same reason.
            if (!*v) { error = "--data-dir needs a non-empty value"; return false; }
            o.dataDir = v;
        } else if (a == "--script") {
            const char* v = value("--script");
            if (!v) return false;
            if (!*v) { error = "--script needs a non-empty value"; return false; }
            o.script = v;
        } else if (a == "--audio-capture") {
            const char* v = value("--audio-capture");
            if (!v) return false;
            if (!*v) { error = "--audio-capture needs a non-empty value"; return false; }
            o.audioCapture = v;
        } else if (a == "--remote-config") {
            const char* v = value("--remote-config");
            if (!v) return false;
            // Empty is allowed here: the field is optional, so "" can mean no remote configuration
            // while an absent option leaves the choice to the developer settings.
            o.remoteConfig = v;
        } else if (a == "--play") {
            const char* v = value("--play");
            if (!v) return false;
            if (!*v) { error = "--play needs a non-empty value"; return false; }
            o.play = v;
        } else if (!a.empty() && a[0] == '-') {
            error = "unknown option " + a;
            return false;
        } else {
            // The first word without a leading dash ends option parsing, so options must come
            // before the subcommand. In "--debug save show --help" the command becomes save, show,
            // --help, and the help flag stays off.
            o.command.assign(argv + i, argv + argc);  // the rest belongs to the subcommand
            break;
        }
    }
    // Scripts replay the same way every time: no window, a fixed 1/60 s per frame.
    if (!o.script.empty()) o.headless = true;
    // Only a game to play or a subcommand clashes with the listing; other options may stand beside
    // it.
    if (o.listGames && (!o.play.empty() || !o.command.empty())) {
        error = "--list-games stands alone";
        return false;
    }
    if (o.tournament && o.play.empty()) {
        error = "--tournament needs --play with the games, e.g. --play Cannons,KnifesHit";
        return false;
    }
    // Without --tournament a comma would otherwise be looked up as part of one game's name.
    if (!o.tournament && o.play.find(',') != std::string::npos) {
        error = "--play takes one game; a list needs --tournament";
        return false;
    }
    return true;
}

}  // namespace cornerparty
