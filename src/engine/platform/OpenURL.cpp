/*
 * Checks an address, remembers it, then logs it or hands it to SDL. A refused address leaves the
 * remembered one unchanged.
 */
#include "engine/platform/OpenURL.h"

#include <SDL.h>

#include <cctype>

#include "engine/core/Application.h"

namespace engine {

namespace {
std::string& Last() {
    static std::string last;
    return last;
}

bool SafeWebAddress(std::string_view url) {
    const bool web = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
    if (!web || url.size() > 2048) return false;
    // Unsigned matters: as negative signed chars, bytes from 0x80 up would fail the c <= 0x20
    // test.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f || c == '"' || c == '\'' || c == '`' || c == '\\') return false;
    return true;
}
}  // namespace

bool OpenURL(std::string_view url) {
    if (!SafeWebAddress(url)) {
        Debug::LogError("OpenURL: refused '" + std::string(url) + "': not a plain http(s) address");
        return false;
    }
    // Stored before the browser is tried, so it stays even if SDL fails; the copy also gives SDL
    // the terminating null a string_view may lack.
    Last() = std::string(url);
    if (Application::isHeadless()) {
        Debug::Log("OpenURL: " + std::string(url) + " (headless: no browser)");
        return true;
    }
    if (SDL_OpenURL(Last().c_str()) != 0) {
        Debug::LogError("OpenURL: cannot open '" + Last() + "': " + SDL_GetError());
        return false;
    }
    return true;
}

const std::string& LastOpenedURL() { return Last(); }

}  // namespace engine
