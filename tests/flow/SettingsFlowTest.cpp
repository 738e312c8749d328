// The settings through the built executable: music off and Russian chosen in one run are still so
// after a restart, and that run's recorded mix has sound but a silent music group and no overs.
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

struct GameRun {
    int code = -1;
    std::string out, err;
};

std::string Read(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Runs of the game within one test share the data directory under dir_. SetUp wipes it once per
// test and Game never does, which is what lets a second run stand for a restart.
class SettingsFlow : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::path(CP_BINARY_DIR) / "flow_test" / "SettingsFlow";
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    // Writes the script, runs the game to its end and returns its exit code and both output
    // streams. Each call overwrites the same script and output files, so the text is read back
    // before returning. The offscreen and dummy drivers let it run without a display or sound
    // device.
    GameRun Game(const std::string& script, const std::string& extra = "") {
        const fs::path file = dir_ / "script.txt", out = dir_ / "out.txt", err = dir_ / "err.txt";
        std::ofstream(file) << script;
        const std::string cmd = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" + std::string(CP_BINARY_DIR) +
                                "/cornerparty' --data-dir '" + (dir_ / "data").string() + "' --script '" + file.string() +
                                "' " + extra + " >'" + out.string() + "' 2>'" + err.string() + "'";
        const int status = std::system(cmd.c_str());
        // The exit code is valid only after a normal exit; otherwise the run reports -1, which no
        // check for 0 can accept.
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Read(out), Read(err)};
    }
    fs::path dir_;
};

TEST_F(SettingsFlow, MusicAndLanguageSurviveARestart) {
    // The record is fresh here, so one tap on the music button must switch it from on to off.
    const GameRun first = Game(R"(wait-log 10 end show MainMenu
tap MainMenu/SettingsBtn
wait-log 5 end show SettingsMenu
tap SettingsMenu/Card/Face/MusicBtn
tap SettingsMenu/Card/Face/LanguageBtn
wait-log 5 end show LanguagesMenu
tap Content/Russian
tap LanguagesMenu/CloseBtn
wait-log 5 end show MainMenu
quit
)");
    ASSERT_EQ(first.code, 0) << first.err << first.out;
    EXPECT_TRUE(first.err.empty()) << first.err;
    const std::string prefs = Read(dir_ / "data" / "prefs.txt");
    // Key and value are separated by a tab in the prefs file.
    EXPECT_NE(prefs.find("MusicEnabled\t0"), std::string::npos) << prefs;
    EXPECT_NE(prefs.find("CurrentLanguage\tRussian"), std::string::npos) << prefs;

    // Back again: Russian from the start, clicks and menu sounds heard, the music group silent.
    const GameRun second = Game(R"(wait-log 10 end show MainMenu
expect-log CurrentLanguage = Russian
tap MainMenu/SettingsBtn
wait-log 5 end show SettingsMenu
tap SettingsMenu/Card/Face/VibrationBtn
wait 0.5
tap SettingsMenu/CloseBtn
wait-log 5 end show MainMenu
wait 1
quit
)",
                            "--audio-capture '" + (dir_ / "mix.wav").string() + "'");
    ASSERT_EQ(second.code, 0) << second.err << second.out;
    std::smatch m;
    // The groups capture the peak, the clipped sample count and the first Music figure, up to its
    // slash.
    ASSERT_TRUE(std::regex_search(second.out, m,
                                  std::regex(R"(audio-capture seconds=\S+ peak=(\S+) rms=\S+ clipped=(\d+) Music=(\S+)/)")))
        << second.out;
    EXPECT_GT(std::stof(m[1].str()), 0.05f);  // the taps clicked
    EXPECT_EQ(m[2].str(), "0");
    EXPECT_EQ(m[3].str(), "0.000");
    // A plain PCM WAV header takes 44 bytes, so a larger file holds samples as well.
    EXPECT_GT(fs::file_size(dir_ / "mix.wav"), 44u);
}

}  // namespace
