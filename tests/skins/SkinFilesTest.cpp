// The skin files against the .NET formatter, and "save show".
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "framework/progress/ResourcesConfigData.h"
#include "framework/progress/UserDataController.h"
#include "framework/services/save/SaveCommand.h"
#include "framework/services/save/ServiceSaveData.h"
#include "skins/SkinSaveDecoders.h"
#include "skins/SkinSaveRecords.h"
#include "skins/SkinsTest.h"

using org::quorvel::framework::services::LoadStatus;
using org::quorvel::framework::services::ServiceSaveData;
using skins_test::DataFile;
using skins_test::ReadText;
using skins_test::SkinsTest;
namespace fs = std::filesystem;

namespace {

// The text form tools/nrbf/SkinsNrbfTool.cs prints for the same records.
std::string Canonical(const SavedColoredSkinsData& data) {
    // One line per skin holds each field, so comparing two strings compares whole records, order
    // included. A skin without colours ends right after its third bar, as in "102|Ünï ✓
    // 名前|Bunny|".
    std::ostringstream out;
    out << "Skins\n";
    for (const auto& s : data.Skins) {
        out << s.Id << '|' << s.Name << '|' << s.SkinName << '|';
        for (const auto& c : s.Colors) out << c.Name << ':' << c.R << ',' << c.G << ',' << c.B << ',' << c.A << ';';
        out << '\n';
    }
    return out.str();
}

// The open list in the same manner: a heading, then name=1 or name=0 in list order, so repeated
// names and their order count in a comparison too.
std::string Canonical(const SkinOpenList& data) {
    std::ostringstream out;
    out << "Open\n";
    for (const auto& r : data) out << r.Name << '=' << (r.IsOpen ? 1 : 0) << '\n';
    return out.str();
}

class SkinFilesTest : public SkinsTest {
protected:
    // Puts a fixture into the save folder under the name the loader looks for. The folder is
    // created first because copy_file makes no directories, and overwriting lets a loop reuse the
    // same target names.
    void Copy(const std::string& fixture, const std::string& name) {
        fs::create_directories(Folder());
        fs::copy_file(DataFile(fixture), PathOf(name), fs::copy_options::overwrite_existing);
    }
};

// In the formatter's default style and in its compact one (class records without member types).
TEST_F(SkinFilesTest, ReadsFilesWrittenByTheDotNetFormatter) {
    // The suffix picks one pair of fixtures per turn. Both pairs are copied to the same two names
    // and must decode to identical records.
    for (const std::string style : {"", "_untyped"}) {
        SCOPED_TRACE("style" + style);
        Copy("dotnet_SkinsData" + style, "SkinsData");
        Copy("dotnet_SkinsOpenData" + style, "SkinsOpenData");

        auto skins = ServiceSaveData::Load<SavedColoredSkinsData>("SkinsData");
        ASSERT_NE(skins, nullptr);
        EXPECT_EQ(Canonical(*skins),
                  "Skins\n"
                  "101|Fire Fox|Fox|Body:255,90,78,255;Head:127,127,127,255;Ears:0,0,0,0;\n"
                  "102|Ünï ✓ 名前|Bunny|\n"
                  "9999||Robot|\n");
        auto open = ServiceSaveData::Load<SkinOpenList>("SkinsOpenData");
        ASSERT_NE(open, nullptr);
        EXPECT_EQ(Canonical(*open), "Open\nBuddy=1\nFox=0\nGone=1\n");

        // And the controller takes them as they are.
        SkinsData catalogue;
        catalogue.Skins.resize(1);
        catalogue.Skins[0].Name = "Buddy";
        ColoredSkinsData none;
        SkinsController& c = SkinsController::Instance();
        c.Init(&catalogue, &none);
        // The controller is not reset between the two styles, so on the second turn this also
        // shows that Init replaces the earlier list: three skins, not six.
        ASSERT_EQ(c.UserColoredSkinsData().Skins.size(), 3u);
        // Index 1 is Head. The file keeps channels as whole numbers from 0 to 255 and the
        // controller as fractions, so 127 becomes 127/255, about 0.498.
        EXPECT_NEAR(c.GetColoredSkinData(101)->Colors[1].Color.g, 127 / 255.0, 1e-6);
        // Still the three entries of the file: Buddy, the one catalogue skin, already has its
        // entry, so nothing is added.
        EXPECT_EQ(c.SkinsOpenData().size(), 3u);
        // No catalogue skin is called Gone, yet its saved entry is kept and still answers as open.
        EXPECT_TRUE(c.IsOpen("Gone"));
        EXPECT_TRUE(errors_.empty());
    }
}

// The coloured skins' JSON file: a number that is no whole 32-bit value refuses the file instead
// of being converted (the fuzzer's 79-digit id was undefined behaviour).
TEST(SkinJsonRecord, NumbersThatAreNoWholeValueRefuseTheFile) {
    using org::quorvel::framework::services::JsonRecord;
    // Pastes both numbers into the JSON as raw text, so a case can hold digits that no C++ integer
    // could carry.
    const auto file = [](const std::string& id, const std::string& red) {
        return R"({"Skins": [{"Id": )" + id + R"(, "Name": "Tomato", "SkinName": "Buddy", "Colors": [{"Name": "Body", "R": )" + red +
               R"(, "G": 2, "B": 3, "A": 255}]}]})";
    };
    // The refused values each break one rule: 2147483648 is one above the largest signed 32-bit
    // number, 1.5 has a fraction, and -1e300 is far out of range. Some cases spoil the id and
    // others the red channel, so both fields are covered.
    struct Case {
        std::string id, red;
        bool read;
    } cases[] = {
        {"7", "200", true},
        {"8155555555555555555555555555555555555555555555555555555555555555555555555555555", "1", false},
        {"2147483648", "1", false},
        {"7", "1.5", false},
        {"7", "-1e300", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id + " / " + c.red);
        SavedColoredSkinsData skins;
        EXPECT_EQ(JsonRecord<SavedColoredSkinsData>::Read(file(c.id, c.red), skins), c.read);
        // The contents are checked just for a file that was read; what a refused Read leaves in
        // skins is not part of this test.
        if (c.read) {
            EXPECT_EQ(skins.Skins.at(0).Colors.at(0).R, 200);
        }
    }
}

// Unreadable skin files of every sort: the lists start as on a first run, the error is logged,
// the player's bytes are kept beside, never overwritten by the next save, and the coins and
// gems in the player's own record are not touched.
TEST_F(SkinFilesTest, DamagedFilesLoadAsNoRecordAndAreKeptAside) {
    struct Case {
        const char* name;
        // Makes the bad bytes for one file from its own good bytes and those of the other skin
        // file. The lambdas capture nothing, which lets them convert to this plain function
        // pointer.
        std::string (*bytes)(const std::string& good, const std::string& other);
    };
    // The first case swaps the two files, so each holds a well-formed record of the wrong type.
    // Checking that the bytes parse would not be enough to refuse it.
    const Case cases[] = {
        {"another kind", [](const std::string&, const std::string& other) { return other; }},
        {"truncated", [](const std::string& good, const std::string&) { return good.substr(0, good.size() / 2); }},
        {"garbage", [](const std::string&, const std::string&) { return std::string("not a record at all"); }},
        {"empty", [](const std::string&, const std::string&) { return std::string(); }},
    };
    const std::string skinsBytes = ReadText(DataFile("dotnet_SkinsData"));
    const std::string openBytes = ReadText(DataFile("dotnet_SkinsOpenData"));
    SkinsData catalogue;
    catalogue.Skins.resize(1);
    catalogue.Skins[0].Name = "Buddy";
    ColoredSkinsData none;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(Folder());
        fs::create_directories(Folder());
        const std::string badSkins = c.bytes(skinsBytes, openBytes);
        // The arguments trade places here, so in the swapped case SkinsOpenData receives the bytes
        // of SkinsData.
        const std::string badOpen = c.bytes(openBytes, skinsBytes);
        // The temporary stream is closed at the end of the statement, so the file is complete
        // before the controller loads it.
        std::ofstream(PathOf("SkinsData"), std::ios::binary) << badSkins;
        std::ofstream(PathOf("SkinsOpenData"), std::ios::binary) << badOpen;
        ResourcesConfigData resources;
        resources.Resources = {{"coin", "", nullptr, 0}, {"gem", "", nullptr, 0}};
        // The singleton outlives a loop turn, so it is reset and filled again now that the folder
        // behind it has been wiped.
        UserDataController::ResetInstance();
        UserDataController::Instance().Init(nullptr, nullptr, &resources);
        UserDataController::Instance().SetResource("coin", 1234);
        UserDataController::Instance().SetResource("gem", 56);
        // Taken before the skins controller runs, so the comparison at the end of the turn catches
        // any write it causes to the player's own record.
        const std::string userBytes = ReadText(PathOf(std::string(UserDataController::FILENAME)));
        // Cleared so that the messages looked for below can come from this turn's skin loading
        // alone, not from an earlier case.
        errors_.clear();
        SkinsController::ResetInstance();
        SkinsController& controller = SkinsController::Instance();
        controller.Init(&catalogue, &none);
        EXPECT_TRUE(controller.UserColoredSkinsData().Skins.empty());
        // The fresh list is seeded from the catalogue: its one skin, Buddy, present and open.
        ASSERT_EQ(controller.SkinsOpenData().size(), 1u);
        EXPECT_TRUE(controller.IsOpen("Buddy"));
        EXPECT_TRUE(ErrorLogged("SkinsData cannot be read"));
        EXPECT_TRUE(ErrorLogged("SkinsOpenData cannot be read"));
        EXPECT_EQ(ReadText(PathOf("SkinsData.damaged")), badSkins);
        EXPECT_EQ(ReadText(PathOf("SkinsOpenData.damaged")), badOpen);

        controller.UnlockSkin("Buddy");  // a change saves fresh files beside the kept ones
        EXPECT_TRUE(Exists("SkinsData"));
        EXPECT_EQ(ReadText(PathOf("SkinsData.damaged")), badSkins);
        EXPECT_EQ(UserDataController::Instance().GetResourceValue("coin"), 1234);
        EXPECT_EQ(UserDataController::Instance().GetResourceValue("gem"), 56);
        EXPECT_EQ(ReadText(PathOf(std::string(UserDataController::FILENAME))), userBytes);
    }
}

// Our files read by the .NET formatter itself; skipped where Mono is not installed.
TEST_F(SkinFilesTest, FilesWeWriteAreReadByTheDotNetFormatter) {
    // The shell returns 0 only if both commands are found. Both are needed, because the tool is
    // compiled from source here and then run.
    if (std::system("command -v mcs >/dev/null 2>&1 && command -v mono >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "Mono is not installed";
    const std::string exe = (root_ / "SkinsNrbfTool.exe").string();
    ASSERT_EQ(std::system(("mcs -nologo -out:" + exe + " " + std::string(CP_TEST_DATA_DIR) + "/../../tools/nrbf/SkinsNrbfTool.cs" + " >/dev/null").c_str()), 0);

    SavedColoredSkinsData skins;
    skins.Skins.push_back({101, "Fire Fox", "Fox", {{"Body", 255, 90, 78, 255}, {"Head", 127, 127, 127, 255}}});
    skins.Skins.push_back({102, "Ünï ✓ 名前", "Bunny", {}});
    skins.Skins.push_back({9999, "", "Robot", {{"Visor", 0, 0, 0, 0}}});
    // Buddy appears twice with opposite values. Both entries must survive in place, giving
    // Buddy=1, Fox=0, Buddy=0; a reader or writer that merged them by name would fail here.
    SkinOpenList open{{"Buddy", true}, {"Fox", false}, {"Buddy", false}};
    ASSERT_TRUE(ServiceSaveData::Save(skins, "SkinsData"));
    ASSERT_TRUE(ServiceSaveData::Save(open, "SkinsOpenData"));

    // Returns what the tool prints for one saved file and checks its exit code as well. If the
    // pipe cannot be opened the result has no text, which fails the comparison below, since
    // Canonical starts with a heading.
    auto dump = [&](const std::string& file) {
        std::string out;
        FILE* p = ::popen(("mono " + exe + " dump " + PathOf(file)).c_str(), "r");
        if (!p) return out;
        char buf[512];
        while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
        EXPECT_EQ(::pclose(p), 0) << file;
        return out;
    };
    EXPECT_EQ(dump("SkinsData"), Canonical(skins));
    EXPECT_EQ(dump("SkinsOpenData"), Canonical(open));
}

TEST_F(SkinFilesTest, SaveShowPrintsTheSkinFilesWhenTheyExist) {
    // This test calls RunSaveCommand inside its own process, so it has to register the decoders
    // itself. SaveCommandProgramTest covers the program's own registration.
    RegisterSkinsSaveFileDecoders();
    auto show = [] {
        ::testing::internal::CaptureStdout();
        int code = org::quorvel::framework::services::RunSaveCommand({"show"});
        // Pushes out what is still buffered in stdout before the capture ends, so the command's
        // text belongs to this call.
        std::fflush(stdout);
        return std::make_pair(code, ::testing::internal::GetCapturedStdout());
    };
    auto [emptyCode, empty] = show();
    EXPECT_EQ(emptyCode, 0);
    // A file that does not exist is left out of the output instead of being listed without
    // content.
    EXPECT_EQ(empty.find("SkinsData"), std::string::npos) << empty;

    Copy("dotnet_SkinsData", "SkinsData");
    Copy("dotnet_SkinsOpenData", "SkinsOpenData");
    auto [code, text] = show();
    EXPECT_EQ(code, 0);
    // The quotation marks are part of the search text, so the name has to appear as a JSON string,
    // not merely inside a message.
    EXPECT_NE(text.find("\"SkinsData\""), std::string::npos) << text;
    EXPECT_NE(text.find("\"SkinsOpenData\""), std::string::npos) << text;
    EXPECT_NE(text.find("Fire Fox"), std::string::npos) << text;
    EXPECT_NE(text.find("\"Gone\""), std::string::npos) << text;
}

}  // namespace
