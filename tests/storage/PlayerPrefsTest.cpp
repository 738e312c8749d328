// The preferences store: values survive a restart, keep their kind, and a damaged store is kept aside.
#include <gtest/gtest.h>

#include "StorageTest.h"

using engine::PlayerPrefs;
using storage_test::ReadAll;
using storage_test::StorageTest;
using storage_test::WriteAll;
namespace fs = std::filesystem;

class PlayerPrefsTest : public StorageTest {
protected:
    // As a new process would find the store.
    void Restart() { PlayerPrefs::SetStorageFolder(root_.string()); }
};

TEST_F(PlayerPrefsTest, ValuesSurviveARestart) {
    // Tabs, line breaks and backslashes appear in keys as well as texts, because a text file that
    // kept them raw could confuse them with its own layout.
    struct Case {
        std::string key;
        std::string text;
    } const strings[] = {
        {"CurrentLanguage", "Deutsch"},
        {"Empty", ""},
        {"with\ttab and\nnewline", "back\\slash\r\n\tend"},
        {"Ünï", "名前 ✓"},
    };
    for (const auto& c : strings) PlayerPrefs::SetString(c.key, c.text);
    PlayerPrefs::SetInt("SpinCountKey", -3);
    PlayerPrefs::SetInt("Big", 2147483647);
    // No save call comes before this: setting a value is enough to write the file.
    EXPECT_TRUE(fs::exists(root_ / "prefs.txt"));
    EXPECT_FALSE(fs::exists(root_ / "prefs.txt.tmp"));

    Restart();
    for (const auto& c : strings) {
        EXPECT_TRUE(PlayerPrefs::HasKey(c.key)) << c.key;
        // The default differs from every stored text, so an empty string that was stored is told
        // apart from a missing key.
        EXPECT_EQ(PlayerPrefs::GetString(c.key, "absent"), c.text) << c.key;
    }
    EXPECT_EQ(PlayerPrefs::GetInt("SpinCountKey", 5), -3);
    EXPECT_EQ(PlayerPrefs::GetInt("Big"), 2147483647);
    EXPECT_TRUE(errors_.empty());
}

TEST_F(PlayerPrefsTest, KindsDefaultsAndDeletion) {
    EXPECT_EQ(PlayerPrefs::GetInt("RateGameNeedCountTries", 5), 5);
    EXPECT_EQ(PlayerPrefs::GetString("SpinDateKey"), "");
    EXPECT_FALSE(fs::exists(root_ / "prefs.txt"));  // reading writes nothing

    PlayerPrefs::SetString("Mixed", "text");
    // Asking for the other kind gives the caller's default instead of a conversion, while setting
    // a value replaces the old kind along with the old value.
    EXPECT_EQ(PlayerPrefs::GetInt("Mixed", 7), 7);
    PlayerPrefs::SetInt("Mixed", 1);
    EXPECT_EQ(PlayerPrefs::GetString("Mixed", "none"), "none");
    EXPECT_EQ(PlayerPrefs::GetInt("Mixed"), 1);

    PlayerPrefs::DeleteKey("Mixed");
    // Deleting a key that was never set must be harmless.
    PlayerPrefs::DeleteKey("Never");
    EXPECT_FALSE(PlayerPrefs::HasKey("Mixed"));
    PlayerPrefs::SetInt("A", 1);
    PlayerPrefs::DeleteAll();
    // Reading again from disk proves that the deletion was written, not just applied in memory.
    Restart();
    EXPECT_FALSE(PlayerPrefs::HasKey("A"));
}

TEST_F(PlayerPrefsTest, DamagedStoreIsKeptAsideAndDefaultsApply) {
    const std::vector<std::uint8_t> junk = {'c', 'o', 'r', 'r', 'u', 'p', 't', 0, 1};
    WriteAll((root_ / "prefs.txt").string(), junk);
    // The junk must be in place before this, since the store reads the file again only after a
    // restart.
    Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("IsSound", 1), 1);
    EXPECT_TRUE(ErrorLogged("prefs.txt"));
    EXPECT_EQ(ReadAll((root_ / "prefs.txt.damaged").string()), junk);

    PlayerPrefs::SetInt("IsSound", 0);
    Restart();
    // The default of 1 differs from the stored 0, so this passes only if the new file was written
    // and read back.
    EXPECT_EQ(PlayerPrefs::GetInt("IsSound", 1), 0);
}

TEST_F(PlayerPrefsTest, TheFolderCanBeChanged) {
    PlayerPrefs::SetInt("Here", 1);
    PlayerPrefs::SetStorageFolder((root_ / "elsewhere").string());
    // Values of the former folder must not carry over into the new one.
    EXPECT_FALSE(PlayerPrefs::HasKey("Here"));
    PlayerPrefs::SetInt("There", 2);
    EXPECT_TRUE(fs::exists(root_ / "elsewhere" / "prefs.txt"));
}
