/*
 * Reads authored JSON records field by field and reports bad values through the log. ForEachRecord
 * wraps each record in a JsonFields that carries its place in the file, then passes both to the
 * caller's reader. The getters look the field up through Field, return the fallback silently when
 * it is absent, and log before falling back when its type is wrong. RequiredString differs:
 * absence is logged too, and false tells the caller to skip the record.
 */
#include "framework/assets/JsonFields.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "framework/log/Log.h"

namespace org::quorvel::framework {

// Only a reference to the record is kept, so the record must outlive this object.
JsonFields::JsonFields(const nlohmann::json& record, std::string title, std::string where)
    : record_(record), title_(std::move(title)), where_(std::move(where)) {}

// The pointer leads into the record itself. A field holding JSON null counts as present, so Has is
// true and the typed getters log it as a wrong type.
const nlohmann::json* JsonFields::Field(const char* field) const {
    if (!record_.is_object()) return nullptr;
    auto it = record_.find(field);
    return it == record_.end() ? nullptr : &*it;
}

bool JsonFields::Has(const char* field) const { return Field(field) != nullptr; }

// Call only for a field known to exist, since the lookup result is dereferenced to name its type.
void JsonFields::WrongType(const char* field, const char* expected, const std::string& fallback) const {
    Log::E(title_, where_ + ": \"" + field + "\" must be " + expected + ", not " + Field(field)->type_name() + "; using " +
                       fallback);
}

void JsonFields::Reject(const char* field, const std::string& why, const std::string& what) const {
    Log::E(title_, where_ + ": \"" + field + "\" " + why + "; " + what);
}

std::string JsonFields::String(const char* field, std::string fallback) const {
    const nlohmann::json* v = Field(field);
    if (!v) return fallback;
    if (v->is_string()) return v->get<std::string>();
    WrongType(field, "a string", "\"" + fallback + "\"");
    return fallback;
}

int JsonFields::Int(const char* field, int fallback) const {
    const nlohmann::json* v = Field(field);
    if (!v) return fallback;
    // The stored kind decides, not the value: 3.0 is held as a floating-point number and is
    // refused.
    if (v->is_number_integer()) {
        // Unsigned values above the signed range come back as the largest signed one.
        const auto n = v->is_number_unsigned() && v->get<std::uint64_t>() > std::numeric_limits<std::int64_t>::max()
                           ? std::numeric_limits<std::int64_t>::max()
                           : v->get<std::int64_t>();
        // The test is made in 64 bits, before narrowing, so 3000000000 is rejected and does not
        // wrap. The clamp above matters here: 18446744073709551615 would otherwise become -1 and
        // pass.
        if (n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max()) return static_cast<int>(n);
        Reject(field, "is out of range", "using " + std::to_string(fallback));
        return fallback;
    }
    WrongType(field, "a whole number", std::to_string(fallback));
    return fallback;
}

float JsonFields::Float(const char* field, float fallback) const {
    const nlohmann::json* v = Field(field);
    if (!v) return fallback;
    // Whole numbers are accepted too, so 2 reads as 2.0.
    if (v->is_number() && std::isfinite(v->get<double>())) return v->get<float>();
    char shortForm[32];
    // %g keeps the logged default short: 0.5 and not the 0.500000 that std::to_string gives.
    std::snprintf(shortForm, sizeof shortForm, "%g", static_cast<double>(fallback));
    WrongType(field, "a number", shortForm);
    return fallback;
}

bool JsonFields::Bool(const char* field, bool fallback) const {
    const nlohmann::json* v = Field(field);
    if (!v) return fallback;
    if (v->is_boolean()) return v->get<bool>();
    WrongType(field, "true or false", fallback ? "true" : "false");
    return fallback;
}

const nlohmann::json* JsonFields::Array(const char* field) const {
    const nlohmann::json* v = Field(field);
    // Absent and correct share this exit: null passes through without a log entry.
    if (!v || v->is_array()) return v;
    WrongType(field, "a list", "none");
    return nullptr;
}

bool JsonFields::RequiredString(const char* field, std::string& out) const {
    const nlohmann::json* v = Field(field);
    // The type is checked before get_ref, which throws on a value that is not a string. On failure
    // out is left untouched.
    if (v && v->is_string() && !v->get_ref<const std::string&>().empty()) {
        out = v->get<std::string>();
        return true;
    }
    // The ending tells three cases apart: "and is missing", "not empty" for "", and "not number"
    // for a value such as 5.
    Log::E(title_, where_ + ": \"" + field + "\" must be a non-empty string" +
                       (v ? std::string(", not ") + (v->is_string() ? "empty" : v->type_name()) : std::string(" and is missing")) +
                       "; the record is skipped");
    return false;
}

std::string RecordPlace(const std::string& file, std::size_t index, const nlohmann::json& record, const char* nameField) {
    // Counted from 1 for human readers: index 1 in "minigames.json" becomes "minigames.json,
    // record 2".
    std::string place = file + ", record " + std::to_string(index + 1);
    if (record.is_object()) {
        auto it = record.find(nameField);
        if (it != record.end() && it->is_string()) place += " (" + it->get<std::string>() + ")";
    }
    return place;
}

void ForEachRecord(const nlohmann::json& list, const char* title, const std::string& file, const char* nameField,
                   const std::function<void(const nlohmann::json& record, const JsonFields& fields)>& read) {
    // The list must be an array, as indexing another kind by number throws; a null list has size 0
    // and reads nothing.
    for (std::size_t i = 0; i < list.size(); ++i) {
        const nlohmann::json& record = list[i];
        // Built before the object check because the error below needs its place text. It lasts for
        // one pass, so read must not keep a reference to it.
        const JsonFields fields(record, title, RecordPlace(file, i, record, nameField));
        if (record.is_object()) read(record, fields);
        else Log::E(title, fields.where() + ": not an object; the record is skipped");
    }
}

}  // namespace org::quorvel::framework
