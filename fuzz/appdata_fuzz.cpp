// The application record, the window settings and the preferences store, each read from a file
// the way the game reads them at start: read, or refused with defaults, never a fault.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/prefs/PlayerPrefs.h"
#include "framework/boot/AppData.h"
#include "framework/platform/WindowSettings.h"

namespace {
const std::filesystem::path& Folder() {
    static const std::filesystem::path dir = [] {
        auto d = std::filesystem::temp_directory_path() / ("cp_fuzz_files_" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        return d;
    }();
    return dir;
}
void Put(const std::string& name, const std::uint8_t* data, std::size_t size) {
    std::filesystem::remove_all(Folder() / name);
    std::ofstream(Folder() / name, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Each input starts from an empty folder: the copies a damaged file is moved aside to would
    // otherwise pile up, carry state from one input to the next and make every move slower.
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(Folder(), ec)) std::filesystem::remove_all(entry.path(), ec);
    Put("app.json", data, size);
    (void)org::quorvel::framework::LoadAppData((Folder() / "app.json").string());

    Put(org::quorvel::framework::WindowSettings::FILE_NAME, data, size);
    (void)org::quorvel::framework::WindowSettings::Load(Folder().string());

    Put(std::string(engine::PlayerPrefs::FILE_NAME), data, size);
    engine::PlayerPrefs::SetStorageFolder(Folder().string());
    (void)engine::PlayerPrefs::GetInt("MusicEnabled", 1);
    (void)engine::PlayerPrefs::GetString("CurrentLanguage");
    return 0;
}
