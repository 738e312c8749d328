// The options' ranges and kinds: every value is checked before anything starts, and a wrong one
// is refused with a message naming the option.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace fs = std::filesystem;
using cornerparty::Options;

namespace {

// Feeds option words to the command-line parser and paths to the path check, then compares each
// verdict and error text with what is expected. Parse builds the argument array for the parsing
// tests: it puts a program name at the front, and takes the character pointers only after that
// insertion, since inserting may move the strings. The words come by value, so the pointers stay
// valid until Parse returns and no longer. The path test goes round Parse and fills in Options
// itself.
bool Parse(std::vector<std::string> words, Options& o, std::string& error) {
    words.insert(words.begin(), "cornerparty");
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    return cornerparty::ParseCommandLine(static_cast<int>(argv.size()), argv.data(), o, error);
}

TEST(CommandLine, ValuesOutsideTheirRangeOrKindAreRefused) {
    // The numeric rows sit one step outside a limit: 2147483648 is one more than a signed 32-bit
    // number holds, and 4294967296 one more than an unsigned one.
    struct Case {
        std::vector<std::string> words;
        const char* message;  // in the error
    } cases[] = {
        {{"--frames", "2147483648"}, "--frames"},
        {{"--frames", "-1"}, "--frames"},
        {{"--frames", "1e3"}, "--frames"},
        {{"--frames", ""}, "--frames"},
        {{"--frames"}, "--frames needs a value"},
        {{"--seed", "4294967296"}, "--seed"},
        {{"--seed", "-1"}, "--seed"},
        {{"--seed", "seven"}, "--seed"},
        {{"--players", "1"}, "--players"},
        {{"--players", "5"}, "--players"},
        {{"--players", "3.0"}, "--players"},
        {{"--players", " 3"}, "--players"},
        {{"--size", "63x600"}, "--size"},
        {{"--size", "800x8193"}, "--size"},
        {{"--size", "800"}, "--size"},
        {{"--size", "800x600x2"}, "--size"},
        {{"--size", "x600"}, "--size"},
        {{"--data-dir", ""}, "--data-dir needs a non-empty value"},
        {{"--script", ""}, "--script needs a non-empty value"},
        {{"--play", ""}, "--play needs a non-empty value"},
        {{"--audio-capture", ""}, "--audio-capture needs a non-empty value"},
        {{"--no-such-option"}, "unknown option"},
        {{"--list-games", "--play", "Cannons"}, "--list-games stands alone"},
    };
    for (const auto& c : cases) {
        std::string joined;
        // Brackets keep an empty word or a leading space visible in the trace, as in [--players][
        // 3].
        for (const auto& w : c.words) joined += "[" + w + "]";
        SCOPED_TRACE(joined);
        Options o;
        std::string error;
        EXPECT_FALSE(Parse(c.words, o, error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST(CommandLine, ValuesAtTheEdgesOfTheirRangeAreTaken) {
    Options o;
    std::string error;
    ASSERT_TRUE(Parse({"--frames", "2147483647", "--seed", "4294967295", "--players", "4", "--size", "64x8192"}, o, error))
        << error;
    EXPECT_EQ(o.frames, 2147483647);
    EXPECT_EQ(o.seed, 4294967295u);
    EXPECT_EQ(o.players, 4);
    EXPECT_EQ(o.width, 64);
    EXPECT_EQ(o.height, 8192);
    Options zero;
    ASSERT_TRUE(Parse({"--frames", "0", "--seed", "0", "--players", "2"}, zero, error)) << error;
    EXPECT_EQ(zero.frames, 0);
}

TEST(CommandLine, PathsOfTheWrongKindAreRefused) {
    const fs::path dir = fs::path(CP_BINARY_DIR) / "app_test" / "CommandLinePaths";
    fs::remove_all(dir);
    fs::create_directories(dir / "folder");
    // The temporary stream closes at the end of the statement, so the file is on disk before the
    // checks look at it.
    std::ofstream(dir / "file.txt") << "x";
    struct Case {
        std::string dataDir, audioCapture;
        const char* message;  // empty: accepted
    } cases[] = {
        {(dir / "file.txt").string(), "", "is not a folder"},
        {"", (dir / "folder").string(), "is a folder"},
        {(dir / "folder").string(), (dir / "out.wav").string(), ""},
        {(dir / "not-yet").string(), "", ""},  // made at start
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dataDir + " " + c.audioCapture);
        Options o;
        o.dataDir = c.dataDir;
        o.audioCapture = c.audioCapture;
        std::string error;
        // An empty message marks a row that must be accepted, so the expected verdict is derived
        // from its first character.
        EXPECT_EQ(cornerparty::CheckOptionPaths(o, error), *c.message == '\0') << error;
        // Searching for an empty text succeeds in every string, so an accepted row passes here
        // whatever the error holds.
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
    fs::remove_all(dir);
}

}  // namespace
