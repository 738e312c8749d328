#pragma once
// The preferences store: small named ints and strings that outlive the process. Every change is
// written at once (atomically, to "prefs.txt" in the storage folder), so nothing waits for exit.
#include <string>
#include <string_view>

namespace engine {

class PlayerPrefs {
public:
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetInt(std::string_view key, int value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // Writes pending changes; changes are already written as they happen, so this only retries.
    static void Save();

    // The folder holding the store; the persistent data folder until set. Setting it drops the
    // values in memory and reads the store found there.
    static void SetStorageFolder(std::string folder);
    static std::string StoragePath();

    static constexpr std::string_view FILE_NAME = "prefs.txt";
};

}  // namespace engine
