#pragma once
// The game's files: binary records, JSON, text and images under one folder per installation.
// Files are replaced atomically; a file that exists but cannot be read is moved aside (kept for
// the player), logged, and loads as "no record".
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "framework/services/save/Nrbf.h"

namespace engine {
struct ImageData;
}

namespace org::quorvel::framework::services {

// The binary form of a record type. Specialise next to the record:
//   static nrbf::Value Write(nrbf::Document& doc, const T& data);
//   static bool Read(const nrbf::Value& value, T& out);   // false: the value is not such a record
template <class T>
struct BinaryRecord;

// The JSON form of a record type. Specialise next to the record (nlohmann-json stays in its .cpp):
//   static std::string Write(const T& data);              // pretty-printed
//   static bool Read(std::string_view json, T& out);
template <class T>
struct JsonRecord;

enum class LoadStatus { Missing, Loaded, Damaged };

class ServiceSaveData {
public:
    // Used when the application sets no identifier of its own.
    static constexpr std::string_view DEFAULT_PACKAGE_ID = "org.quorvel.cornerparty";

    static std::string GetPath(std::string_view filename);
    static bool IsExists(std::string_view filename);
    static void RemoveFile(std::string_view filename);

    template <class T>
    static bool Save(const T& data, std::string_view filename) {
        nrbf::Document doc;
        doc.root = BinaryRecord<T>::Write(doc, data);
        return SaveDocument(doc, filename);
    }

    template <class T>
    static std::unique_ptr<T> Load(std::string_view filename) {
        std::unique_ptr<T> out;
        std::string error;
        if (TryLoad<T>(filename, out, &error) == LoadStatus::Damaged) SetAside(GetPath(filename), "ServiceSaveData.Load", error);
        return out;
    }

    // Like Load, but leaves a damaged file where it is; error gets the reason.
    template <class T>
    static LoadStatus TryLoad(std::string_view filename, std::unique_ptr<T>& out, std::string* error) {
        nrbf::Document doc;
        LoadStatus status = ReadRecordFile(GetPath(filename), doc, error);
        if (status != LoadStatus::Loaded) return status;
        auto record = std::make_unique<T>();
        if (!BinaryRecord<T>::Read(doc.root, *record)) {
            if (error) *error = "holds another kind of record";
            return LoadStatus::Damaged;
        }
        out = std::move(record);
        return LoadStatus::Loaded;
    }

    template <class T>
    static bool SaveJson(const T& data, std::string_view filename) {
        return SaveText(JsonRecord<T>::Write(data), filename, true);
    }

    template <class T>
    static std::unique_ptr<T> LoadJson(std::string_view filename, bool needAddedPath = true) {
        std::string path = needAddedPath ? GetPath(filename) : std::string(filename);
        std::optional<std::string> text = ReadFileText(path);
        if (!text) return nullptr;
        auto record = std::make_unique<T>();
        if (JsonRecord<T>::Read(*text, *record)) return record;
        SetAside(path, "ServiceSaveData.LoadJson", "not a readable JSON record");
        return nullptr;
    }

    // JSON packaged with the game (under the assets folder); a missing resource is logged.
    template <class T>
    static std::unique_ptr<T> LoadJsonResource(std::string_view filename) {
        return ParseResource<T>(filename, true);
    }
    // The same without the log line for a missing resource.
    template <class T>
    static std::unique_ptr<T> LoadResourceJson(std::string_view filename) {
        return ParseResource<T>(filename, false);
    }

    static bool SaveText(std::string_view txt, std::string_view filename, bool needAddedPath = true);
    static std::optional<std::string> LoadText(std::string_view filename);

    static bool Save(const engine::ImageData& texture, std::string_view filename, bool isPng, bool needCorrectPath);
    static std::unique_ptr<engine::ImageData> LoadTexture(std::string_view filename);

    static void CreateDirectoryRecursive(std::string_view path, bool needRemoveFilename);
    static std::string CombinePath(std::initializer_list<std::string_view> parts);
    static std::string CombinePath(const std::vector<std::string>& parts);

    // Boolean preferences: stored as 1 and 0; any other stored value reads as false.
    static bool GetBool(std::string_view key, bool defaultValue);
    static void SetBool(std::string_view key, bool value);

    // Building blocks, public for the support command and tests.
    static bool SaveDocument(const nrbf::Document& doc, std::string_view filename);
    // Writes beside the target, then renames over it, so readers see the old or the new file whole.
    static bool WriteFileAtomic(const std::string& path, std::span<const std::uint8_t> bytes);
    // Reads and decodes without side effects.
    static LoadStatus ReadRecordFile(const std::string& path, nrbf::Document& doc, std::string* error);
    static std::optional<std::string> ReadFileText(const std::string& path);
    // Moves an unreadable file to a free "<name>.damaged" name and logs it.
    static std::string SetAside(const std::string& path, std::string_view title, std::string_view reason);

private:
    template <class T>
    static std::unique_ptr<T> ParseResource(std::string_view filename, bool logMissing) {
        std::optional<std::string> text = ReadResource(filename, logMissing);
        if (!text) return nullptr;
        auto record = std::make_unique<T>();
        if (JsonRecord<T>::Read(*text, *record)) return record;
        ResourceParseFailed(filename);
        return nullptr;
    }
    static std::optional<std::string> ReadResource(std::string_view filename, bool logMissing);
    static void ResourceParseFailed(std::string_view filename);
};

}  // namespace org::quorvel::framework::services
