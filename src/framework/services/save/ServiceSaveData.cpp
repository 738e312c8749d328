/*
 * Turns file names into paths, and moves bytes between those files and records, text, images or
 * packaged resources. Saves end in WriteFileAtomic, and save-file loads start with IsFile, so a
 * missing file is told apart from an unreadable one. The low-level readers only report failure;
 * moving a file aside is left to SetAside, called once its content has proved undecodable or by
 * the Load templates of the header. Failures come back as return values, mostly with a log line,
 * and not as exceptions of this code.
 */
#include "framework/services/save/ServiceSaveData.h"

#include <cstdio>
#include <filesystem>

#include "engine/core/Application.h"
#include "engine/platform/FileReplace.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/ImageData.h"
#include "framework/assets/AssetPaths.h"
#include "framework/log/Log.h"

namespace org::quorvel::framework::services {

namespace {

namespace fs = std::filesystem;

// Reads the file in blocks of 16 KiB. A short read may mean the end or an error, and ferror tells
// which. After an error out may hold part of the file, so it must not be used when the result is
// false.
bool ReadBytes(const std::string& path, std::vector<std::uint8_t>& out) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    out.clear();
    std::uint8_t buf[16384];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.insert(out.end(), buf, buf + n);
    bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

// The error_code overload does not throw on file system errors; it makes them count as "no file".
// Directories give false as well.
bool IsFile(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

}  // namespace

// Gives data folder, package id and file name joined by slashes. With an empty application
// identifier the middle part is DEFAULT_PACKAGE_ID, so changing either one makes existing saves
// unreachable.
std::string ServiceSaveData::GetPath(std::string_view filename) {
    const std::string& id = engine::Application::identifier();
    std::string path = engine::Application::persistentDataPath();
    path += '/';
    path += id.empty() ? DEFAULT_PACKAGE_ID : std::string_view(id);
    path += '/';
    path += filename;
    return path;
}

bool ServiceSaveData::IsExists(std::string_view filename) { return IsFile(GetPath(filename)); }

// Removing a file that does not exist is fine, and a failure goes unreported.
void ServiceSaveData::RemoveFile(std::string_view filename) {
    std::error_code ec;
    fs::remove(GetPath(filename), ec);
}

bool ServiceSaveData::SaveDocument(const nrbf::Document& doc, std::string_view filename) {
    // One buffer for every save: the record is rewritten at each change.
    static std::vector<std::uint8_t> buffer;
    // WriteTo empties the buffer but keeps its memory. As all calls share it, two saves must not
    // run at the same time.
    nrbf::WriteTo(doc, buffer);
    return WriteFileAtomic(GetPath(filename), buffer);
}

bool ServiceSaveData::WriteFileAtomic(const std::string& path, std::span<const std::uint8_t> bytes) {
    std::string error;
    if (engine::ReplaceFile(path, bytes, error)) return true;
    Log::E("ServiceSaveData.Save", "cannot write " + path + ": " + error);
    return false;
}

// Tells an absent file from a bad one: both a failed read and a failed decode give Damaged with a
// reason. The error pointer may be null and is written only in the Damaged case.
LoadStatus ServiceSaveData::ReadRecordFile(const std::string& path, nrbf::Document& doc, std::string* error) {
    if (!IsFile(path)) return LoadStatus::Missing;
    std::vector<std::uint8_t> bytes;
    std::string reason;
    if (!ReadBytes(path, bytes)) reason = "cannot be read";
    else if (nrbf::Read(bytes, doc, reason)) return LoadStatus::Loaded;
    if (error) *error = reason;
    return LoadStatus::Damaged;
}

// Both a missing and an unreadable file give nullopt, but only the second is logged. An existing
// empty file gives an empty string instead.
std::optional<std::string> ServiceSaveData::ReadFileText(const std::string& path) {
    if (!IsFile(path)) return std::nullopt;
    std::vector<std::uint8_t> bytes;
    if (!ReadBytes(path, bytes)) {
        Log::E("ServiceSaveData.LoadText", "cannot read " + path);
        return std::nullopt;
    }
    return std::string(bytes.begin(), bytes.end());
}

// Returns the new name, or an empty string if the move failed and the file is still in its old
// place. The log line differs accordingly.
std::string ServiceSaveData::SetAside(const std::string& path, std::string_view title, std::string_view reason) {
    std::string error;
    std::string target = engine::MoveAside(path, error);
    if (target.empty()) Log::E(title, path + " cannot be read (" + std::string(reason) + ") and " + error);
    else Log::E(title, path + " cannot be read (" + std::string(reason) + "); kept as " + target);
    return target;
}

bool ServiceSaveData::SaveText(std::string_view txt, std::string_view filename, bool needAddedPath) {
    // With needAddedPath false the name is taken as a complete path.
    std::string path = needAddedPath ? GetPath(filename) : std::string(filename);
    return WriteFileAtomic(path, std::span(reinterpret_cast<const std::uint8_t*>(txt.data()), txt.size()));
}

std::optional<std::string> ServiceSaveData::LoadText(std::string_view filename) { return ReadFileText(GetPath(filename)); }

bool ServiceSaveData::Save(const engine::ImageData& texture, std::string_view filename, bool isPng, bool needCorrectPath) {
    std::string path = needCorrectPath ? GetPath(filename) : std::string(filename);
    std::vector<std::uint8_t> bytes = isPng ? texture.EncodePNG() : texture.EncodeJPG();
    // Stops before the write, so a failed encoding does not replace an earlier image with an empty
    // file.
    if (bytes.empty()) {
        Log::E("ServiceSaveData.Save", "cannot encode the image for " + path);
        return false;
    }
    return WriteFileAtomic(path, bytes);
}

std::unique_ptr<engine::ImageData> ServiceSaveData::LoadTexture(std::string_view filename) {
    std::string path = GetPath(filename);
    std::vector<std::uint8_t> bytes;
    // A failed read returns null without moving the file; only content that was read and is no
    // image is set aside below.
    if (!IsFile(path) || !ReadBytes(path, bytes)) return nullptr;
    auto image = std::make_unique<engine::ImageData>();
    if (engine::ImageData::Decode(bytes, *image)) return image;
    SetAside(path, "ServiceSaveData.LoadTexture", "not a PNG or JPEG image");
    return nullptr;
}

// With needRemoveFilename "a/b/c.txt" creates "a/b", while a bare "c.txt" leaves an empty path and
// nothing to do. Errors are ignored, so a caller finds out only when it uses the folder.
void ServiceSaveData::CreateDirectoryRecursive(std::string_view path, bool needRemoveFilename) {
    fs::path p{std::string(path)};
    if (needRemoveFilename) p = p.parent_path();
    if (p.empty()) return;
    std::error_code ec;
    fs::create_directories(p, ec);
}

// Adds a slash after a part unless it is empty, last or already ends in one: "a", "b/", "c" give
// "a/b/c". A leading slash is not merged, so "a", "/b" give "a//b".
std::string ServiceSaveData::CombinePath(std::initializer_list<std::string_view> parts) {
    std::string out;
    std::size_t k = 0;
    for (std::string_view part : parts) {
        out += part;
        bool last = ++k == parts.size();
        if (!last && !part.empty() && part.back() != '/') out += '/';
    }
    return out;
}

// Follows the same joining rules as the overload above; keep the two in step.
std::string ServiceSaveData::CombinePath(const std::vector<std::string>& parts) {
    std::string out;
    for (std::size_t k = 0; k < parts.size(); ++k) {
        out += parts[k];
        if (k + 1 < parts.size() && !parts[k].empty() && parts[k].back() != '/') out += '/';
    }
    return out;
}

bool ServiceSaveData::GetBool(std::string_view key, bool defaultValue) {
    // The default is passed in its stored form, so that the comparison with 1 gives it back
    // unchanged when the key is absent.
    return engine::PlayerPrefs::GetInt(key, defaultValue ? 1 : 0) == 1;
}

void ServiceSaveData::SetBool(std::string_view key, bool value) { engine::PlayerPrefs::SetInt(key, value ? 1 : 0); }

// Looks under the asset path instead of the save folder. logMissing covers a file that exists but
// cannot be read too.
std::optional<std::string> ServiceSaveData::ReadResource(std::string_view filename, bool logMissing) {
    std::string path = AssetPath(std::string(filename));
    std::vector<std::uint8_t> bytes;
    if (!IsFile(path) || !ReadBytes(path, bytes)) {
        if (logMissing) Log::E("Not find resource file = " + std::string(filename));
        return std::nullopt;
    }
    return std::string(bytes.begin(), bytes.end());
}

// Only logs: unlike a damaged save, a packaged resource is not moved aside.
void ServiceSaveData::ResourceParseFailed(std::string_view filename) {
    Log::E("ServiceSaveData.LoadJsonResource", "resource " + std::string(filename) + " is not a readable JSON record");
}

}  // namespace org::quorvel::framework::services
