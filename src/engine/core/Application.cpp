#include "engine/core/Application.h"

#include <cstdio>
#include <string>

namespace engine {

Event<std::string_view, std::string_view, LogKind> Application::logMessageReceived;

namespace {
bool quiet = false;

void Write(std::FILE* f, std::string_view text) {
    if (quiet) return;
    std::fwrite(text.data(), 1, text.size(), f);
    std::fputc('\n', f);
    std::fflush(f);
}
}  // namespace

void Debug::setQuiet(bool q) { quiet = q; }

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
