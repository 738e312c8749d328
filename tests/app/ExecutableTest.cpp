// Runs the built executable the way CI and QA do and checks what it prints and how it exits.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "minigames/MiniGameModule.h"
#include "shared/scenes/SceneKit.h"
#include "engine/render/ImageData.h"
#include "party/data/MiniGameData.h"

namespace fs = std::filesystem;

namespace {

// Runs the built executable through a shell in a folder of the test's own, and judges it by exit
// code, output, log and saved files. Start waits for the run and returns a RunResult; Spawn
// returns at once, and WaitForOutput and WaitForExit then follow the process, which the signal
// test needs. Both ways of running share one data folder per test, so a later "save show" reads
// what an earlier run left, and tests that need a fresh record delete that folder first. Script
// writes the commands that a run plays back. Most checks search the output for log lines, while
// match and tournament reports are parsed field by field.
struct RunResult {
    int code = -1;
    std::string out, err;
};

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Splits at line ends without adding an empty last line: "a\nb\n" gives two entries and an empty
// text gives none, so the number of entries can be compared with the number of reports.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream ss(text);
    for (std::string l; std::getline(ss, l);) lines.push_back(l);
    return lines;
}

class Executable : public ::testing::Test {
protected:
    void SetUp() override {
        // Naming the folder after the running test keeps the tests of this fixture out of each
        // other's files. It is emptied before a test and not after it, so the output of a failed
        // test can still be read.
        dir_ = fs::path(CP_BINARY_DIR) / "app_test" /
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }

    // The executable with its own data folder, so the player's real files are never touched.
    RunResult Start(const std::string& args, const std::string& env = "") {
        // Each call overwrites these two files, so the texts are copied into the result before the
        // next run. Spawn writes to other names, which lets a Start follow it without losing the
        // spawned run's output.
        const fs::path out = dir_ / "stdout.txt", err = dir_ / "stderr.txt";
        // The environment settings stand before the program and hold for this run alone. The
        // arguments go in unquoted for the shell to split, so a caller quotes paths and empty
        // values itself; they follow the fixture's own --data-dir, so a test can give that option
        // a second time.
        const std::string cmd = env + " SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" + std::string(CP_BINARY_DIR) +
                                "/cornerparty' --data-dir '" + (dir_ / "data").string() + "' " + args + " >'" +
                                out.string() + "' 2>'" + err.string() + "'";
        RunResult r;
        const int status = std::system(cmd.c_str());
        // Only a normal exit has a code, from 0 to 255. Anything else becomes -1, which no exit
        // code can equal.
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.out = ReadAll(out);
        r.err = ReadAll(err);
        return r;
    }
    // Starts the executable without waiting for it; its output goes to out.txt and err.txt.
    pid_t Spawn(const std::string& args) {
        // The exec makes the shell turn into env, which in turn becomes the executable, all under
        // the process number that fork returned. Without it a signal sent to that number could
        // reach the shell instead of the game.
        const std::string cmd = "exec env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" + std::string(CP_BINARY_DIR) +
                                "/cornerparty' --data-dir '" + (dir_ / "data").string() + "' " + args + " >'" +
                                (dir_ / "out.txt").string() + "' 2>'" + (dir_ / "err.txt").string() + "'";
        // The command text is complete before the fork, so the child has nothing left to do but
        // replace itself.
        const pid_t pid = ::fork();
        // If the shell cannot be started, the child leaves through _exit, which runs no exit
        // handlers and flushes no buffers copied from the test process. 127 is the shell's own
        // code for a command that was not found.
        if (pid == 0) {
            ::execl("/bin/sh", "sh", "-c", cmd.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // The caller owns the child and has to collect it with WaitForExit. A failed fork comes
        // back as -1.
        return pid;
    }
    // Waits up to the given seconds for text on the spawned run's standard output.
    bool WaitForOutput(const std::string& text, int seconds) {
        // Twenty looks a second, 50 milliseconds apart: 120 seconds make 2400 looks. The file may
        // not exist yet on the first ones; it then reads as empty text and the loop goes on.
        for (int i = 0; i < seconds * 20; ++i) {
            if (ReadAll(dir_ / "out.txt").find(text) != std::string::npos) return true;
            ::usleep(50000);
        }
        return false;
    }
    // The spawned run's exit code, or -1 (after killing it) when it is still running after the
    // given seconds or ended by a signal.
    static int WaitForExit(pid_t pid, int seconds) {
        for (int i = 0; i < seconds * 20; ++i) {
            int status = 0;
            // With WNOHANG the call returns 0 while the child is still running. Once it returns
            // the process number the child has been collected, so this function can be used only
            // once for each spawned run.
            if (::waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            ::usleep(50000);
        }
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        // By now the child has been killed and collected, so no process outlives the test.
        return -1;
    }
    // Returns the path already in quotes, ready to follow --script. There is one script file per
    // test, so a second call replaces the text of the first, and a run must be done with its
    // script before the next is written.
    std::string Script(const std::string& text) {
        const fs::path p = dir_ / "script.txt";
        // The stream is a temporary and closes at the end of the statement, so the whole text is
        // written before the path is handed out.
        std::ofstream(p) << text;
        return "'" + p.string() + "'";
    }

    fs::path dir_;
};

// The catalogue can list a game whose scene is not built in. Tests ask here before playing one, so
// that they skip it rather than fail.
bool HasScene(const std::string& sceneName) { return FindMiniGameModule(sceneName) != nullptr; }

}  // namespace

TEST_F(Executable, HeadlessRunShowsTheSplashThenLoadsTheMenu) {
    const RunResult r = Start("--headless --frames 180");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("time to load scene 'Main' = "), std::string::npos) << r.out;

    // The splash is on screen early, with its letters drawn in the seat colours; the menu scene
    // follows once the logo has played.
    const RunResult s = Start("--script " + Script("wait 1.2\n"
                                             "tap SplashCanvas/Logo\n"
                                             "screenshot " + (dir_ / "splash.png").string() + "\n"
                                             "wait 3\n"
                                             "expect-log time to load scene 'Main' = \n"
                                             "screenshot " + (dir_ / "menu.png").string() + "\n"));
    EXPECT_EQ(s.code, 0) << s.err;
    EXPECT_TRUE(fs::exists(dir_ / "menu.png"));
    engine::ImageData splash;
    // An assertion rather than an expectation, since the loops below need a loaded picture.
    ASSERT_TRUE(engine::ImageData::LoadFile((dir_ / "splash.png").string(), splash));
    int seatColoured[4] = {};
    // Looking at every second row and column samples about a quarter of the pixels.
    for (int y = 0; y < splash.height; y += 2)
        for (int x = 0; x < splash.width; x += 2) {
            const engine::Color32 p = splash.GetPixel(x, y);
            for (int k = 0; k < 4; ++k) {
                const engine::Color32 c = engine::Color32::FromColor(SEAT_COLORS[k]);
                // The three channel differences are added up, which leaves room for slightly
                // blended pixels: 7 off in each channel gives 21 and counts, 8 off in each gives
                // 24 and does not.
                if (std::abs(int(p.r) - c.r) + std::abs(int(p.g) - c.g) + std::abs(int(p.b) - c.b) < 24) ++seatColoured[k];
            }
        }
    // The count is of sampled pixels, so 100 of them stand for an area of roughly 400 in the
    // picture. A few stray pixels are not enough.
    for (int k = 0; k < 4; ++k) EXPECT_GT(seatColoured[k], 100) << "seat colour " << k;
}

// The splash plays for about two seconds; a tap skips it and the menu scene loads at once.
TEST_F(Executable, ATapSkipsTheSplash) {
    // Both runs last the same 60 frames and differ only in the tap. The run without it must fail
    // its expect-log, which shows that the early menu is owed to the tap and not to a splash that
    // is short anyway.
    for (const bool tap : {true, false}) {
        SCOPED_TRACE(tap ? "tap" : "no tap");
        const RunResult r = Start("--script " + Script(std::string("frames 10\n") + (tap ? "tap SplashCanvas/Logo\n" : "") +
                                                       "frames 50\n"
                                                       "expect-log time to load scene 'Main' = \n"));
        EXPECT_EQ(r.code, tap ? 0 : 1) << r.err;
    }
}

TEST_F(Executable, ListsEveryCatalogueEntryOnItsOwnLine) {
    const RunResult r = Start("--list-games");
    ASSERT_EQ(r.code, 0) << r.err;
    const MiniGamesData catalogue = MiniGamesData::Load();
    ASSERT_FALSE(catalogue.MiniGames.empty());
    const auto lines = Lines(r.out);
    // The counts are compared before the loop, which uses one index for both lists.
    ASSERT_EQ(lines.size(), catalogue.MiniGames.size()) << r.out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const MiniGameData& g = catalogue.MiniGames[i];
        // Four fields separated by tabs. A game without a scene prints "-" in the second, so the
        // field is never empty.
        const std::string expected = g.Name + "\t" + (g.SceneName.empty() ? "-" : g.SceneName) + "\t" +
                                     ToString(g.ControlType) + "\t" + (g.IsAvailable ? "available" : "unavailable");
        EXPECT_EQ(lines[i], expected);
    }
}

TEST_F(Executable, ADamagedCatalogueIsReportedAndTheGameStillStarts) {
    // A copy of the packaged data with the mini-game catalogue cut off halfway.
    const fs::path assets = dir_ / "assets";
    fs::copy(fs::path(CP_ASSETS_DIR), assets, fs::copy_options::recursive);
    const std::string good = ReadAll(assets / "data" / "minigames.json");
    // Opening with trunc empties the file at once, so its text had to be read beforehand.
    std::ofstream(assets / "data" / "minigames.json", std::ios::trunc) << good.substr(0, good.size() / 2);
    const std::string env = "CP_ASSETS='" + assets.string() + "'";

    // Listing needs the catalogue, so here the damage is fatal and standard output stays empty.
    // The run further down only starts up to the menu and has to come through the same damage with
    // exit code 0.
    const RunResult list = Start("--list-games", env);
    EXPECT_EQ(list.code, 1);
    EXPECT_NE(list.err.find("catalogue is missing, damaged or empty"), std::string::npos) << list.err;
    EXPECT_TRUE(list.out.empty()) << list.out;

    const RunResult run = Start("--headless --frames 180", env);
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_NE(run.err.find("MiniGamesData"), std::string::npos) << run.err;  // logged, not hidden
    EXPECT_NE(run.out.find("time to load scene 'Main' = "), std::string::npos);
}

// Without the seats' records a match would spawn nobody: it is refused with a clear error, and
// a catalogue holding a wrong type is read around it, the process going on.
TEST_F(Executable, AMatchWithoutSeatRecordsIsRefusedAndWrongTypesDoNotEndTheProcess) {
    const fs::path assets = dir_ / "assets";
    fs::copy(fs::path(CP_ASSETS_DIR), assets, fs::copy_options::recursive);
    const std::string env = "CP_ASSETS='" + assets.string() + "'";
    // The rows share one copy of the assets and run in this order, each building on the state the
    // one before left: the first deletes the players file, the second writes it anew with a wrong
    // type, and the third puts the good one back before it damages the mini-games. A new row has
    // to repair what came before it.
    struct Case {
        const char* what;
        std::function<void()> damage;
        int code;
        const char* message;  // on standard error or output
    } cases[] = {
        {"no players catalogue", [&] { fs::remove(assets / "data" / "players.json"); }, 1,
         "players catalogue (data/players.json) is missing or empty"},
        {"a seat's id of the wrong type",
         [&] {
             // The second id is a number where the others are strings. The other three seats stay
             // valid, so the message must name player2.
             std::ofstream(assets / "data" / "players.json", std::ios::trunc)
                 << R"({"Players": [{"PlayerId": "player1"}, {"PlayerId": 2}, {"PlayerId": "player3"}, {"PlayerId": "player4"}]})";
         },
         1, "has no record for seat player2"},
        {"a mini-game's lives of the wrong type",
         [&] {
             std::string text = ReadAll(fs::path(CP_ASSETS_DIR) / "data" / "minigames.json");
             const std::size_t at = text.find("\"Lives\": 1");
             // The check protects the replace below, which would throw on a position that was not
             // found. A failed assertion leaves only this lambda, not the test, so the run after
             // it still takes place.
             ASSERT_NE(at, std::string::npos);
             text.replace(at, std::string("\"Lives\": 1").size(), "\"Lives\": \"one\"");
             std::ofstream(assets / "data" / "minigames.json", std::ios::trunc) << text;
             fs::copy_file(fs::path(CP_ASSETS_DIR) / "data" / "players.json", assets / "data" / "players.json",
                           fs::copy_options::overwrite_existing);
         },
         0, "\"Lives\" must be a whole number, not string"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.damage();
        // The saves of the row before are removed, so each row starts from the same state.
        fs::remove_all(dir_ / "data");
        const RunResult r = Start("--headless --autoplay --frames 20000 --play Cannons", env);
        EXPECT_EQ(r.code, c.code) << r.err;
        // The refusals and the wrong-type message may arrive on different streams, so both are
        // searched as one text.
        EXPECT_NE((r.err + r.out).find(c.message), std::string::npos) << r.err;
        // This works in both directions: a refused match must not report an end, and an accepted
        // one must.
        EXPECT_EQ(r.out.find("match-end") != std::string::npos, c.code == 0) << r.out;
    }
}

TEST_F(Executable, ScriptsFailLoudlyAndPassQuietly) {
    // The rows tell three outcomes apart: 0 for a script that ran through, 1 for one that failed
    // at a command while running, and 2 for one refused before it began.
    struct Case {
        const char* script;
        int code;
        const char* message;  // on standard error
    } cases[] = {
        {"frames 2\nquit\n", 0, ""},
        {"frames 2\n", 0, ""},  // the end of the script ends the run
        {"wait 0.2\ntap NoSuchButton\n", 1, "no active UI object 'NoSuchButton'"},
        {"expect-log this line was never written\n", 1, "expected a log line containing"},
        // Scripts that cannot run are refused before their first command.
        {"jump 3\n", 2, "line 1: unknown command 'jump'"},
        {"frames 1\nwait nan\n", 2, "line 2: wait takes seconds"},
        {"wait inf\n", 2, "wait takes seconds"},
        {"wait -1\n", 2, "wait takes seconds"},
        {"wait 3601\n", 2, "wait takes seconds"},
        {"wait-log inf menu\n", 2, "wait-log takes seconds"},
        {"frames 99999999999\n", 2, "frames takes a whole number"},
        {"key NoSuchKey\n", 2, "unknown key 'NoSuchKey'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        const RunResult r = Start("--script " + Script(c.script));
        EXPECT_EQ(r.code, c.code) << r.err;
        // For the passing rows the message is empty, and an empty text is found in any string, so
        // only their exit code is tested.
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
    // Only a plain file is a script: a folder would read as nothing and a device never ends.
    for (const std::string& path : {(dir_ / "absent.txt").string(), dir_.string(), std::string("/dev/zero")}) {
        SCOPED_TRACE(path);
        const RunResult r = Start("--script '" + path + "'");
        EXPECT_EQ(r.code, 2);
        EXPECT_NE(r.err.find("cannot read script"), std::string::npos) << r.err;
    }

    // A frame limit that cuts a script short is a failure, not a pass.
    const RunResult cut = Start("--frames 10 --script " + Script("wait 5\n"));
    EXPECT_EQ(cut.code, 1);
    EXPECT_NE(cut.err.find("did not finish within 10 frames"), std::string::npos) << cut.err;
}

// Options out of range are refused before anything starts, and an empty data folder is never
// taken for "the default one": the real save folder stays untouched.
TEST_F(Executable, OptionsOutOfRangeAreRefusedWithExitCode2) {
    const fs::path home = dir_ / "home";
    fs::create_directories(home);
    // Both variables lead into a folder inside the test's own. A run that fell back to the default
    // save location would leave its files there, where the check at the end finds them.
    const std::string env = "HOME='" + home.string() + "' XDG_DATA_HOME='" + (home / "share").string() + "'";
    // Start already passes a valid --data-dir, so the row with an empty one gives the option twice
    // and the second, empty value must still be refused.
    const char* cases[] = {"--headless --frames 2147483648", "--headless --frames 60 --data-dir ''",
                           "--headless --frames 60 --play ''", "--headless --frames 60 --seed 1e3",
                           "--headless --frames 60 --size 10x10", "--headless --frames 60 --script ''"};
    for (const char* args : cases) {
        SCOPED_TRACE(args);
        const RunResult r = Start(args, env);
        EXPECT_EQ(r.code, 2) << r.err;
        EXPECT_NE(r.err.find("usage:"), std::string::npos) << r.err;
    }
    // The folder was created at the start, since is_empty throws for a path that does not exist.
    EXPECT_TRUE(fs::is_empty(home)) << "nothing written to the player's own folders";
}

TEST_F(Executable, PlayRefusesWhatTheListWouldNotStart) {
    const RunResult unknown = Start("--headless --frames 30 --play NoSuchGame");
    EXPECT_NE(unknown.code, 0);
    EXPECT_NE(unknown.err.find("no mini-game named 'NoSuchGame'"), std::string::npos) << unknown.err;

    const RunResult badCount = Start("--headless --frames 30 --play Cannons --players 5");
    EXPECT_EQ(badCount.code, 2);
    EXPECT_NE(badCount.err.find("--players takes 2, 3 or 4"), std::string::npos) << badCount.err;

    for (const MiniGameData& g : MiniGamesData::Load().MiniGames) {
        // Looks for a game that is marked available but has no scene built in. When there is none,
        // the loop ends without a run and the test rests on the two refusals above.
        if (!g.IsAvailable || HasScene(g.SceneName)) continue;
        SCOPED_TRACE(g.Name);
        const RunResult r = Start("--headless --frames 30 --play " + g.Name);
        EXPECT_NE(r.code, 0);
        EXPECT_NE(r.err.find("has no scene in this build"), std::string::npos) << r.err;
        EXPECT_EQ(r.out.find("match-end"), std::string::npos);
        break;  // one is enough
    }
}

TEST_F(Executable, PlayLoadsTheMiniGameBesideTheInGameMenus) {
    const MiniGameData* game = nullptr;
    // The catalogue is held in a variable because game points into its list and is used until the
    // end of the test.
    const MiniGamesData catalogue = MiniGamesData::Load();
    for (const MiniGameData& g : catalogue.MiniGames)
        if (g.IsAvailable && HasScene(g.SceneName)) { game = &g; break; }
    if (!game) GTEST_SKIP() << "no mini-game scene in this build yet";
    const RunResult r = Start("--players 3 --play " + game->Name + " --script " +
                        Script("wait 3.5\nexpect-log time to load scene '" + game->SceneName + "' = \n"));
    EXPECT_EQ(r.code, 0) << r.err;
    // The menu came first, then the mini-game; the saved record holds the party set-up.
    const std::size_t menuAt = r.out.find("time to load scene 'Main' = ");
    const std::size_t gameAt = r.out.find("time to load scene '" + game->SceneName + "' = ");
    ASSERT_NE(menuAt, std::string::npos);
    ASSERT_NE(gameAt, std::string::npos);
    EXPECT_LT(menuAt, gameAt);
    // A second process reads the record back from the same data folder, so this shows what reached
    // the disk and not what the first run held in memory.
    const RunResult saved = Start("save show");
    ASSERT_EQ(saved.code, 0) << saved.err;
    // Spaces and line breaks are dropped, so the searches below do not depend on how the record is
    // laid out.
    std::string compact;
    for (char ch : saved.out)
        if (ch != ' ' && ch != '\n') compact += ch;
    // The 3 comes from --players 3 on the command line of the first run.
    EXPECT_NE(compact.find(R"({"Id":"usersCount","Value":3})"), std::string::npos) << saved.out;
    EXPECT_NE(compact.find(R"({"Id":"playersCount","Value":0})"), std::string::npos) << saved.out;
    EXPECT_NE(compact.find(R"({"Id":"useBots","Value":0})"), std::string::npos) << saved.out;
}

TEST_F(Executable, AutoplayMatchesReportTheirEndOnceAndQuit) {
    std::vector<const MiniGameData*> games;
    // The list of games holds pointers into this object, so it has to stay alive and unchanged
    // while they are used.
    const MiniGamesData catalogue = MiniGamesData::Load();
    for (const MiniGameData& g : catalogue.MiniGames)
        if (g.IsAvailable && HasScene(g.SceneName)) games.push_back(&g);
    if (games.empty()) GTEST_SKIP() << "no mini-game scene in this build yet";
    // The whole line has to match, with the fields in this order and no spaces inside a field. An
    // example is "match-end game=Cannons places=player2,player1 scores=3,1 seconds=12.5
    // ranks=1,2". The seconds need a decimal point.
    const std::regex form(R"(match-end game=(\S+) places=(\S+) scores=(\S+) seconds=([0-9]+\.[0-9]+) ranks=(\S+))");
#if defined(__SANITIZE_ADDRESS__)
    // A sanitized match takes seconds: each game plays one seat count (in turn), the first one twice.
    const bool everyCount = false;
#else
    const bool everyCount = true;
#endif
    for (std::size_t turn = 0; turn < games.size(); ++turn)
        for (int players = 2; players <= 4; ++players) {
            const MiniGameData* game = games[turn];
            // In a sanitized build turn 0 plays with 2 seats, turn 1 with 3, turn 2 with 4 and
            // turn 3 with 2 again.
            if (!everyCount && players != 2 + static_cast<int>(turn % 3)) continue;
            SCOPED_TRACE(game->Name + " with " + std::to_string(players));
            // Each match starts without a saved record; the repeat further down can only be
            // compared if both runs start alike.
            fs::remove_all(dir_ / "data");
            // The in-game menus' countdown starts the match; the frame limit is far beyond any match,
            // so the run ends by quitting after the report.
            const RunResult r = Start("--headless --autoplay --seed 7 --frames 100000 --players " +
                                      std::to_string(players) + " --play " + game->Name);
            ASSERT_EQ(r.code, 0) << r.err;
            std::vector<std::string> ends;
            for (const auto& line : Lines(r.out))
                if (line.rfind("match-end", 0) == 0) ends.push_back(line);
            // Exactly one report is allowed, so a match that announces its end twice fails as
            // surely as one that never does. It also guards the use of the first entry below.
            ASSERT_EQ(ends.size(), 1u) << r.out;
            std::smatch m;
            ASSERT_TRUE(std::regex_match(ends[0], m, form)) << ends[0];
            EXPECT_EQ(m[1].str(), game->Name);
            // Sets compare the seats without regard to who won. A missing or unknown seat makes
            // them differ.
            std::set<std::string> seats, expected;
            std::stringstream places(m[2].str());
            for (std::string id; std::getline(places, id, ',');) seats.insert(id);
            for (int i = 1; i <= players; ++i) expected.insert("player" + std::to_string(i));
            EXPECT_EQ(seats, expected) << ends[0];
            const std::string scores = m[3].str();
            // Commas are one fewer than entries: three seats with scores 5,3,0 have two.
            EXPECT_EQ(std::count(scores.begin(), scores.end(), ','), players - 1) << ends[0];
            EXPECT_GT(std::stod(m[4].str()), 0.0);
            // One place per entry: 1 first, then each either shared with the one before or its own.
            std::vector<int> ranks;
            std::stringstream rankList(m[5].str());
            for (std::string n; std::getline(rankList, n, ',');) ranks.push_back(std::stoi(n));
            // The loop below takes one rank for each seat, so a short or long list stops the test
            // here.
            ASSERT_EQ(ranks.size(), static_cast<std::size_t>(players)) << ends[0];
            // With three seats, 1,1,3 passes because the third entry has its own place. 1,1,2
            // fails, since 2 is neither the third position nor the rank before it.
            for (std::size_t i = 0; i < ranks.size(); ++i)
                EXPECT_TRUE(ranks[i] == static_cast<int>(i) + 1 || (i > 0 && ranks[i] == ranks[i - 1])) << ends[0];

            // The same seed from a fresh record plays the same match.
            if (everyCount ? players == 4 : turn == 0) {
                // The full build repeats each game once, with four seats; a sanitized build
                // repeats only the first game.
                fs::remove_all(dir_ / "data");
                const RunResult again = Start("--headless --autoplay --seed 7 --frames 100000 --players " +
                                              std::to_string(players) + " --play " + game->Name);
                // The whole line is compared, so the scores and the duration have to come out the
                // same too. The line break keeps a longer line that merely begins alike from
                // matching.
                EXPECT_NE(again.out.find(ends[0] + "\n"), std::string::npos) << again.out;
            }
        }
}

// Ctrl+C or SIGTERM end every kind of run the way quitting does: through the normal shutdown,
// with what the run holds saved, and an exit code that tells the shell which signal it was.
TEST_F(Executable, InterruptAndTerminateEndEveryRunCleanly) {
    // The ready text differs by mode because a signal sent too early would test the start-up and
    // not a run that is under way.
    struct Mode {
        const char* name;
        std::string args;
        const char* ready;  // on standard output once the run is under way
    };
    const Mode modes[] = {
        {"headless", "--headless", "time to load scene 'Main' = "},
        {"script", "--players 3 --play Cannons --script " + Script("wait 600\n"), "time to load scene 'Cannons' = "},
    };
    for (const Mode& mode : modes)
        for (int signal : {SIGINT, SIGTERM}) {
            SCOPED_TRACE(std::string(mode.name) + (signal == SIGINT ? ", SIGINT" : ", SIGTERM"));
            fs::remove_all(dir_ / "data");
            // Without this, WaitForOutput could find the ready text of the previous round before
            // the shell has emptied the file, and the signal would go out too soon.
            fs::remove(dir_ / "out.txt");
            const pid_t pid = Spawn(mode.args);
            // This has to stand before the kill: a failed fork gives -1, and kill with -1 signals
            // every process the user may reach.
            ASSERT_GT(pid, 0);
            // The result is only kept for now. The signal and the wait come first, so that a run
            // which never became ready is still ended and collected before the assertion leaves
            // the test.
            const bool ready = WaitForOutput(mode.ready, 120);
            ::kill(pid, signal);
            const int code = WaitForExit(pid, 60);
            ASSERT_TRUE(ready) << ReadAll(dir_ / "out.txt") << ReadAll(dir_ / "err.txt");
            // SIGINT is 2 and SIGTERM is 15, so the codes are 130 and 143. WaitForExit gives -1
            // for a process that the signal itself ended, so the program must have caught it and
            // exited on its own.
            EXPECT_EQ(code, 128 + signal) << ReadAll(dir_ / "err.txt");
            EXPECT_NE(ReadAll(dir_ / "err.txt").find(signal == SIGINT ? "stopped by SIGINT" : "stopped by SIGTERM"),
                      std::string::npos);
            // The log was written to its end and closed; the saves are whole, with no side file.
            EXPECT_NE(ReadAll(dir_ / "data" / "cornerparty.log").find("received, shutting down"), std::string::npos);
            // Start writes to stdout.txt and stderr.txt, so the spawned run's own files stay as
            // they were.
            const RunResult saved = Start("save show");
            EXPECT_EQ(saved.code, 0) << saved.err;
            // Only the script mode passes --players 3, so only there is a known count expected in
            // the record.
            if (mode.args.find("--play") != std::string::npos) {
                std::string compact;
                for (char ch : saved.out)
                    if (ch != ' ' && ch != '\n') compact += ch;
                EXPECT_NE(compact.find(R"({"Id":"usersCount","Value":3})"), std::string::npos) << saved.out;
            }
            // Walks the subfolders as well, since a leftover side file next to any of the saves
            // means that a write was not finished.
            for (const auto& e : fs::recursive_directory_iterator(dir_ / "data"))
                EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
        }
}

TEST_F(Executable, RemoteConfigurationComesFromTheDeveloperFileOrTheCommandLineAndNeverStopsTheStart) {
    const fs::path config = dir_ / "config.json";
    std::ofstream(config) << R"({"interstitial_start_delay": 12})";
    fs::create_directories(dir_ / "data");
    // The settings file must lie in the data folder before the run, as Start points the executable
    // at that same folder.
    std::ofstream(dir_ / "data" / "developer.json") << "{\"remote_config\": \"" << config.string() << "\"}";
    struct Case {
        const char* name;
        std::string args;
        std::string expectOut, expectErr;
    };
    // All rows run with the same developer file in place. The first takes the server from it, and
    // the other two show that the command line overrides it, once with nothing and once with a
    // file that does not exist.
    const std::vector<Case> cases = {
        {"the file's server", "", "RCF: INTERSTITIAL_START_DELAY_KEY = 12", ""},
        {"switched off on the command line", "--remote-config ''", "dependencies: UnavailableMissing", ""},
        {"a server that is not there", "--remote-config '" + (dir_ / "missing.json").string() + "'",
         "RCF: Fetch failed for unknown reason", "RCF: Fetch failed: file://"},
    };
    // The answer comes from another thread before the menu loads: a fixed number of frames, which a
    // busy machine runs through before it comes, made the test depend on the machine's load.
    const std::string untilAnswered = "--script " + Script("wait-log 60 time to load scene 'Main'\nquit\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RunResult r = Start(untilAnswered + " " + c.args);
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_NE(r.out.find(c.expectOut), std::string::npos) << r.out;
        // The answer is expected in every row, including those without a server or with a failing
        // one: the start goes on in each case, but only after it has been told the outcome.
        EXPECT_NE(r.out.find("AppStart: remote configuration answered"), std::string::npos);
        EXPECT_NE(r.out.find("time to load scene 'Main' = "), std::string::npos);
        // Here an empty text demands that nothing at all was written to standard error, unlike the
        // script table above, where an empty message leaves the error text unchecked.
        if (c.expectErr.empty()) EXPECT_EQ(r.err, "");
        else EXPECT_NE(r.err.find(c.expectErr), std::string::npos) << r.err;
    }

    // A damaged file is kept aside with an error; the game starts without a server.
    std::ofstream(dir_ / "data" / "developer.json") << R"({"remote_config": 5})";
    // The damage is a number where the path should be a string. The script is the same as before,
    // and its file has not been rewritten since.
    const RunResult r = Start(untilAnswered);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.err.find("DeveloperSettings.Load"), std::string::npos) << r.err;
    // The bad file must still exist under the new name, so that its contents are not lost.
    EXPECT_TRUE(fs::exists(dir_ / "data" / "developer.json.damaged"));
    EXPECT_NE(r.out.find("dependencies: UnavailableMissing"), std::string::npos);
}

// A developer run opens the widgets' playground from the console's tests tab, plays with it and
// comes back to the menu; without --debug there is no console to open it from.
TEST_F(Executable, TheWidgetsDemoOpensFromTheDebugConsoleAndLeadsBackToTheMenu) {
    // The drag goes from x 15 to x 900 at y 360, half the height of a 720 window, so these numbers
    // belong with the --size 1280x720 that both runs pass. The frames between the moves let each
    // position be seen before the next.
    const std::string openConsole = "wait-log 10 end show MainMenu\n"
                                    "down 0 15 360\nframes 2\nmove 0 300 360\nframes 2\nmove 0 900 360\nframes 2\nup 0\n"
                                    "wait 0.6\ntap TESTS\nwait 0.3\n";
    const RunResult r = Start("--debug --size 1280x720 --script " +
                              Script(openConsole + "tap WidgetsDemo\n"
                                                   "wait-log 6 time to load scene 'WidgetsDemo'\n"
                                                   "wait 0.5\ntap CoinsBtn\nwait 0.3\ntap KickBtn\nwait 1.0\n"
                                                   "screenshot " + (dir_ / "widgets.png").string() + "\n"
                                                   "tap BackBtn\nwait-log 6 end show MainMenu\n"));
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(fs::exists(dir_ / "widgets.png"));
    // The same steps at the same size, with --debug as the only option left out. The failure
    // therefore comes from the missing console and not from a drag that lands elsewhere.
    const RunResult plain = Start("--size 1280x720 --script " + Script(openConsole));
    EXPECT_NE(plain.code, 0) << "no console, no tests tab";
}

namespace {

// Splits at commas. An empty text gives no items and a trailing comma adds none, while two commas
// in a row give an empty item between them.
std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> out;
    std::stringstream ss(text);
    for (std::string item; std::getline(ss, item, ',');) out.push_back(item);
    return out;
}

// An item that does not start with a number makes stoi throw, which fails the test.
std::vector<int> Numbers(const std::string& text) {
    std::vector<int> out;
    for (const std::string& s : Split(text)) out.push_back(std::stoi(s));
    return out;
}

}  // namespace

// The last line of a headless tournament holds every seat's total, which must be the sum of its
// points by place (seat count for first, 1 for last, equal for shared places) over the games'
// own match-end lines, in the order of points, then first places, then the last game's place.
TEST_F(Executable, HeadlessTournamentsEndWithTotalsThatAddUpTheirGames) {
    // The order counts: it must equal the list passed to --play, because the reports are matched
    // with these names by position.
    const std::vector<std::string> games = {"Cannons", "KnifesHit", "PingPong"};
    const MiniGamesData catalogue = MiniGamesData::Load();
    for (const std::string& name : games) {
        const MiniGameData* g = catalogue.Find(name);
        if (!g || !HasScene(g->SceneName)) GTEST_SKIP() << name << " has no scene in this build";
    }
#if defined(__SANITIZE_ADDRESS__)
    const std::vector<int> seeds = {1};
#else
    const std::vector<int> seeds = {1, 2, 3, 4, 5};
#endif
    // The ranks are optional here. The fourth group is the list alone, while the third also
    // contains the words before it, so only the fourth is read.
    const std::regex matchForm(R"(match-end game=(\S+) places=(\S+) scores=\S+ seconds=\S+( ranks=(\S+))?.*)");
    const std::regex endForm(R"(tournament-end games=(\S+) standings=(\S+) points=(\S+) ranks=(\S+))");
    // Must agree with the --players 4 in the command below, since the points are worked out from
    // it.
    constexpr int seats = 4;
    for (int seed : seeds) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        fs::remove_all(dir_ / "data");
        const RunResult r = Start("--headless --tournament --play Cannons,KnifesHit,PingPong --players 4 --autoplay "
                                  "--frames 400000 --seed " + std::to_string(seed));
        ASSERT_EQ(r.code, 0) << r.err;
        std::vector<std::string> reports;
        for (const auto& line : Lines(r.out))
            if (line.rfind("match-end", 0) == 0 || line.rfind("tournament-end", 0) == 0) reports.push_back(line);
        // Three games give three match lines and one tournament line, four in all. The checks
        // below rely on this number when they take a report by position.
        ASSERT_EQ(reports.size(), games.size() + 1) << r.out;

        struct Seat {
            int points = 0, firsts = 0, last = 0;
        };
        std::map<std::string, Seat> expected;
        for (std::size_t g = 0; g < games.size(); ++g) {
            std::smatch m;
            ASSERT_TRUE(std::regex_match(reports[g], m, matchForm)) << reports[g];
            EXPECT_EQ(m[1].str(), games[g]) << "the games play in the listed order";
            const std::vector<std::string> places = Split(m[2].str());
            std::vector<int> ranks = m[4].matched ? Numbers(m[4].str()) : std::vector<int>{};
            // A line without ranks means no shared places, so the order of the seats serves as 1,
            // 2, 3, 4.
            if (ranks.empty())
                for (std::size_t i = 0; i < places.size(); ++i) ranks.push_back(static_cast<int>(i) + 1);
            ASSERT_EQ(places.size(), static_cast<std::size_t>(seats)) << reports[g];
            ASSERT_EQ(ranks.size(), places.size()) << reports[g];
            for (std::size_t i = 0; i < places.size(); ++i) {
                // The first mention of a seat creates its entry with zeros, and later games add to
                // the same entry.
                Seat& s = expected[places[i]];
                // With four seats, ranks 1,1,3,4 earn 4, 4, 2 and 1 points: a shared place pays
                // both seats in full.
                s.points += seats - ranks[i] + 1;
                s.firsts += ranks[i] == 1 ? 1 : 0;
                // Overwritten in each game, so after the loop it holds the place in the last one,
                // which decides remaining ties.
                s.last = ranks[i];
            }
        }
        // A seat under a different name in one of the games would have made a fifth entry.
        ASSERT_EQ(expected.size(), static_cast<std::size_t>(seats));

        std::smatch m;
        ASSERT_TRUE(std::regex_match(reports.back(), m, endForm)) << reports.back();
        // Takes everything from the report to the end of the output, so any line printed after it
        // breaks the comparison.
        EXPECT_EQ(r.out.substr(r.out.rfind("tournament-end")), reports.back() + "\n") << "the tournament's line is the last";
        EXPECT_EQ(m[1].str(), "Cannons,KnifesHit,PingPong");
        const std::vector<std::string> standings = Split(m[2].str());
        const std::vector<int> points = Numbers(m[3].str()), ranks = Numbers(m[4].str());
        ASSERT_EQ(standings.size(), static_cast<std::size_t>(seats));
        ASSERT_EQ(points.size(), standings.size());
        ASSERT_EQ(ranks.size(), standings.size());
        // Builds a key that sorts better seats first. Points and first places are negated because
        // more is better, while a lower last place is better as it stands. With 9 points each, two
        // first places give -2 and come before one, which gives -1.
        auto key = [&](const std::string& seat) {
            const Seat& s = expected.at(seat);
            return std::tuple(-s.points, -s.firsts, s.last);
        };
        for (std::size_t i = 0; i < standings.size(); ++i) {
            // Checked before the key is built, since at() throws for an unknown seat. The row
            // above was checked one turn earlier.
            ASSERT_TRUE(expected.count(standings[i])) << standings[i];
            EXPECT_EQ(points[i], expected[standings[i]].points) << standings[i];
            // The first row has none above it to compare with, so its rank is fixed.
            if (i == 0) {
                EXPECT_EQ(ranks[i], 1);
                continue;
            }
            EXPECT_LE(key(standings[i - 1]), key(standings[i])) << "table order";
            // Equal keys share the rank of the row above, and any other row takes its own
            // position: a tie between the first two gives 1,1,3,4.
            EXPECT_EQ(ranks[i], key(standings[i - 1]) == key(standings[i]) ? ranks[i - 1] : static_cast<int>(i) + 1);
        }
        // A set drops repeats, so its size falls short if a seat is listed twice.
        EXPECT_EQ(std::set<std::string>(standings.begin(), standings.end()).size(), standings.size());
    }
}

TEST_F(Executable, TournamentOptionsThatDoNotFitAreRefused) {
    // Code 2 is for options that do not go together, which the words alone show. Code 1 is for
    // names that are not found among the games. The last row ends in a comma, and the empty name
    // after it is refused, not ignored.
    struct Case {
        const char* args;
        int code;
        const char* message;
    } cases[] = {
        {"--tournament", 2, "--tournament needs --play"},
        {"--play Cannons,KnifesHit", 2, "a list needs --tournament"},
        {"--tournament --play Cannons,NoSuchGame", 1, "no mini-game named 'NoSuchGame'"},
        {"--tournament --play Cannons,", 1, "no mini-game named in 'Cannons,'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const RunResult r = Start(std::string("--headless --frames 30 ") + c.args);
        EXPECT_EQ(r.code, c.code);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        // A list with one bad name must not start at all, even though its first game is valid.
        EXPECT_EQ(r.out.find("match-end"), std::string::npos);
    }
}
