// Every screen passes the layout check at each main screen shape (phones with their notch's safe
// area): the built game walks the screens of tests/data/flow/screens-*.txt and checks each.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string Read(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

struct Shape {
    const char* size;
    const char* safeArea;  // pixel insets left, bottom, right, top; empty: none
};

void PrintTo(const Shape& s, std::ostream* os) { *os << s.size; }

// Runs one screen walk with a check at each of its marked screens; returns the failure text.
std::string Walk(const std::string& walk, const Shape& shape, const std::string& extra) {
    const std::string name = walk + "-" + shape.size;
    const fs::path dir = fs::path(CP_BINARY_DIR) / "flow_test" / "ScreenLayout" / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::string script = std::string(*shape.safeArea ? "safe-area " : "# ") + shape.safeArea + "\n";
    script += std::regex_replace(Read(fs::path(CP_TEST_DATA_DIR) / "flow" / (walk + ".txt")), std::regex("@shot "), "check-layout ");
    std::ofstream(dir / "script.txt") << script;
    const std::string cmd = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" + std::string(CP_BINARY_DIR) +
                            "/cornerparty' --seed 7 --data-dir '" + (dir / "data").string() + "' --size " + shape.size +
                            " --script '" + (dir / "script.txt").string() + "' " + extra + " >'" + (dir / "out.txt").string() +
                            "' 2>'" + (dir / "err.txt").string() + "'";
    const int status = std::system(cmd.c_str());
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return code == 0 ? std::string() : "exit " + std::to_string(code) + "\n" + Read(dir / "err.txt");
}

class ScreenLayout : public ::testing::TestWithParam<Shape> {};

TEST_P(ScreenLayout, EveryMenuScreenFits) { EXPECT_EQ(Walk("screens-menus", GetParam(), ""), ""); }

INSTANTIATE_TEST_SUITE_P(Shapes, ScreenLayout,
                         ::testing::Values(Shape{"720x1280", "0 32 0 72"}, Shape{"1080x2400", "0 48 0 110"},
                                           Shape{"2400x1080", "110 48 110 0"}, Shape{"1024x768", ""},
                                           Shape{"768x1024", ""}, Shape{"1280x720", ""}, Shape{"1920x1080", ""},
                                           Shape{"3840x2160", ""}),
                         [](const ::testing::TestParamInfo<Shape>& info) { return std::string("s") + info.param.size; });

// The match's own screens: countdown, pause, results and the way back.
class MatchScreenLayout : public ::testing::TestWithParam<Shape> {};

TEST_P(MatchScreenLayout, EveryMatchScreenFits) {
    EXPECT_EQ(Walk("screens-match", GetParam(), "--play KnifesHit --players 4 --autoplay"), "");
}

INSTANTIATE_TEST_SUITE_P(Shapes, MatchScreenLayout,
                         ::testing::Values(Shape{"720x1280", "0 32 0 72"}, Shape{"2400x1080", "110 48 110 0"},
                                           Shape{"1280x720", ""}, Shape{"1024x768", ""},
                                           Shape{"768x1024", ""}),
                         [](const ::testing::TestParamInfo<Shape>& info) { return std::string("s") + info.param.size; });

}  // namespace
