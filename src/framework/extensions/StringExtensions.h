#pragma once
// Text helpers: scene names, durations, plural forms, cutting and tag stripping.
#include <string>
#include <string_view>

namespace org::quorvel::framework::extensions {

class StringExtensions {
public:
    // The scene at build position index, without folders and extension.
    static std::string GetSceneName(int index);
    // The text between the last "/" and the last "." of a scene path.
    static std::string SceneNameFromPath(std::string_view path);

    // "1d 1h 0m" style; 0 gives "".
    static std::string MinutesToText(int minutes);
    // "MM:SS".
    static std::string SecondsToText(int seconds);
    // Plural form by the last digits: var1 for 1, 21, ...; var234 for 2-4, 22-24, ...; var056789
    // for the rest and for 10-19 of every hundred. Negative counts give "".
    static std::string FormatCount(int count, std::string_view var1, std::string_view var234,
                                   std::string_view var056789);

    // A random character of ts; '?' when it is empty.
    static char GetRandomChar(std::string_view ts);
    static std::string RemoveInBegin(std::string_view ts, char ch);
    static std::string RemoveInEnd(std::string_view ts, char ch);
    static std::string RemoveSubString(std::string_view ts, std::string_view removeStr);
    // Between the first begin and the first end after it.
    static std::string GetSubString(std::string_view ts, std::string_view begin, std::string_view end);
    // Between the last end and the last begin before it.
    static std::string GetSubStringFromEnd(std::string_view ts, std::string_view begin, std::string_view end);
    // Strips <tag ...> and </tag> (withMid: and everything between them), up to 50 times or once.
    static std::string RemoveTagHTML(std::string_view ts, std::string_view tag, bool withMid, bool once);
    // Removes the first span from beginTag to the end of the next endTag.
    static std::string RemoveTagStepHTML(std::string_view ts, std::string_view beginTag, std::string_view endTag,
                                         bool withMid);
};

}  // namespace org::quorvel::framework::extensions
