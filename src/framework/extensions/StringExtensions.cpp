/*
 * Turns paths, durations, counts and marked-up strings into display text. The functions are static
 * and keep no state: they read string views and return new strings, so the caller's text stays as
 * it was. Where a marker or a character is not found, the cutting functions return an empty
 * string, while the removing ones return the input unchanged.
 */
#include "framework/extensions/StringExtensions.h"

#include <cstdio>

#include "engine/core/Random.h"
#include "engine/core/Scene.h"

namespace org::quorvel::framework::extensions {

std::string StringExtensions::GetSceneName(int index) {
    return SceneNameFromPath(engine::SceneManager::NameOfBuildIndex(index));
}

// A dot before the last slash belongs to a folder and is ignored, so "a.b/Menu" gives "Menu", and
// "Scenes/Menu.unity" gives "Menu" too.
std::string StringExtensions::SceneNameFromPath(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    const std::size_t from = slash == std::string_view::npos ? 0 : slash + 1;
    std::size_t dot = path.rfind('.');
    if (dot == std::string_view::npos || dot < from) dot = path.size();
    return std::string(path.substr(from, dot - from));
}

// Once a larger unit has been written, the smaller ones follow even when zero: 1440 gives "1d 0h
// 0m", 60 gives "1h 0m", but 45 gives just "45m". Negative input passes none of the tests and
// gives "".
std::string StringExtensions::MinutesToText(int minutes) {
    const int days = minutes / 1440;
    const int hours = minutes / 60 - days * 24;
    const int rest = minutes % 60;
    std::string text;
    if (minutes >= 1440) text += std::to_string(days) + "d ";
    if (hours > 0 || !text.empty()) text += std::to_string(hours) + "h ";
    if (rest > 0 || !text.empty()) text += std::to_string(rest) + "m";
    return text;
}

// Minutes do not roll over into hours: 3725 seconds give "62:05".
std::string StringExtensions::SecondsToText(int seconds) {
    char buf[32];
    std::snprintf(buf, sizeof(buf), "%02d:%02d", seconds / 60, seconds % 60);
    return buf;
}

std::string StringExtensions::FormatCount(int count, std::string_view var1, std::string_view var234,
                                          std::string_view var056789) {
    if (count < 0) return {};
    // The last two digits are tested before the last one, because 11 to 14 would otherwise take
    // the forms of 1 to 4: 111 leaves 11 and gets var056789, while 121 leaves 21 and gets var1.
    const int hundreds = count % 100;
    if (hundreds >= 10 && hundreds <= 19) return std::string(var056789);
    switch (count % 10) {
        case 1: return std::string(var1);
        case 2:
        case 3:
        case 4: return std::string(var234);
        default: return std::string(var056789);
    }
}

char StringExtensions::GetRandomChar(std::string_view ts) {
    if (ts.empty()) return '?';
    return ts[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(ts.size())))];
}

// Drops the whole leading run of ch, so "007" without '0' gives "7"; text made of nothing but ch
// gives "".
std::string StringExtensions::RemoveInBegin(std::string_view ts, char ch) {
    std::size_t i = 0;
    while (i < ts.size() && ts[i] == ch) ++i;
    return std::string(ts.substr(i));
}

std::string StringExtensions::RemoveInEnd(std::string_view ts, char ch) {
    // n is the length still kept; it shrinks past the trailing run and may reach 0.
    std::size_t n = ts.size();
    while (n > 0 && ts[n - 1] == ch) --n;
    return std::string(ts.substr(0, n));
}

std::string StringExtensions::RemoveSubString(std::string_view ts, std::string_view removeStr) {
    std::string out(ts);
    if (removeStr.empty()) return out;
    // Cuts the first occurrence and leaves later ones in place.
    const std::size_t at = out.find(removeStr);
    if (at != std::string::npos) out.erase(at, removeStr.size());
    return out;
}

std::string StringExtensions::GetSubString(std::string_view ts, std::string_view begin, std::string_view end) {
    const std::size_t b = ts.find(begin);
    if (b == std::string_view::npos) return {};
    const std::size_t from = b + begin.size();
    const std::size_t e = ts.find(end, from);
    // Nothing between the markers gives the same empty result as a missing marker, so callers
    // cannot tell the two apart.
    if (e == std::string_view::npos || e <= from) return {};
    return std::string(ts.substr(from, e - from));
}

std::string StringExtensions::GetSubStringFromEnd(std::string_view ts, std::string_view begin, std::string_view end) {
    const std::size_t e = ts.rfind(end);
    // e == 0 leaves no room for begin, and e - 1 below would wrap round to a search of the whole
    // text.
    if (e == std::string_view::npos || e == 0) return {};
    // In "a[b][c]" the last "]" is at 6 and the last "[" before it at 4, which gives "c".
    const std::size_t b = ts.rfind(begin, e - 1);
    if (b == std::string_view::npos) return {};
    const std::size_t from = b + begin.size();
    // begin has to start before e but may still run into or past it; then there is no text between
    // them.
    if (from >= e) return {};
    return std::string(ts.substr(from, e - from));
}

namespace {
// Erases [from, the end of the next `until` at or after from); false when `until` is missing.
bool EraseThrough(std::string& s, std::size_t from, std::string_view until) {
    const std::size_t at = s.find(until, from);
    if (at == std::string::npos) return false;
    s.erase(from, at + until.size() - from);
    return true;
}
}  // namespace

std::string StringExtensions::RemoveTagHTML(std::string_view ts, std::string_view tag, bool withMid, bool once) {
    std::string s(ts);
    if (tag.empty()) return s;
    // Left without ">" so that tags with attributes, such as "<color=red>", are found as well.
    const std::string open = "<" + std::string(tag);
    const std::string close = "</" + std::string(tag);
    const std::string closeFull = close + ">";
    for (int pass = 0; pass < 50; ++pass) {
        const std::size_t at = s.find(open);
        if (at == std::string::npos) break;
        bool changed = false;
        if (withMid) {
            // Cuts up to the nearest closing tag without counting nesting: "<b>a<b>c</b>d</b>"
            // becomes "d</b>", where no opening tag is left and the loop ends.
            changed = EraseThrough(s, at, closeFull);
        } else {
            changed = EraseThrough(s, at, ">");
            // Searched after the opening tag has been erased, since that erase shifts the
            // positions behind it.
            const std::size_t c = s.find(close);
            // EraseThrough stands left of || so that it runs even when changed is already true.
            if (c != std::string::npos) changed = EraseThrough(s, c, ">") || changed;
        }
        // An unclosed tag would be found again on every pass; stop instead of spinning.
        if (!changed || once) break;
    }
    return s;
}

std::string StringExtensions::RemoveTagStepHTML(std::string_view ts, std::string_view beginTag,
                                                std::string_view endTag, bool /*withMid*/) {
    std::string s(ts);
    if (beginTag.empty()) return s;
    const std::size_t b = s.find(beginTag);
    if (b == std::string::npos) return s;
    // Starting behind beginTag lets both markers be the same text: "*a*b" with "*" twice gives
    // "b".
    const std::size_t e = s.find(endTag, b + beginTag.size());
    if (e == std::string::npos) return s;  // no end marker: nothing to cut
    s.erase(b, e + endTag.size() - b);
    return s;
}

}  // namespace org::quorvel::framework::extensions
