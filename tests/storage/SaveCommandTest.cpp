// The "save" support command: show and set-resource, and damaged files left untouched.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "StorageTest.h"
#include "framework/progress/UserData.h"
#include "framework/progress/UserDataController.h"
#include "framework/services/save/SaveCommand.h"

using org::quorvel::framework::services::LoadStatus;
using org::quorvel::framework::services::RegisterSaveFileDecoder;
using org::quorvel::framework::services::RunSaveCommand;
using org::quorvel::framework::services::ServiceSaveData;
using storage_test::ReadAll;
using storage_test::StorageTest;
using storage_test::WriteAll;
namespace fs = std::filesystem;

class SaveCommandTest : public StorageTest {
protected:
    // UserDataController is a single shared instance, so it is dropped after each test, and
    // dropped first, while the temporary folder still exists.
    void TearDown() override {
        UserDataController::ResetInstance();
        StorageTest::TearDown();
    }
    struct Result {
        int code;
        std::string out;
        std::string err;
    };
    // Runs the command in this process and returns its exit code with both streams. Each capture
    // is closed right after the call, so the next Run starts with empty output.
    static Result Run(std::vector<std::string> args) {
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        int code = RunSaveCommand(args);
        std::string out = ::testing::internal::GetCapturedStdout();
        std::string err = ::testing::internal::GetCapturedStderr();
        return {code, out, err};
    }
};

TEST_F(SaveCommandTest, ShowPrintsTheRecordsThatExist) {
    // With no save files the output is still valid JSON, an empty object, and the exit code is 0.
    Result empty = Run({"show"});
    EXPECT_EQ(empty.code, 0);
    EXPECT_EQ(nlohmann::json::parse(empty.out), nlohmann::json::object());

    UserData u;
    u.Resources = {{"coin", 12}, {"名前", -1}};
    ServiceSaveData::Save(u, "User.dat");
    // A leading "save" is accepted: this call means the same as {"show"} above.
    Result shown = Run({"save", "show"});
    ASSERT_EQ(shown.code, 0) << shown.err;
    auto j = nlohmann::json::parse(shown.out);
    EXPECT_EQ(j["User.dat"]["Name"], "");
    EXPECT_EQ(j["User.dat"]["Resources"][0]["Id"], "coin");
    EXPECT_EQ(j["User.dat"]["Resources"][1]["Value"], -1);
    // Indexing a non-const json by a missing key yields null, so this holds for a written null and
    // for a key left out.
    EXPECT_TRUE(j["User.dat"]["MiniGamesStatisticData"].is_null());
}

TEST_F(SaveCommandTest, SetResourceSavesAsTheGameDoes) {
    UserData u;
    u.Resources = {{"gem", 4}};
    ServiceSaveData::Save(u, "User.dat");
    // "coin" is not in the record yet, so it is appended after "gem"; the value may be negative.
    Result set = Run({"set-resource", "coin", "-7"});
    ASSERT_EQ(set.code, 0) << set.err;
    auto saved = ServiceSaveData::Load<UserData>("User.dat");
    ASSERT_NE(saved, nullptr);
    ASSERT_EQ(saved->Resources.size(), 2u);
    EXPECT_EQ(saved->Resources[0].Id, "gem");
    EXPECT_EQ(saved->Resources[1].Id, "coin");
    EXPECT_EQ(saved->Resources[1].Value, -7);

    Result fresh = Run({"set-resource", "player1", "3"});
    EXPECT_EQ(fresh.code, 0);
}

TEST_F(SaveCommandTest, BadUsageIsRefused) {
    // Each list breaks one rule: no command, a surplus or missing argument, a value that is no
    // number, 99999999999 above the 32-bit limit of 2147483647, an empty id, an unknown command.
    const std::vector<std::vector<std::string>> cases = {
        {}, {"show", "extra"}, {"set-resource", "coin"}, {"set-resource", "coin", "many"},
        {"set-resource", "coin", "99999999999"}, {"set-resource", "", "1"}, {"erase"},
    };
    for (const auto& args : cases) {
        Result r = Run(args);
        EXPECT_EQ(r.code, 2);
        EXPECT_NE(r.err.find("usage"), std::string::npos);
    }
    // The refused set-resource calls must not have created the record either.
    EXPECT_FALSE(ServiceSaveData::IsExists("User.dat"));
}

TEST_F(SaveCommandTest, ADamagedFileIsReportedAndLeftAsItIs) {
    const std::vector<std::uint8_t> junk = {0, 1, 0, 0, 0, 0xff, 0xff};
    WriteAll(PathOf("User.dat"), junk);
    // Exit code 1 stands for an unreadable file, 2 for bad usage. Unlike ServiceSaveData::Load,
    // neither command moves the file to a .damaged name, so the second pass still finds the same
    // bytes.
    for (const auto& args : {std::vector<std::string>{"show"}, std::vector<std::string>{"set-resource", "coin", "1"}}) {
        Result r = Run(args);
        EXPECT_EQ(r.code, 1) << args[0];
        EXPECT_NE(r.err.find("User.dat cannot be read"), std::string::npos) << r.err;
        EXPECT_EQ(ReadAll(PathOf("User.dat")), junk);
        EXPECT_FALSE(fs::exists(PathOf("User.dat.damaged")));
    }
}

TEST_F(SaveCommandTest, OtherFilesCanBeAddedToShow) {
    // A decoder hands over JSON text and a status; show places that JSON under the registered file
    // name. Missing is returned before the optional is dereferenced.
    RegisterSaveFileDecoder("Notes.json", [](std::string& json, std::string& error) {
        auto text = ServiceSaveData::LoadText("Notes.json");
        if (!text) return LoadStatus::Missing;
        json = *text;
        return LoadStatus::Loaded;
    });
    ServiceSaveData::SaveText(R"({"a": 1})", "Notes.json");
    Result r = Run({"show"});
    ASSERT_EQ(r.code, 0);
    EXPECT_EQ(nlohmann::json::parse(r.out)["Notes.json"]["a"], 1);
    ServiceSaveData::RemoveFile("Notes.json");
}
