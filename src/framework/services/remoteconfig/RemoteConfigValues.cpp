/*
 * Turns JSON text into configuration values and back, for two sources held to different rules. In
 * a server answer, numbers and switches may be written as text, and only keys that have a default
 * are looked at. In the cache file types must be exact and every key is kept. Both readers parse
 * without exceptions and hand over values only when the whole text was accepted, else an error
 * text saying why.
 */
#include "framework/services/remoteconfig/RemoteConfigValues.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cstdio>

#include "framework/time/WallClock.h"

namespace org::quorvel::framework::services {

namespace {
using nlohmann::json;

// Needed ahead of IsBlank, which does not count the mark as white space: a body holding nothing
// else must still pass as blank.
std::string_view WithoutByteOrderMark(std::string_view text) {
    if (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    return text;
}

bool IsBlank(std::string_view text) { return text.find_first_not_of(" \t\r\n") == std::string_view::npos; }

const char* KindOf(const json& j) {
    switch (j.type()) {
        case json::value_t::null: return "null";
        case json::value_t::object: return "an object";
        case json::value_t::array: return "a list";
        case json::value_t::string: return "text";
        case json::value_t::boolean: return "a switch";
        case json::value_t::number_float: return "a fraction";
        case json::value_t::number_integer:
        case json::value_t::number_unsigned: return "a whole number";
        default: return "something else";
    }
}

// A JSON whole number that fits 64 bits (the parser keeps non-negative ones unsigned).
bool AsInt64(const json& j, std::int64_t& out) {
    if (j.is_number_unsigned()) {
        const auto u = j.get<std::uint64_t>();
        // 9223372036854775807 is the largest accepted; one more would turn negative in the cast.
        if (u > static_cast<std::uint64_t>(INT64_MAX)) return false;
        out = static_cast<std::int64_t>(u);
        return true;
    }
    if (!j.is_number_integer()) return false;
    out = j.get<std::int64_t>();
    return true;
}

// Besides JSON numbers this takes text that is a number from end to end: "30" passes, while "30 ",
// "+30", "30.0" and a number too large for 64 bits do not. The JSON number 30.0 is refused too,
// since the parser keeps it as a fraction.
bool ReadWhole(const json& j, std::int64_t& out) {
    if (AsInt64(j, out)) return true;
    if (!j.is_string()) return false;
    const std::string& s = j.get_ref<const std::string&>();
    const char* end = s.data() + s.size();
    const auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && p == end && !s.empty();
}

bool ReadSwitch(const json& j, bool& out) {
    if (j.is_boolean()) {
        out = j.get<bool>();
        return true;
    }
    if (!j.is_string()) return false;
    const std::string& s = j.get_ref<const std::string&>();
    // Exact spelling only: "True", "1" and "yes" are refused.
    if (s != "true" && s != "false") return false;
    out = s == "true";
    return true;
}

std::string Shown(const json& j) {
    // Escaped to plain ASCII, so the cut below cannot fall inside a multi-byte character. Longer
    // text keeps 37 characters plus three dots, 40 in all.
    std::string text = j.dump(-1, ' ', true, json::error_handler_t::replace);
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return text;
}
}  // namespace

AnswerRead ReadConfigAnswer(std::string_view body, const ConfigValues& defaults) {
    AnswerRead read;
    body = WithoutByteOrderMark(body);
    // A blank body is a valid answer that sets nothing; once activated, every key reads as its
    // default.
    if (IsBlank(body)) {
        read.ok = true;
        return read;
    }
    const json j = json::parse(body, nullptr, false);
    if (j.is_discarded()) {
        read.error = "the answer is not JSON";
        return read;
    }
    if (!j.is_object()) {
        read.error = std::string("the answer is ") + KindOf(j) + ", not an object of keys to values";
        return read;
    }
    // Walks the defaults and not the answer, so unknown keys cannot cause a refusal. A key the
    // answer lacks is left out of the result and later found among the defaults.
    for (const auto& [key, fallback] : defaults) {
        const auto it = j.find(key);
        if (it == j.end()) continue;
        if (std::holds_alternative<std::int64_t>(fallback)) {
            std::int64_t v = 0;
            if (!ReadWhole(*it, v)) {
                read.error = "\"" + key + "\" must be a whole number, not " + KindOf(*it) + " (" + Shown(*it) + ")";
                // One bad value refuses the whole answer, so keys read before it must not reach
                // the caller.
                read.values.clear();
                return read;
            }
            read.values[key] = v;
        } else {
            bool v = false;
            if (!ReadSwitch(*it, v)) {
                read.error = "\"" + key + "\" must be true or false, not " + KindOf(*it) + " (" + Shown(*it) + ")";
                read.values.clear();
                return read;
            }
            read.values[key] = v;
        }
    }
    read.ok = true;
    return read;
}

std::string WriteConfigCache(const ConfigCache& cache) {
    json values = json::object();
    for (const auto& [key, v] : cache.values) {
        if (const auto* n = std::get_if<std::int64_t>(&v)) values[key] = *n;
        else values[key] = std::get<bool>(v);
    }
    // Both times are written even when 0, because ReadConfigCache refuses a file that lacks
    // either.
    const json j = {{"fetch_time", cache.fetchTime}, {"throttled_until", cache.throttledUntil}, {"values", values}};
    return j.dump(2) + "\n";
}

bool ReadConfigCache(std::string_view text, ConfigCache& out, std::string& error) {
    const json j = json::parse(WithoutByteOrderMark(text), nullptr, false);
    // Filled apart from out, which stays untouched if a later entry turns out to be bad.
    ConfigCache read;
    const auto whole = [&](const char* key, std::int64_t& v) {
        const auto it = j.find(key);
        return it != j.end() && AsInt64(*it, v);
    };
    // The object test also catches text that is not JSON, since a failed parse gives a discarded
    // value.
    if (!j.is_object() || !whole("fetch_time", read.fetchTime) || !whole("throttled_until", read.throttledUntil)) {
        error = "expected {\"fetch_time\": seconds, \"throttled_until\": seconds, \"values\": {...}}";
        return false;
    }
    const auto values = j.find("values");
    if (values == j.end() || !values->is_object()) {
        error = "\"values\" must be an object";
        return false;
    }
    for (const auto& [key, v] : values->items()) {
        if (v.is_boolean()) {
            read.values[key] = v.get<bool>();
        } else if (std::int64_t n = 0; AsInt64(v, n)) {
            read.values[key] = n;
        } else {
            error = "\"" + key + "\" holds " + KindOf(v);
            return false;
        }
    }
    out = std::move(read);
    return true;
}

std::string FormatUtc(std::int64_t utcSeconds) {
    std::int64_t days = utcSeconds / 86400;
    std::int64_t rest = utcSeconds % 86400;
    // Division rounds toward zero, so times before 1970 need a step back: -1 gives day 0 and rest
    // -1, which become day -1 and 86399, shown as 1969-12-31T23:59:59Z.
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    const CivilDate d = CivilDate::FromDaysSinceEpoch(days);
    char buf[48];
    // A rest of 3661 gives 3661 / 3600 = 1 hour, 61 % 60 = 1 minute and 3661 % 60 = 1 second.
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02dZ", d.year, d.month, d.day, static_cast<int>(rest / 3600),
                  static_cast<int>(rest / 60 % 60), static_cast<int>(rest % 60));
    return buf;
}

}  // namespace org::quorvel::framework::services
