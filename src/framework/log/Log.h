#pragma once
// The game's one logging facade. Every entry goes to the platform log; in debug builds (when the
// debug console's error badge exists) it is also kept in Logs and shown in the console.
#include <string>
#include <string_view>
#include <vector>

namespace org::quorvel::framework {

class DebugScrollView;
class DebugRightButton;

class Log {
public:
    enum class LogType { DEBUG = 0, ERROR = 1, SUCCESS = 2, NOT_IMPLEMENTED = 3, IDEA = 4, TEMP = 5 };

    struct LogData {
        LogType Type;
        std::string Text;
    };

    static void D(std::string_view title, std::string_view message = {});
    static void E(std::string_view title, std::string_view message = {});
    static void S(std::string_view title, std::string_view message = {});
    static void ENI(std::string_view title, std::string_view message = {});
    static void T(std::string_view title, std::string_view message = {});
    static void IDEA(std::string_view message);

    // Finds the console's views (when the console exists) and hooks the platform's log stream.
    static void Init();
    // Hook for the platform log stream: only exceptions are taken.
    static void CallbackException(std::string_view title, std::string_view description, std::string_view kind);

    static const char* Label(LogType type);
    static const char* ColorHex(LogType type);

    static std::vector<LogData> Logs;
    static DebugScrollView* _debugScrollView;
    static DebugRightButton* _debugRightButton;

private:
    static void Write(LogType type, std::string_view title, std::string_view message, bool ignoreRightButton = false);
};

}  // namespace org::quorvel::framework

// The game code uses Log unqualified.
using org::quorvel::framework::Log;
