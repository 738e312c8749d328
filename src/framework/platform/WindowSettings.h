#pragma once
// The window as the player left it: its size in windowed mode and whether it was full screen.
// Kept in "window.json" beside the preferences; a damaged file is set aside and the defaults used.
#include <string>

namespace org::quorvel::framework {

struct WindowSettings {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;

    static constexpr const char* FILE_NAME = "window.json";
    static constexpr int MIN_SIZE = 320;
    static constexpr int MAX_SIZE = 16384;

    // Defaults when the file is missing or damaged (a damaged one is logged and kept aside).
    static WindowSettings Load(const std::string& folder);
    bool Save(const std::string& folder) const;
};

}  // namespace org::quorvel::framework
