// Replacing a file: what reaches the disk in which order, failures that leave the old file, two
// processes saving at once, and damaged files set aside however many copies exist.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <functional>

#include "StorageTest.h"
#include "engine/platform/FileReplace.h"
#include "framework/progress/UserData.h"

using org::quorvel::framework::services::LoadStatus;
using org::quorvel::framework::services::ServiceSaveData;
using storage_test::ReadAll;
using storage_test::StorageTest;
using storage_test::WriteAll;
namespace fs = std::filesystem;

// The flushes and renames of this program pass through here, so a test can see their order and
// make a flush fail as a full or failing disk would.
namespace file_calls {
bool recording = false;
std::vector<std::string> log;  // "sync file", "sync folder", "rename"
int failSyncs = 0;             // this many next file flushes fail with EIO
}  // namespace file_calls

extern "C" int fsync(int fd) {
    using Fn = int (*)(int);
    static Fn real = reinterpret_cast<Fn>(::dlsym(RTLD_NEXT, "fsync"));
    struct stat st {};
    const bool folder = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
    if (file_calls::recording) file_calls::log.push_back(folder ? "sync folder" : "sync file");
    if (!folder && file_calls::failSyncs > 0) {
        --file_calls::failSyncs;
        errno = EIO;
        return -1;
    }
    return real(fd);
}

extern "C" int rename(const char* from, const char* to) noexcept {
    using Fn = int (*)(const char*, const char*);
    static Fn real = reinterpret_cast<Fn>(::dlsym(RTLD_NEXT, "rename"));
    if (file_calls::recording) file_calls::log.push_back("rename");
    return real(from, to);
}

namespace {

UserData Record(int value) {
    UserData u;
    u.Name = "seat";
    u.Resources = {{"coin", value}, {"gem", value}};
    return u;
}

std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

struct FileReplaceTest : StorageTest {
    void TearDown() override {
        file_calls::recording = false;
        file_calls::log.clear();
        file_calls::failSyncs = 0;
        StorageTest::TearDown();
    }
};

TEST_F(FileReplaceTest, TheFileReachesTheDiskBeforeTheRenameAndTheFolderAfterIt) {
    ASSERT_TRUE(ServiceSaveData::Save(Record(1), "User.dat"));
    file_calls::recording = true;
    ASSERT_TRUE(ServiceSaveData::Save(Record(2), "User.dat"));
    EXPECT_EQ(file_calls::log, (std::vector<std::string>{"sync file", "rename", "sync folder"}));
    EXPECT_EQ(FilesIn(Folder()), std::vector<std::string>{"User.dat"}) << "no temporary file left";
}

TEST_F(FileReplaceTest, AFailedSaveLeavesThePreviousFileWholeAndNoTemporaryFile) {
    ASSERT_TRUE(ServiceSaveData::Save(Record(1), "User.dat"));
    const std::vector<std::uint8_t> before = ReadAll(PathOf("User.dat"));
    file_calls::failSyncs = 1;
    EXPECT_FALSE(ServiceSaveData::Save(Record(999), "User.dat"));
    EXPECT_TRUE(ErrorLogged("User.dat"));
    EXPECT_EQ(ReadAll(PathOf("User.dat")), before);
    EXPECT_EQ(FilesIn(Folder()), std::vector<std::string>{"User.dat"});

    // A side file left by a crash (of the old fixed name) does not disturb the next save.
    WriteAll(PathOf("User.dat.tmp"), {1, 2, 3});
    ASSERT_TRUE(ServiceSaveData::Save(Record(999), "User.dat"));
    EXPECT_EQ(ServiceSaveData::Load<UserData>("User.dat")->Resources[0].Value, 999);
}

// The game, its save command and a second copy of the game may save the same file together.
TEST_F(FileReplaceTest, TwoProcessesSavingTheSameFileAtOnceBothSucceed) {
    constexpr int SAVES = 150;
    std::vector<pid_t> children;
    for (int value : {1, 2}) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            int failures = 0;
            for (int k = 0; k < SAVES; ++k) failures += ServiceSaveData::Save(Record(value), "User.dat") ? 0 : 1;
            ::_exit(failures > 100 ? 100 : failures);
        }
        children.push_back(child);
    }
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "failed saves in one process";
    }
    std::unique_ptr<UserData> loaded;
    std::string error;
    ASSERT_EQ(ServiceSaveData::TryLoad<UserData>("User.dat", loaded, &error), LoadStatus::Loaded) << error;
    const int value = loaded->Resources[0].Value;
    EXPECT_TRUE(value == 1 || value == 2);
    EXPECT_EQ(loaded->Resources[1].Value, value);
    EXPECT_EQ(FilesIn(Folder()), std::vector<std::string>{"User.dat"});
}

// A save killed mid-write leaves its temporary file; the next start removes those of processes
// that are gone and keeps a running one's, which may be about to rename it.
TEST_F(FileReplaceTest, StaleTemporariesOfDeadProcessesAreRemovedAndLiveOnesKept) {
    const pid_t dead = ::fork();
    ASSERT_GE(dead, 0);
    if (dead == 0) ::_exit(0);
    ASSERT_EQ(::waitpid(dead, nullptr, 0), dead);
    const std::string gone = std::to_string(dead), self = std::to_string(::getpid());
    const std::string parent = std::to_string(::getppid());  // alive while this test runs
    struct Case {
        std::string name;
        bool removed;
    } cases[] = {
        {"User.dat.tmp." + gone + ".0", true},
        {"SkinsData.json.tmp." + gone + ".17", true},
        {"User.dat.tmp." + self + ".3", false},
        {"User.dat.tmp." + parent + ".0", false},
        {"User.dat.tmp", false},                  // not ours to judge
        {"User.dat.tmp." + gone, false},          // no counter
        {".tmp." + gone + ".0", false},           // no file name before it
        {"User.dat.tmp.x" + gone + ".0", false},  // not a process id
        {"User.dat", false},
    };
    for (const auto& c : cases) WriteAll(PathOf(c.name), {1});
    fs::create_directories(PathOf("folder.tmp." + gone + ".0"));
    EXPECT_EQ(engine::RemoveStaleTemporaries(Folder()), 2);
    for (const auto& c : cases) EXPECT_EQ(fs::exists(PathOf(c.name)), !c.removed) << c.name;
    EXPECT_TRUE(fs::is_directory(PathOf("folder.tmp." + gone + ".0"))) << "only files are removed";
    EXPECT_EQ(engine::RemoveStaleTemporaries(Folder() + "/no-such-folder"), 0);
}

// However many damaged copies exist, a new damaged file is kept, and the fresh record saved
// after it never lands on a damaged one.
TEST_F(FileReplaceTest, ADamagedFileIsNeverOverwrittenWhateverTheNumberOfCopies) {
    struct Case {
        const char* name;
        std::function<std::string(StorageTest&)> path;
        std::function<void()> loadThenSaveAfresh;
    } cases[] = {
        {"player record", [](StorageTest&) { return ServiceSaveData::GetPath("User.dat"); },
         [] {
             EXPECT_EQ(ServiceSaveData::Load<UserData>("User.dat"), nullptr);
             EXPECT_TRUE(ServiceSaveData::Save(Record(5), "User.dat"));
         }},
        {"preferences", [](StorageTest&) { return engine::PlayerPrefs::StoragePath(); },
         [] {
             engine::PlayerPrefs::SetStorageFolder(fs::path(engine::PlayerPrefs::StoragePath()).parent_path().string());
             EXPECT_EQ(engine::PlayerPrefs::GetInt("IsSound", 7), 7);
             engine::PlayerPrefs::SetInt("IsSound", 0);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = c.path(*this);
        constexpr int COPIES = 1000;
        for (int n = 0; n < COPIES; ++n) {
            const std::string name = path + ".damaged" + (n ? "." + std::to_string(n) : "");
            WriteAll(name, {static_cast<std::uint8_t>(n & 0xFF), 'o', 'l', 'd'});
        }
        const std::vector<std::uint8_t> damaged = {'n', 'o', 't', ' ', 'a', ' ', 'r', 'e', 'c', 'o', 'r', 'd'};
        WriteAll(path, damaged);
        c.loadThenSaveAfresh();
        EXPECT_EQ(ReadAll(path + ".damaged." + std::to_string(COPIES)), damaged);
        EXPECT_NE(ReadAll(path), damaged) << "the fresh record is in place";
        for (int n : {0, 1, 500, COPIES - 1}) {
            const std::string name = path + ".damaged" + (n ? "." + std::to_string(n) : "");
            EXPECT_EQ(ReadAll(name), (std::vector<std::uint8_t>{static_cast<std::uint8_t>(n & 0xFF), 'o', 'l', 'd'})) << name;
        }
    }
}

TEST_F(FileReplaceTest, MovingAsideAMissingFileSaysWhy) {
    std::string error;
    EXPECT_EQ(engine::MoveAside(PathOf("nothing.dat"), error), "");
    EXPECT_NE(error.find("No such file"), std::string::npos) << error;
}

}  // namespace
