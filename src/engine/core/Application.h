#pragma once
// Process-wide platform facts and the platform log.
#include <string>
#include <string_view>

#include "engine/core/Callback.h"

namespace engine {

enum class RuntimePlatform { LinuxPlayer, WindowsPlayer, OSXPlayer, Android, IPhonePlayer };
enum class LogKind { Log, Warning, Error, Exception, Assert };

class Application {
public:
    static RuntimePlatform platform() { return platform_; }
    static void setPlatform(RuntimePlatform p) { platform_ = p; }
    static const std::string& identifier() { return identifier_; }
    static void setIdentifier(std::string id) { identifier_ = std::move(id); }
    static const std::string& version() { return version_; }
    static void setVersion(std::string v) { version_ = std::move(v); }
    // Folder for saved files; the platform layer sets it at start.
    static const std::string& persistentDataPath() { return persistentDataPath_; }
    static void setPersistentDataPath(std::string p) { persistentDataPath_ = std::move(p); }
    static const std::string& systemLanguage() { return systemLanguage_; }
    static void setSystemLanguage(std::string l) { systemLanguage_ = std::move(l); }

    static int targetFrameRate() { return targetFrameRate_; }
    static void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    static bool isFocused() { return focused_; }
    static void Quit() { quitRequested_ = true; }
    static bool quitRequested() { return quitRequested_; }
    static void ClearQuit() { quitRequested_ = false; }
    static bool isHeadless() { return headless_; }
    static void setHeadless(bool h) { headless_ = h; }

    // Every platform log line: (condition, stack trace, kind).
    static Event<std::string_view, std::string_view, LogKind> logMessageReceived;

private:
    friend class Engine;
    static inline RuntimePlatform platform_ = RuntimePlatform::LinuxPlayer;
    static inline std::string identifier_ = "";
    static inline std::string version_ = "";
    static inline std::string persistentDataPath_ = ".";
    static inline std::string systemLanguage_ = "English";
    static inline int targetFrameRate_ = -1;
    static inline bool focused_ = true;
    static inline bool quitRequested_ = false;
    static inline bool headless_ = false;
};

// The platform log: ordinary lines to standard output, errors and exceptions to standard error.
class Debug {
public:
    static void Log(std::string_view text);
    static void LogWarning(std::string_view text);
    static void LogError(std::string_view text);
    static void LogException(std::string_view what, std::string_view where = {});
    // Silences the streams (the log event still fires); tests use it.
    static void setQuiet(bool q);
    // Also appends every line, with its time, to a file; past maxBytes the file becomes
    // "<path>.1" (replacing the older one) and a new one starts. An empty path stops it.
    static void SetLogFile(const std::string& path, long maxBytes = 1 << 20);
};

}  // namespace engine
