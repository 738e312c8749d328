/*
 * Sends every log call to the platform log and, once the error badge has been found, also keeps a
 * coloured copy for the debug console. The short entry points only choose a type and hand over to
 * Write, which builds both texts. The view pointers start out null, so entries written before Init
 * has looked them up reach the platform log alone. Exceptions arriving on the platform's log
 * stream pass through CallbackException into the same Write.
 */
#include "framework/log/Log.h"

#include "engine/core/Application.h"
#include "engine/core/Find.h"
#include "framework/debug/DebugRightButton.h"
#include "framework/debug/DebugScrollView.h"

namespace org::quorvel::framework {

std::vector<Log::LogData> Log::Logs;
DebugScrollView* Log::_debugScrollView = nullptr;
DebugRightButton* Log::_debugRightButton = nullptr;

const char* Log::Label(LogType type) {
    switch (type) {
        case LogType::DEBUG: return "DEBUG";
        case LogType::ERROR: return "ERROR";
        case LogType::SUCCESS: return "SUCCESS";
        case LogType::NOT_IMPLEMENTED: return "NO_IMP";
        case LogType::IDEA: return "IDEA";
        case LogType::TEMP: return "TEMP";
    }
    return "UNKNOWN";
}

const char* Log::ColorHex(LogType type) {
    switch (type) {
        case LogType::DEBUG: return "#ffffffff";
        case LogType::ERROR: return "#ff0000ff";
        case LogType::SUCCESS: return "#00ff00ff";
        case LogType::NOT_IMPLEMENTED: return "#ffff00ff";
        case LogType::IDEA: return "#00ffffff";
        case LogType::TEMP: return "#1e57ffff";
    }
    return "#ffffffff";
}

void Log::Write(LogType type, std::string_view title, std::string_view message, bool ignoreRightButton) {
    std::string platformLine;
    platformLine.reserve(title.size() + message.size() + 2);
    platformLine.append(title).append(": ").append(message);

    // The badge decides whether a console exists. Without it the method returns before any markup
    // is built, so Logs does not grow.
    if (!_debugRightButton) {
        if (type == LogType::ERROR) engine::Debug::LogError(platformLine);
        else engine::Debug::Log(platformLine);
        return;
    }
    // E("Net", "down") sends "Net: down" to the platform and keeps "[ERROR]: Net down", wrapped in
    // colour and bold tags, for the console.
    std::string line = std::string("<color=") + ColorHex(type) + "><b>[" + Label(type) + "]:</b> ";
    line.append(title).append(" ").append(message).append("</color>");
    if (type == LogType::ERROR) {
        engine::Debug::LogError(platformLine);
        // CallbackException passes ignoreRightButton as true because it raises the exception
        // counter itself; otherwise one exception would count twice on the badge.
        if (!ignoreRightButton && _debugRightButton) _debugRightButton->IncLogError();
    } else {
        engine::Debug::Log(platformLine);
    }
    Logs.push_back({type, std::move(line)});
    // Comes after the push, so Logs already holds the new entry when the view is told to refresh.
    if (_debugScrollView) _debugScrollView->RefreshLogs();
}

void Log::D(std::string_view title, std::string_view message) { Write(LogType::DEBUG, title, message); }
void Log::E(std::string_view title, std::string_view message) { Write(LogType::ERROR, title, message); }
void Log::S(std::string_view title, std::string_view message) { Write(LogType::SUCCESS, title, message); }
void Log::ENI(std::string_view title, std::string_view message) { Write(LogType::NOT_IMPLEMENTED, title, message); }
void Log::T(std::string_view title, std::string_view message) { Write(LogType::TEMP, title, message); }
void Log::IDEA(std::string_view message) { Write(LogType::IDEA, {}, message); }

namespace {
void OnPlatformLog(std::string_view condition, std::string_view stack, engine::LogKind kind) {
    Log::CallbackException(condition, stack, kind == engine::LogKind::Exception ? "exception" : "log");
}
}  // namespace

void Log::Init() {
    _debugScrollView = engine::FindObjectOfType<DebugScrollView>(true);
    _debugRightButton = engine::FindObjectOfType<DebugRightButton>(true);
    // Static, so a second Init hands Remove the same callback that the first one added.
    static const engine::Callback<void(std::string_view, std::string_view, engine::LogKind)> hook(&OnPlatformLog);
    engine::Application::logMessageReceived.Remove(hook);  // Init twice must not log twice
    engine::Application::logMessageReceived.Add(hook);
}

void Log::CallbackException(std::string_view title, std::string_view description, std::string_view kind) {
    if (kind != "exception") return;
    Write(LogType::ERROR, title, description, true);
    if (_debugRightButton) _debugRightButton->IncExceptionError();
}

}  // namespace org::quorvel::framework
