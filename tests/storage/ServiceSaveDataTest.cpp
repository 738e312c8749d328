// File storage: paths, atomic replacement, damaged files kept aside, the other file forms.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <csignal>

#include "StorageTest.h"
#include "engine/render/ImageData.h"
#include "framework/progress/ResourcesConfigData.h"
#include "framework/progress/UserData.h"

using org::quorvel::framework::services::LoadStatus;
using org::quorvel::framework::services::ServiceSaveData;
using storage_test::ReadAll;
using storage_test::StorageTest;
using storage_test::WriteAll;
namespace fs = std::filesystem;
namespace nrbf = org::quorvel::framework::services::nrbf;

namespace {

// The name holds a non-ASCII letter and one value is negative, so text encoding and sign are
// covered by each round trip. The statistics stay unset.
UserData Sample() {
    UserData u;
    u.Name = "Zoë";
    u.Resources = {{"coin", 30}, {"gem", -4}, {"player2", 7}};
    return u;
}

// Compares name and resources in full, but of the statistics only whether they are present; a test
// that fills them must check their contents itself.
void ExpectSame(const UserData& a, const UserData& b) {
    EXPECT_EQ(a.Name, b.Name);
    // A fatal check leaves this helper at once, which keeps the loop below from indexing past the
    // end of a shorter list.
    ASSERT_EQ(a.Resources.size(), b.Resources.size());
    for (std::size_t k = 0; k < a.Resources.size(); ++k) {
        EXPECT_EQ(a.Resources[k].Id, b.Resources[k].Id);
        EXPECT_EQ(a.Resources[k].Value, b.Resources[k].Value);
    }
    EXPECT_EQ(a.MiniGamesStatisticData.has_value(), b.MiniGamesStatisticData.has_value());
}

}  // namespace

using ServiceSaveDataTest = StorageTest;

TEST_F(ServiceSaveDataTest, PathsLiveUnderThePackageFolder) {
    EXPECT_EQ(ServiceSaveData::GetPath("User.dat"), PathOf("User.dat"));
    EXPECT_EQ(ServiceSaveData::GetPath("cache/a.txt"), PathOf("cache/a.txt"));
    // The new identifier shows in the very next path, so GetPath must follow the current
    // identifier instead of one remembered from an earlier call.
    engine::Application::setIdentifier("com.example.other");
    EXPECT_EQ(ServiceSaveData::GetPath("User.dat"), root_.string() + "/com.example.other/User.dat");
}

TEST_F(ServiceSaveDataTest, CombinePathJoinsWithSingleSlashes) {
    // Empty parts are skipped without leaving a double slash, a slash already at the end of a part
    // is not doubled, and one at the end of the last part is kept. No parts at all give an empty
    // string.
    struct Case {
        std::vector<std::string> parts;
        std::string expected;
    } const cases[] = {
        {{"a", "b/", "c"}, "a/b/c"},
        {{"a", "", "c"}, "a/c"},
        {{"a/", "b"}, "a/b"},
        {{"a", "b/"}, "a/b/"},
        {{"/root", "x.dat"}, "/root/x.dat"},
        {{}, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ServiceSaveData::CombinePath(c.parts), c.expected);
    EXPECT_EQ(ServiceSaveData::CombinePath({"a", "b/", "c"}), "a/b/c");
}

TEST_F(ServiceSaveDataTest, CreateDirectoryRecursiveLeavesTheFileNameOut) {
    std::string base = root_.string();
    // With true the last component counts as a file name, so only /a/b is made; with false, as
    // below, the whole path is a folder to create.
    ServiceSaveData::CreateDirectoryRecursive(base + "/a/b/c.dat", true);
    EXPECT_TRUE(fs::is_directory(base + "/a/b"));
    EXPECT_FALSE(fs::exists(base + "/a/b/c.dat"));
    ServiceSaveData::CreateDirectoryRecursive(base + "/d/e", false);
    EXPECT_TRUE(fs::is_directory(base + "/d/e"));
}

TEST_F(ServiceSaveDataTest, LoadOfMissingFileReturnsNothingAndCreatesNothing) {
    EXPECT_EQ(ServiceSaveData::Load<UserData>("User.dat"), nullptr);
    EXPECT_EQ(ServiceSaveData::LoadJson<UserData>("User.json"), nullptr);
    EXPECT_FALSE(ServiceSaveData::LoadText("notes.txt").has_value());
    EXPECT_EQ(ServiceSaveData::LoadTexture("skin_1.png"), nullptr);
    // Looking for a file must not create the storage folder, and a missing file is an ordinary
    // result that logs no error.
    EXPECT_FALSE(fs::exists(Folder()));
    EXPECT_TRUE(errors_.empty());
}

TEST_F(ServiceSaveDataTest, SaveInAFreshInstallationCreatesTheFolder) {
    ASSERT_FALSE(fs::exists(Folder()));
    ASSERT_TRUE(ServiceSaveData::Save(Sample(), "User.dat"));
    EXPECT_TRUE(ServiceSaveData::IsExists("User.dat"));
    // No .tmp file may stay beside the finished one after a successful save.
    EXPECT_FALSE(fs::exists(PathOf("User.dat.tmp")));
    auto loaded = ServiceSaveData::Load<UserData>("User.dat");
    ASSERT_NE(loaded, nullptr);
    ExpectSame(*loaded, Sample());
    ServiceSaveData::RemoveFile("User.dat");
    EXPECT_FALSE(ServiceSaveData::IsExists("User.dat"));
    ServiceSaveData::RemoveFile("User.dat");  // absent: nothing happens
}

TEST_F(ServiceSaveDataTest, ListWithSpareCapacityAndStatisticsRoundTrip) {
    UserData u = Sample();
    u.MiniGamesStatisticData.emplace();
    // An all-zero entry follows a filled one, so dropping empty-looking entries would change the
    // count checked below.
    u.MiniGamesStatisticData->Games = {{3, 90}, {0, 0}};
    ASSERT_TRUE(ServiceSaveData::Save(u, "User.dat"));
    auto loaded = ServiceSaveData::Load<UserData>("User.dat");
    ASSERT_NE(loaded, nullptr);
    ExpectSame(*loaded, u);
    ASSERT_EQ(loaded->MiniGamesStatisticData->Games.size(), 2u);
    EXPECT_EQ(loaded->MiniGamesStatisticData->Games[0].GameplayTimeSeconds, 90);
}

// One kind of unreadable file. The bytes come from a plain function called inside the test, so
// data files are read only when a case runs, not while the suite is being registered. The name
// becomes part of the test name, so it may hold only letters, digits and underscores.
struct DamagedCase {
    const char* name;
    std::vector<std::uint8_t> (*bytes)();
};

class DamagedUserFileTest : public StorageTest, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedUserFileTest, IsKeptAsideLoggedAndLoadsAsNothing) {
    std::vector<std::uint8_t> bytes = GetParam().bytes();
    WriteAll(PathOf("User.dat"), bytes);

    // Load does three things with an unreadable file: it returns null, logs an error with the file
    // name and renames the file, bytes unchanged, to User.dat.damaged.
    EXPECT_EQ(ServiceSaveData::Load<UserData>("User.dat"), nullptr);
    EXPECT_TRUE(ErrorLogged("User.dat"));
    EXPECT_FALSE(fs::exists(PathOf("User.dat")));
    EXPECT_EQ(ReadAll(PathOf("User.dat.damaged")), bytes);

    // A second damaged file does not replace the first one kept.
    WriteAll(PathOf("User.dat"), bytes);
    // The first .damaged name is taken now, so this copy gets the suffix .1 and both remain.
    EXPECT_EQ(ServiceSaveData::Load<UserData>("User.dat"), nullptr);
    EXPECT_EQ(ReadAll(PathOf("User.dat.damaged")), bytes);
    EXPECT_EQ(ReadAll(PathOf("User.dat.damaged.1")), bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, DamagedUserFileTest,
    ::testing::Values(
        DamagedCase{"empty", [] { return std::vector<std::uint8_t>{}; }},
        DamagedCase{"garbage", [] { return std::vector<std::uint8_t>{'n', 'o', 't', ' ', 'a', ' ', 's', 'a', 'v', 'e'}; }},
        DamagedCase{"truncated",
                    [] {
                        // Half of a valid record: the start is intact, and the damage shows only
                        // when reading runs out of bytes.
                        auto b = ReadAll(storage_test::DataFile("dotnet_user.dat"));
                        b.resize(b.size() / 2);
                        return b;
                    }},
        DamagedCase{"json", [] { std::string t = "{\"Name\": \"\"}"; return std::vector<std::uint8_t>(t.begin(), t.end()); }},
        DamagedCase{"other_record", [] { return ReadAll(storage_test::DataFile("dotnet_other_record.dat")); }}),
    [](const auto& info) { return std::string(info.param.name); });

// A process killed at any moment of replacing a file leaves the previous or the new record, whole.
TEST_F(ServiceSaveDataTest, AProcessKilledWhileSavingLeavesAWholeRecord) {
    // Records of long texts, encoded once, so that the child spends its time writing files and
    // the kill lands inside a write.
    auto encoded = [](int value) {
        UserData u;
        // 32 << 20 is 33554432 characters, all 'b' for value 1 and all 'c' for value 2. The same
        // value also stands in the first and last resource, so a file mixed from both records
        // would contradict itself.
        u.Name = std::string(32 << 20, static_cast<char>('a' + value));
        u.Resources = {{"first", value}, {"last", value}};
        nrbf::Document doc;
        doc.root = org::quorvel::framework::services::BinaryRecord<UserData>::Write(doc, u);
        return nrbf::Write(doc);
    };
    const std::vector<std::uint8_t> first = encoded(1), second = encoded(2);
    const std::string path = ServiceSaveData::GetPath("User.dat");
    // A whole record is on disk before the first fork. From then on Missing would be a failure
    // too, since replacing a file must not leave a moment without one.
    ASSERT_TRUE(ServiceSaveData::WriteFileAtomic(path, first));
    // The uneven delays from 1 to 72 ms let the kill land at different points of the write and
    // replace cycle.
    for (int delayMs : {1, 4, 9, 15, 22, 30, 39, 49, 60, 72}) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child starts with the second record, then alternates, so the content changes
            // with each write. The loop has no exit: the child must never return into the test
            // framework, where it would run the rest of the tests and the cleanup of the parent's
            // folder.
            for (int k = 0;; ++k) ServiceSaveData::WriteFileAtomic(path, k % 2 ? first : second);
        }
        ::usleep(static_cast<useconds_t>(delayMs) * 1000);
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        // The child has been waited for, so nothing is writing any more when the file is read.
        std::unique_ptr<UserData> loaded;
        std::string error;
        // TryLoad is used because it leaves a damaged file in place and gives its reason in error,
        // which goes into the failure message.
        ASSERT_EQ(ServiceSaveData::TryLoad<UserData>("User.dat", loaded, &error), LoadStatus::Loaded)
            << "killed after " << delayMs << " ms: " << error;
        ASSERT_EQ(loaded->Resources.size(), 2u);
        // Either record is acceptable, as the kill may fall before or after the replacement; what
        // counts is that the first value, the last value and the name agree.
        const int value = loaded->Resources.front().Value;
        EXPECT_TRUE(value == 1 || value == 2);
        EXPECT_EQ(loaded->Resources.back().Value, value);
        EXPECT_EQ(loaded->Name, std::string(32 << 20, static_cast<char>('a' + value)));
    }
}

TEST_F(ServiceSaveDataTest, TryLoadReportsDamageWithoutMovingTheFile) {
    WriteAll(PathOf("User.dat"), {0, 1, 2});
    std::unique_ptr<UserData> out;
    std::string error;
    // TryLoad only reports: the caller gets Damaged and a reason, while the file keeps its name.
    // Load, by contrast, renames it.
    EXPECT_EQ(ServiceSaveData::TryLoad<UserData>("User.dat", out, &error), LoadStatus::Damaged);
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(fs::exists(PathOf("User.dat")));
    // A file that does not exist gives Missing, so callers can tell a first start from a lost
    // record.
    EXPECT_EQ(ServiceSaveData::TryLoad<UserData>("Other.dat", out, &error), LoadStatus::Missing);
}

TEST_F(ServiceSaveDataTest, JsonRoundTripsAndDamagedJsonIsKeptAside) {
    ASSERT_TRUE(ServiceSaveData::SaveJson(Sample(), "User.json"));
    auto loaded = ServiceSaveData::LoadJson<UserData>("User.json");
    ASSERT_NE(loaded, nullptr);
    ExpectSame(*loaded, Sample());
    // The absolute-path form reads the same file.
    EXPECT_NE(ServiceSaveData::LoadJson<UserData>(PathOf("User.json"), false), nullptr);

    // The text breaks off inside the resource array, so it is not complete JSON. SaveText stores
    // it as it is, without checking it.
    const std::string broken = "{\"Name\": \"x\", \"Resources\": [";
    ServiceSaveData::SaveText(broken, "User.json");
    EXPECT_EQ(ServiceSaveData::LoadJson<UserData>("User.json"), nullptr);
    EXPECT_TRUE(ErrorLogged("User.json"));
    auto kept = ReadAll(PathOf("User.json.damaged"));
    EXPECT_EQ(std::string(kept.begin(), kept.end()), broken);
}

// A number that is no whole 32-bit value refuses the record (kept aside) instead of being
// converted: a fraction or a huge value became whatever the conversion made of it.
TEST_F(ServiceSaveDataTest, JsonNumbersThatAreNoWholeValueRefuseTheRecord) {
    // The accepted values include both ends of the 32-bit range, and the next number beyond each
    // end is refused. 18446744073709551615 is the largest unsigned 64-bit value and would turn
    // into -1 if cut to 32 bits. A quoted "7" is a string and is refused as well.
    struct Case {
        const char* value;
        bool read;
    } cases[] = {
        {"42", true}, {"-2147483648", true}, {"2147483647", true},
        {"2147483648", false}, {"-2147483649", false}, {"18446744073709551615", false},
        {"1.5", false}, {"8155555555555555555555555555555555555555555555555555555555555555555555555555555", false},
        {"1e308", false}, {"\"7\"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        ServiceSaveData::SaveText(std::string("{\"Name\": \"x\", \"Resources\": [{\"Id\": \"coin\", \"Value\": ") + c.value + "}]}",
                                  "User.json");
        auto loaded = ServiceSaveData::LoadJson<UserData>("User.json");
        EXPECT_EQ(loaded != nullptr, c.read);
        if (loaded) {
            // Comparing as text shows that the number arrived exactly, with no rounding or
            // wrapping.
            EXPECT_EQ(std::to_string(loaded->Resources.at(0).Value), c.value);
        }
        // Clears the copy kept by a refused case, so each case starts from the same folder; after
        // an accepted case there is none, and remove does nothing.
        fs::remove(PathOf("User.json.damaged"));
    }
}

TEST_F(ServiceSaveDataTest, TextRoundTripsAndReplaces) {
    // The notes folder does not exist yet, so SaveText has to create it; the second save then
    // replaces the whole text instead of appending.
    ASSERT_TRUE(ServiceSaveData::SaveText("first ✓", "notes/a.txt"));
    ASSERT_TRUE(ServiceSaveData::SaveText("second", "notes/a.txt"));
    EXPECT_EQ(ServiceSaveData::LoadText("notes/a.txt").value_or(""), "second");
    std::string absolute = root_.string() + "/elsewhere/b.txt";
    // The false marks the path as absolute, so it is used as given and may lie outside the storage
    // folder.
    ASSERT_TRUE(ServiceSaveData::SaveText("abs", absolute, false));
    EXPECT_TRUE(fs::exists(absolute));
}

TEST_F(ServiceSaveDataTest, ImagesRoundTripAsPngAndJpeg) {
    engine::ImageData image(3, 2, engine::Color32(10, 20, 30, 255));
    // One differing pixel in the last column and row makes a flipped or shifted picture show up,
    // and its alpha of 128 checks that PNG keeps transparency.
    image.SetPixel(2, 1, engine::Color32(200, 100, 50, 128));
    ASSERT_TRUE(ServiceSaveData::Save(image, "skin_1.png", true, true));
    auto png = ServiceSaveData::LoadTexture("skin_1.png");
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(png->width, 3);
    EXPECT_EQ(png->height, 2);
    EXPECT_EQ(png->pixels, image.pixels);

    // JPEG is lossy and has no alpha channel, so the pixels cannot be compared; loading and the
    // width are enough here.
    ASSERT_TRUE(ServiceSaveData::Save(image, "skin_2.jpg", false, true));
    auto jpg = ServiceSaveData::LoadTexture("skin_2.jpg");
    ASSERT_NE(jpg, nullptr);
    EXPECT_EQ(jpg->width, 3);

    // A damaged or truncated picture is kept aside like any other unreadable file.
    auto pngBytes = ReadAll(PathOf("skin_1.png"));
    // One picture is no image at all; the other is half a PNG, which has a valid start and fails
    // only in the middle of decoding.
    const std::vector<std::vector<std::uint8_t>> damaged = {
        {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'},
        std::vector<std::uint8_t>(pngBytes.begin(), pngBytes.begin() + static_cast<std::ptrdiff_t>(pngBytes.size() / 2))};
    for (const auto& bytes : damaged) {
        WriteAll(PathOf("skin_3.png"), bytes);
        // Without this the error of the first picture would satisfy the check for the second.
        errors_.clear();
        EXPECT_EQ(ServiceSaveData::LoadTexture("skin_3.png"), nullptr);
        EXPECT_TRUE(ErrorLogged("skin_3.png"));
        EXPECT_FALSE(fs::exists(PathOf("skin_3.png")));
        // The loop variable is a reference, so its address tells the first pass from the second:
        // the first copy is kept as .damaged, the next as .damaged.1.
        EXPECT_EQ(ReadAll(PathOf(&bytes == &damaged[0] ? "skin_3.png.damaged" : "skin_3.png.damaged.1")), bytes);
    }
}

TEST_F(ServiceSaveDataTest, BooleanPreferencesAreOneAndZero) {
    // While the key is unset, GetBool returns the given default.
    EXPECT_TRUE(ServiceSaveData::GetBool("IsSound", true));
    EXPECT_FALSE(ServiceSaveData::GetBool("IsSound", false));
    ServiceSaveData::SetBool("IsSound", false);
    // The fallback -1 differs from both stored forms, so a key that was never written would be
    // noticed.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("IsSound", -1), 0);
    EXPECT_FALSE(ServiceSaveData::GetBool("IsSound", true));
    ServiceSaveData::SetBool("IsSound", true);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("IsSound", -1), 1);
    // Only 1 reads as true. The stored 2 gives false although the default is true, because the
    // default counts only for an unset key.
    engine::PlayerPrefs::SetInt("IsMusic", 2);
    EXPECT_FALSE(ServiceSaveData::GetBool("IsMusic", true));
}

TEST_F(ServiceSaveDataTest, PackagedJsonResources) {
    auto catalogue = ServiceSaveData::LoadJsonResource<ResourcesConfigData>("data/resources.json");
    ASSERT_NE(catalogue, nullptr);
    EXPECT_TRUE(errors_.empty());

    // The two loaders differ on a missing resource: LoadJsonResource logs an error and returns
    // null, while LoadResourceJson below returns null silently. The log is cleared between them to
    // show this.
    EXPECT_EQ(ServiceSaveData::LoadJsonResource<ResourcesConfigData>("data/nope.json"), nullptr);
    EXPECT_TRUE(ErrorLogged("Not find resource file = data/nope.json"));
    errors_.clear();
    EXPECT_EQ(ServiceSaveData::LoadResourceJson<ResourcesConfigData>("data/nope.json"), nullptr);
    EXPECT_TRUE(errors_.empty());
}
