// "cornerparty --data-dir DIR save ..." run as players and developers run it: the program itself,
// so the wiring of the skin files into "save show" is checked too.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <nlohmann/json.hpp>

#include "skins/SkinsTest.h"

using skins_test::DataFile;
using skins_test::ReadText;
namespace fs = std::filesystem;

namespace {

// Runs the built cornerparty executable in a shell and checks what its save command prints,
// returns and leaves on disk. Put lays fixture files into the save folder, Run starts a separate
// process on the same root_, and the tests then compare exit code, JSON output and file bytes.
// Test and program share nothing but files, so whatever the program should see must be on disk
// before Run is called. When the executable is absent, the tests are skipped instead of failed.
class SaveCommandProgramTest : public skins_test::SkinsTest {
protected:
    struct Result {
        // Stays -1 when the pipe cannot be opened or the process does not exit normally, so
        // neither can pass for a real exit code, which is never negative.
        int code = -1;
        std::string out;
        std::string err;
    };

    Result Run(const std::string& words) const {
        const std::string program = std::string(CP_BINARY_DIR) + "/cornerparty";
        const std::string errFile = (root_ / "stderr.txt").string();
        // The paths are quoted, but words is not, so the shell splits "set-resource coin 42" into
        // three arguments. popen hands back standard output alone, hence the file for the error
        // text.
        const std::string command =
            "'" + program + "' --data-dir '" + root_.string() + "' save " + words + " 2>'" + errFile + "'";
        Result r;
        FILE* p = ::popen(command.c_str(), "r");
        if (!p) return r;
        char buf[1024];
        while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) r.out.append(buf, n);
        // pclose waits for the process to end, so the error file is complete when it is read
        // below.
        int status = ::pclose(p);
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.err = ReadText(errFile);
        return r;
    }

    void Put(const std::string& fixture, const std::string& name) const {
        fs::create_directories(Folder());
        fs::copy_file(DataFile(fixture), PathOf(name), fs::copy_options::overwrite_existing);
    }

    void SetUp() override {
        SkinsTest::SetUp();
        if (!fs::exists(std::string(CP_BINARY_DIR) + "/cornerparty")) GTEST_SKIP() << "the game program is not built";
    }
};

TEST_F(SaveCommandProgramTest, ShowsEveryFileThatExistsAndSetsAResource) {
    Result empty = Run("show");
    ASSERT_EQ(empty.code, 0) << empty.err;
    EXPECT_EQ(nlohmann::json::parse(empty.out), nlohmann::json::object());

    Result set = Run("set-resource coin 42");
    ASSERT_EQ(set.code, 0) << set.err;
    Put("dotnet_SkinsData", "SkinsData");
    Put("dotnet_SkinsOpenData", "SkinsOpenData");

    Result shown = Run("show");
    ASSERT_EQ(shown.code, 0) << shown.err;
    auto j = nlohmann::json::parse(shown.out);
    ASSERT_TRUE(j.contains("User.dat")) << shown.out;
    EXPECT_EQ(j["User.dat"]["Resources"][0]["Id"], "coin");
    EXPECT_EQ(j["User.dat"]["Resources"][0]["Value"], 42);
    ASSERT_TRUE(j.contains("SkinsData")) << shown.out;
    EXPECT_EQ(j["SkinsData"]["Skins"][0]["Name"], "Fire Fox");
    ASSERT_TRUE(j.contains("SkinsOpenData")) << shown.out;
    EXPECT_TRUE(j["SkinsOpenData"].is_array());
}

// Each damaged file makes the command fail with its name, and no file is moved or changed.
TEST_F(SaveCommandProgramTest, ADamagedFileFailsTheCommandAndStaysAsItIs) {
    struct Case {
        const char* file;
        const char* words;
    };
    const Case cases[] = {{"User.dat", "show"}, {"User.dat", "set-resource coin 1"}, {"SkinsData", "show"},
                          {"SkinsOpenData", "show"}};
    for (const auto& c : cases) {
        // Wiping the folder keeps one case's damaged file out of the next.
        fs::remove_all(Folder());
        Put("dotnet_SkinsData", "SkinsData");
        Put("dotnet_SkinsOpenData", "SkinsOpenData");
        ASSERT_EQ(Run("set-resource gem 3").code, 0);
        std::string bytes = ReadText(PathOf(c.file));
        // Keeping the first half leaves a genuine beginning with the rest cut off.
        bytes.resize(bytes.size() / 2);
        {
            // The inner scope closes the stream, so the bytes are on disk before the program
            // starts.
            std::ofstream out(PathOf(c.file), std::ios::binary | std::ios::trunc);
            out << bytes;
        }
        Result r = Run(c.words);
        EXPECT_NE(r.code, 0) << c.file << " / " << c.words;
        EXPECT_NE(r.err.find(std::string(c.file) + " cannot be read"), std::string::npos) << r.err;
        EXPECT_EQ(ReadText(PathOf(c.file)), bytes) << c.file;
        EXPECT_FALSE(fs::exists(PathOf(std::string(c.file) + ".damaged"))) << c.file;
    }
}

}  // namespace
