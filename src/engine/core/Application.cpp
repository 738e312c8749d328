/*
 * Sends each log line to up to three places in turn: the optional log file, a standard stream
 * unless quiet is set, and then the listeners of logMessageReceived. The Debug methods choose the
 * stream and the kind, while Write and one process-wide LogFile do the output. Listeners run
 * inside the logging call, after the line has been written.
 */
#include "engine/core/Application.h"

#include <cstdio>
#include <ctime>
#include <string>

namespace engine {

Event<std::string_view, std::string_view, LogKind> Application::logMessageReceived;

namespace {
bool quiet = false;

struct LogFile {
    std::string path;
    std::FILE* file = nullptr;
    long maxBytes = 0;

    void Close() {
        if (file) std::fclose(file);
        file = nullptr;
    }
    // Flushes after each line, so the text has left the stdio buffer before listeners run. The
    // size test comes after the write, so a file can pass maxBytes by part of one line.
    void Append(std::string_view text) {
        if (!file) return;
        char stamp[32];
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S ", &local);
        std::fputs(stamp, file);
        std::fwrite(text.data(), 1, text.size(), file);
        std::fputc('\n', file);
        std::fflush(file);
        if (std::ftell(file) >= maxBytes) Rotate();
    }
    // Closes before renaming, then opens the old path afresh. If that open fails, file stays null
    // and Append drops later lines.
    void Rotate() {
        Close();
        std::rename(path.c_str(), (path + ".1").c_str());
        file = std::fopen(path.c_str(), "a");
    }
};
LogFile logFile;

// The file comes before the quiet test, so silenced streams still leave a full log file.
void Write(std::FILE* f, std::string_view text) {
    logFile.Append(text);
    if (quiet) return;
    std::fwrite(text.data(), 1, text.size(), f);
    std::fputc('\n', f);
    std::fflush(f);
}
}  // namespace

void Debug::setQuiet(bool q) { quiet = q; }

void Debug::SetLogFile(const std::string& path, long maxBytes) {
    logFile.Close();
    logFile.path = path;
    // A limit of zero or less becomes 1, which rotates after every line.
    logFile.maxBytes = maxBytes > 0 ? maxBytes : 1;
    if (path.empty()) return;
    logFile.file = std::fopen(path.c_str(), "a");
    // The streams still carry everything, so a log that cannot be opened costs nothing else.
    if (!logFile.file) Write(stderr, "Log: cannot open " + path + " for writing");
}

void Debug::Log(std::string_view text) {
    Write(stdout, text);
    Application::logMessageReceived.Invoke(text, {}, LogKind::Log);
}

void Debug::LogWarning(std::string_view text) {
    Write(stdout, text);
    Application::logMessageReceived.Invoke(text, {}, LogKind::Warning);
}

void Debug::LogError(std::string_view text) {
    Write(stderr, text);
    Application::logMessageReceived.Invoke(text, {}, LogKind::Error);
}

// Streams get one joined line, such as "Exception: bad index (in Load)", but listeners receive
// what and where separately, without the prefix.
void Debug::LogException(std::string_view what, std::string_view where) {
    std::string line = "Exception: ";
    line += what;
    if (!where.empty()) {
        line += " (in ";
        line += where;
        line += ")";
    }
    Write(stderr, line);
    Application::logMessageReceived.Invoke(what, where, LogKind::Exception);
}

}  // namespace engine
