/*
 * Runs the support command that prints save files as JSON or changes one resource of the player
 * record. RunSaveCommand picks the action from the words; Show walks the decoder list that
 * RegisterSaveFileDecoder extends, while SetResource goes through UserDataController and then
 * reads the file back. Results go to stdout and complaints to stderr, so the printed JSON can be
 * piped on.
 */
#include "framework/services/save/SaveCommand.h"

#include <charconv>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "framework/progress/ResourcesConfigData.h"
#include "framework/progress/UserData.h"
#include "framework/progress/UserDataController.h"

namespace org::quorvel::framework::services {

namespace {

struct Registered {
    std::string fileName;
    SaveFileDecoder decoder;
};

// Built on first use, so registering works even during static initialisation elsewhere. The player
// record is always the first entry.
std::vector<Registered>& Decoders() {
    static std::vector<Registered> decoders = [] {
        std::vector<Registered> d;
        d.push_back({std::string(UserDataController::FILENAME), BinaryRecordDecoder<UserData>(std::string(UserDataController::FILENAME))});
        return d;
    }();
    return decoders;
}

constexpr const char* kUsage = "usage: save show | save set-resource ID VALUE\n";

void Damaged(const std::string& file, const std::string& error) {
    std::fprintf(stderr, "save: %s cannot be read (%s); it was left unchanged\n", ServiceSaveData::GetPath(file).c_str(),
                 error.c_str());
}

// A damaged file is reported and turns the exit code to 1, but the remaining files are still
// shown. Missing files are left out silently.
int Show() {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    int code = 0;
    for (const auto& [file, decoder] : Decoders()) {
        std::string json, error;
        LoadStatus status = decoder(json, error);
        if (status == LoadStatus::Damaged) {
            Damaged(file, error);
            code = 1;
        } else if (status == LoadStatus::Loaded) {
            out[file] = nlohmann::ordered_json::parse(json, nullptr, false);
        }
    }
    // The replace handler substitutes invalid UTF-8 in a record, where the default one would
    // throw.
    std::printf("%s\n", out.dump(2, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
    std::fflush(stdout);
    return code;
}

int SetResource(const std::string& id, const std::string& text) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be consumed: "-5" passes, while "12x", "+5" and 3000000000 (out of int
    // range) are refused.
    if (id.empty() || ec != std::errc() || end != text.data() + text.size()) {
        std::fprintf(stderr, "save: VALUE must be a whole number (32-bit), got \"%s\"\n%s", text.c_str(), kUsage);
        return 2;
    }
    const std::string file(UserDataController::FILENAME);
    std::unique_ptr<UserData> current;
    std::string error;
    // Checked before the controller is involved, and with TryLoad because Load would move a
    // damaged file aside. A missing file is no obstacle.
    if (ServiceSaveData::TryLoad<UserData>(file, current, &error) == LoadStatus::Damaged) {
        Damaged(file, error);
        return 1;
    }
    // Static because the controller singleton receives only a raw pointer, which must stay valid
    // after this function returns.
    static std::unique_ptr<ResourcesConfigData> catalogue = ResourcesConfigData::LoadDefault();
    UserDataController& controller = UserDataController::Instance();
    controller.Init(nullptr, nullptr, catalogue.get());
    controller.SetResource(id, value);

    std::unique_ptr<UserData> saved;
    // Success is judged by what the file now holds. The status is tested first, as saved is null
    // unless loading succeeded.
    if (ServiceSaveData::TryLoad<UserData>(file, saved, &error) != LoadStatus::Loaded || saved->GetResourceData(id).Value != value) {
        std::fprintf(stderr, "save: could not write %s\n", ServiceSaveData::GetPath(file).c_str());
        return 1;
    }
    std::printf("%s: %s = %d\n", ServiceSaveData::GetPath(file).c_str(), id.c_str(), value);
    std::fflush(stdout);
    return 0;
}

}  // namespace

void RegisterSaveFileDecoder(const std::string& fileName, SaveFileDecoder decoder) {
    for (auto& r : Decoders()) {
        if (r.fileName == fileName) {
            // Replacing in place keeps the file's position in the output of "show".
            r.decoder = std::move(decoder);
            return;
        }
    }
    Decoders().push_back({fileName, std::move(decoder)});
}

int RunSaveCommand(const std::vector<std::string>& args) {
    // Both "save show" and plain "show" are accepted: k is the index of the action word, 1 or 0,
    // and the size checks count from it.
    std::size_t k = !args.empty() && args[0] == "save" ? 1 : 0;
    if (args.size() == k + 1 && args[k] == "show") return Show();
    if (args.size() == k + 3 && args[k] == "set-resource") return SetResource(args[k + 1], args[k + 2]);
    std::fputs(kUsage, stderr);
    return 2;
}

}  // namespace org::quorvel::framework::services
