// Files are interchangeable with the .NET binary formatter (Mono's): ours load there, theirs here.
// Skipped where Mono's compiler and runtime are not installed.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "StorageTest.h"
#include "framework/progress/UserData.h"

namespace nrbf = org::quorvel::framework::services::nrbf;
using org::quorvel::framework::services::BinaryRecord;
using org::quorvel::framework::services::ServiceSaveData;
using storage_test::ReadAll;
using storage_test::StorageTest;
using storage_test::WriteAll;
namespace fs = std::filesystem;

namespace {

// The shell's "command -v" exits with zero only when it finds the name, and since its output is
// discarded, that status is the whole answer.
bool Have(const char* tool) {
    std::string command = "command -v ";
    command += tool;
    command += " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

// The parts are joined without quoting, so tool and path must contain no spaces or other
// characters the shell treats specially.
std::string Mono(const std::string& tool, const char* verb, const std::string& path) {
    std::string command = "mono ";
    command += tool;
    command += ' ';
    command += verb;
    command += ' ';
    command += path;
    return command;
}

// Standard error is folded into the captured text so that a failed assertion can print it. The
// result is the wait status from pclose, not a plain exit code, so compare it only with zero. If
// the pipe cannot be opened, the result is -1 and out stays untouched.
int Shell(const std::string& command, std::string* out = nullptr) {
    std::FILE* p = ::popen((command + " 2>&1").c_str(), "r");
    if (!p) return -1;
    char buf[4096];
    std::size_t n;
    std::string text;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) text.append(buf, n);
    int status = ::pclose(p);
    if (out) *out = text;
    return status;
}

}  // namespace

class NrbfInteropTest : public StorageTest {
protected:
    static void SetUpTestSuite() {
        if (!Have("mcs") || !Have("mono")) return;
        // One copy per test process: ctest runs the cases of this suite side by side.
        tool_ = (fs::temp_directory_path() / ("cp_nrbf_tool_" + std::to_string(::getpid()) + ".exe")).string();
        std::string command = "mcs -nologo -out:";
        command += tool_;
        command += ' ';
        command += CP_TEST_DATA_DIR;
        command += "/../../tools/nrbf/NrbfTool.cs";
        std::string log;
        // An emptied path makes the assertion in SetUp fail with the compiler's text, so a tool
        // that does not build counts as a failure and not as a skip.
        if (Shell(command, &log) != 0) {
            buildError_ = log;
            tool_.clear();
        }
    }
    static void TearDownTestSuite() {
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing during teardown.
        if (!tool_.empty()) fs::remove(tool_, ec);
    }
    void SetUp() override {
        StorageTest::SetUp();
        // This check must come before the assertion below, because tool_ is also empty when Mono
        // is absent.
        if (!Have("mcs") || !Have("mono")) GTEST_SKIP() << "Mono (mcs, mono) is not installed";
        ASSERT_FALSE(tool_.empty()) << buildError_;
    }
    static inline std::string tool_;
    static inline std::string buildError_;
};

TEST_F(NrbfInteropTest, OurUserFileLoadsInDotNet) {
    UserData u;
    u.Name = "Zoë ✓";
    u.Resources = {{"coin", 150}, {"名前", -5}, {"coin2", 2147483647}};
    u.MiniGamesStatisticData.emplace();
    u.MiniGamesStatisticData->Games = {{2, 61}};
    nrbf::Document doc;
    doc.root = BinaryRecord<UserData>::Write(doc, u);
    // Spare capacity in the list, as .NET itself writes it.
    const nrbf::Node* list = doc.root.node->Member("Resources")->node;
    // Only the slots of the backing array grow. The list's own count is left alone, so the dump
    // below must still show three entries.
    const_cast<nrbf::Node*>(list->Member("_items")->node)->values.resize(8);
    ASSERT_TRUE(ServiceSaveData::SaveDocument(doc, "User.dat"));

    std::string out;
    ASSERT_EQ(Shell(Mono(tool_, "dump", PathOf("User.dat")), &out), 0) << out;
    EXPECT_EQ(out, "Name=Zoë ✓\nResources=coin:150;名前:-5;coin2:2147483647;\nStats=2/61;\n");

    UserData bare;
    ASSERT_TRUE(ServiceSaveData::Save(bare, "Bare.dat"));
    ASSERT_EQ(Shell(Mono(tool_, "dump", PathOf("Bare.dat")), &out), 0) << out;
    // Unset statistics must arrive in .NET as null, not as an empty record.
    EXPECT_EQ(out, "Name=\nResources=\nStats=<null>\n");
}

TEST_F(NrbfInteropTest, FreshDotNetFilesDecodeHere) {
    std::string dir = root_.string() + "/dotnet";
    std::string out;
    ASSERT_EQ(Shell(Mono(tool_, "fixtures", dir), &out), 0) << out;
    std::vector<std::uint8_t> bytes = ReadAll(dir + "/dotnet_user.dat");
    WriteAll(PathOf("User.dat"), bytes);
    auto user = ServiceSaveData::Load<UserData>("User.dat");
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(user->Name, "player1");
    ASSERT_EQ(user->Resources.size(), 5u);
    EXPECT_EQ(user->Resources[3].Id, "Ünïcødé ✓ 名前");
    // And back: what we save from it reads the same in .NET.
    ASSERT_TRUE(ServiceSaveData::Save(*user, "User.dat"));
    ASSERT_EQ(Shell(Mono(tool_, "dump", PathOf("User.dat")), &out), 0) << out;
    // The values of coin2's kind of extreme appear here too: 2147483647 and -2147483648 are both
    // ends of the 32-bit range, and they must survive the trip through our reader and writer.
    EXPECT_EQ(out,
              "Name=player1\nResources=coin:150;player1:3;gem:-20;Ünïcødé ✓ 名前:2147483647;xp:-2147483648;\n"
              "Stats=7/420;\n");
}
