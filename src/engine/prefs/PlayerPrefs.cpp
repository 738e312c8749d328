/*
 * Holds named ints and strings in one in-memory map, read from a text file on first use and
 * written back whole after a change. The public methods reach the map through Loaded, except
 * SetStorageFolder and StoragePath, which work on the bare store. A failed write leaves the store
 * dirty, and the next Put or Save tries again. A file that does not parse completely is moved
 * aside and the store starts empty.
 */
#include "engine/prefs/PlayerPrefs.h"

#include <charconv>
#include <cstdint>
#include <fstream>
#include <map>
#include <span>
#include <sstream>

#include "engine/core/Application.h"
#include "engine/platform/FileReplace.h"

namespace engine {

namespace {

// Load compares the file's first line with this exactly, so changing it makes existing files count
// as unreadable.
constexpr std::string_view kHeader = "cornerparty-prefs 1";

// isInt says which of the two values counts. Equality compares both, so the unused one must keep
// its default, or equal entries would look different and be written again.
struct Entry {
    bool isInt = false;
    int i = 0;
    std::string s;
    bool operator==(const Entry&) const = default;
};

struct Store {
    bool loaded = false;
    bool dirty = false;
    std::string folder;  // empty: the persistent data folder
    // std::less<> lets find take a string_view without building a string.
    std::map<std::string, Entry, std::less<>> values;
};

Store& TheStore() {
    static Store store;
    return store;
}

// Tabs separate fields and newlines end entries, so neither may appear raw. Backslash is doubled
// so that a real backslash followed by t is not read back as a tab.
std::string Escape(std::string_view in) {
    std::string out;
    out.reserve(in.size());
    for (char c : in) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '\t': out += "\\t"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            default: out += c;
        }
    }
    return out;
}

// Reverses Escape. A lone backslash at the end or an unknown escape returns false, which makes
// Load reject the file.
bool Unescape(std::string_view in, std::string& out) {
    out.clear();
    for (std::size_t k = 0; k < in.size(); ++k) {
        if (in[k] != '\\') {
            out += in[k];
            continue;
        }
        if (++k == in.size()) return false;
        switch (in[k]) {
            case '\\': out += '\\'; break;
            case 't': out += '\t'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            default: return false;
        }
    }
    return true;
}

// A line is kind, key and value with tabs between: "i", "coins", "42" gives the int 42 under
// coins.
bool ParseLine(std::string_view line, std::string& key, Entry& e) {
    auto t1 = line.find('\t');
    if (t1 == std::string_view::npos) return false;
    auto t2 = line.find('\t', t1 + 1);
    if (t2 == std::string_view::npos) return false;
    std::string_view kind = line.substr(0, t1);
    if (!Unescape(line.substr(t1 + 1, t2 - t1 - 1), key)) return false;
    std::string_view raw = line.substr(t2 + 1);
    if (kind == "i") {
        e.isInt = true;
        auto [end, ec] = std::from_chars(raw.data(), raw.data() + raw.size(), e.i);
        // Checking the end rejects trailing characters such as "42x"; a number too large for int
        // fails through ec.
        return ec == std::errc() && end == raw.data() + raw.size();
    }
    if (kind == "s") {
        e.isInt = false;
        return Unescape(raw, e.s);
    }
    return false;
}

void SetAside(const std::string& path) {
    std::string error;
    const std::string target = MoveAside(path, error);
    if (target.empty()) Debug::LogError("PlayerPrefs: " + path + " cannot be read and " + error);
    else Debug::LogError("PlayerPrefs: " + path + " cannot be read; kept as " + target + ", starting with defaults");
}

void Load(Store& st) {
    // Set before reading, so a missing file, normal on a first run, means an empty store and is
    // not looked for again on each call.
    st.loaded = true;
    st.values.clear();
    std::string path = PlayerPrefs::StoragePath();
    std::ifstream in(path, std::ios::binary);
    if (!in) return;
    std::string line;
    bool ok = static_cast<bool>(std::getline(in, line)) && line == kHeader;
    while (ok && std::getline(in, line)) {
        if (line.empty()) continue;
        std::string key;
        Entry e;
        // One bad line rejects the whole file. If a key appears twice, the later line wins.
        if (!ParseLine(line, key, e)) ok = false;
        else st.values[key] = std::move(e);
    }
    in.close();
    if (!ok) {
        st.values.clear();
        SetAside(path);
    }
}

Store& Loaded() {
    Store& st = TheStore();
    if (!st.loaded) Load(st);
    return st;
}

// dirty is cleared only after the file has been replaced.
bool Write(Store& st) {
    std::string text(kHeader);
    text += '\n';
    for (const auto& [key, e] : st.values) {
        text += e.isInt ? "i\t" : "s\t";
        text += Escape(key);
        text += '\t';
        text += e.isInt ? std::to_string(e.i) : Escape(e.s);
        text += '\n';
    }
    const std::string path = PlayerPrefs::StoragePath();
    std::string error;
    if (!ReplaceFile(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), error)) {
        Debug::LogError("PlayerPrefs: cannot write " + path + ": " + error);
        return false;
    }
    st.dirty = false;
    return true;
}

void Put(std::string_view key, Entry e) {
    Store& st = Loaded();
    auto it = st.values.find(key);
    if (it != st.values.end()) {
        // An unchanged value costs no write, unless an earlier write failed: then setting the same
        // value again is a chance to get it onto disk.
        if (it->second == e && !st.dirty) return;
        it->second = std::move(e);
    } else {
        st.values.emplace(std::string(key), std::move(e));
    }
    st.dirty = true;
    Write(st);
}

}  // namespace

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    Store& st = Loaded();
    auto it = st.values.find(key);
    // A key stored with the other type counts as absent and gives the default.
    return it != st.values.end() && it->second.isInt ? it->second.i : defaultValue;
}

void PlayerPrefs::SetInt(std::string_view key, int value) { Put(key, Entry{true, value, {}}); }

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    Store& st = Loaded();
    auto it = st.values.find(key);
    return it != st.values.end() && !it->second.isInt ? it->second.s : std::string(defaultValue);
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) { Put(key, Entry{false, 0, std::string(value)}); }

bool PlayerPrefs::HasKey(std::string_view key) {
    Store& st = Loaded();
    return st.values.find(key) != st.values.end();
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    Store& st = Loaded();
    auto it = st.values.find(key);
    if (it == st.values.end()) return;
    st.values.erase(it);
    st.dirty = true;
    Write(st);
}

void PlayerPrefs::DeleteAll() {
    Store& st = Loaded();
    st.values.clear();
    st.dirty = true;
    Write(st);
}

void PlayerPrefs::Save() {
    Store& st = Loaded();
    if (st.dirty) Write(st);
}

// Changes not yet written are dropped with the old values; the new folder's file is read at the
// next access.
void PlayerPrefs::SetStorageFolder(std::string folder) {
    Store& st = TheStore();
    st.folder = std::move(folder);
    st.loaded = false;
    st.dirty = false;
    st.values.clear();
}

std::string PlayerPrefs::StoragePath() {
    // Uses TheStore and not Loaded, because Load itself asks for this path.
    const Store& st = TheStore();
    std::string folder = st.folder.empty() ? Application::persistentDataPath() : st.folder;
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder + std::string(FILE_NAME);
}

}  // namespace engine
