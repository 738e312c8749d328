#pragma once
// Typed fields of one record of an authored JSON file. A field of the wrong type is logged with
// the file, the record, the field and the type it must have, and reads as the given default, so
// one bad value costs that value, never the process.
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>

#include <nlohmann/json.hpp>

namespace org::quorvel::framework {

// The whole number v holds when it fits T; nothing for a fraction, text or a number out of T's
// range (converting those is undefined or wraps: a save claiming an id of 8e78 must not).
template <class T>
std::optional<T> WholeNumber(const nlohmann::json& v) {
    static_assert(std::is_integral_v<T> && std::is_signed_v<T>);
    if (!v.is_number_integer()) return std::nullopt;
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) return std::nullopt;
        return static_cast<T>(u);
    }
    const auto n = v.get<std::int64_t>();
    if (n < std::numeric_limits<T>::min() || n > std::numeric_limits<T>::max()) return std::nullopt;
    return static_cast<T>(n);
}

// A finite number that fits a float, or nothing.
inline std::optional<float> FiniteFloat(const nlohmann::json& v) {
    if (!v.is_number()) return std::nullopt;
    const double d = v.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) return std::nullopt;
    return static_cast<float>(d);
}

class JsonFields {
public:
    // title: the log title ("MiniGamesData.FromJson"); where: the file and the record
    // ("minigames.json, record 2"). A record that is not an object has no fields.
    JsonFields(const nlohmann::json& record, std::string title, std::string where);

    bool Has(const char* field) const;
    std::string String(const char* field, std::string fallback = {}) const;
    int Int(const char* field, int fallback = 0) const;
    float Float(const char* field, float fallback = 0.0f) const;
    bool Bool(const char* field, bool fallback = false) const;
    // The array under field, or null when it is absent or (logged) not an array.
    const nlohmann::json* Array(const char* field) const;
    // A field that must be there: false (logged) when it is absent or not a non-empty string.
    bool RequiredString(const char* field, std::string& out) const;

    // Logs a field whose value is of the right type but not allowed; what says what happens instead.
    void Reject(const char* field, const std::string& why, const std::string& what) const;
    const std::string& where() const { return where_; }

private:
    const nlohmann::json* Field(const char* field) const;
    void WrongType(const char* field, const char* expected, const std::string& fallback) const;

    const nlohmann::json& record_;
    std::string title_, where_;
};

// "file, record N" and, when the record names itself, " (Name)".
std::string RecordPlace(const std::string& file, std::size_t index, const nlohmann::json& record, const char* nameField);

// Calls read with each record of list and its fields; a record that is not an object is logged
// and skipped.
void ForEachRecord(const nlohmann::json& list, const char* title, const std::string& file, const char* nameField,
                   const std::function<void(const nlohmann::json& record, const JsonFields& fields)>& read);

}  // namespace org::quorvel::framework
