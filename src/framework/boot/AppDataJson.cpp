/*
 * Turns a JSON asset on disk into an AppData record. LoadAppData opens and parses the file, then
 * walks its sections with one Reader, which carries the path for the log. Single values go through
 * Reader::Get, while the small Read functions build ad lists, platform records and the loading
 * colour. Only a file that can't be opened or isn't a JSON object ends the load; a bad field costs
 * just its own value and the rest is still read.
 */
#include <algorithm>
#include <cstdint>
#include <fstream>
#include <limits>
#include <type_traits>
#include <nlohmann/json.hpp>

#include "framework/assets/JsonFields.h"
#include "framework/boot/AppData.h"
#include "framework/log/Log.h"

namespace org::quorvel::framework {

namespace {
using nlohmann::json;

// Reads one field when it has the field's type; a wrong type is logged with the file, the field
// and the type it must have, and the field keeps its default.
class Reader {
public:
    explicit Reader(std::string path) : path_(std::move(path)) {}

    // A missing key, a null or a j that is no object leaves out as it was, without a log; a wrong
    // type leaves it too, but is logged. The default must therefore be in out before the call.
    template <class T>
    void Get(const json& j, const char* key, T& out) const {
        if (!j.is_object()) return;
        auto it = j.find(key);
        if (it == j.end() || it->is_null()) return;
        const char* expected = nullptr;
        // bool comes before the integers because std::is_integral_v<bool> is true; in the other
        // order a JSON true would be refused as no whole number.
        if constexpr (std::is_same_v<T, bool>) {
            if (!it->is_boolean()) expected = "true or false";
        } else if constexpr (std::is_integral_v<T>) {
            // Huge unsigned values are ruled out first, since reading them as int64_t would wrap:
            // 18446744073709551615 would become -1 and pass as an int. Then the limits of T apply,
            // so 3000000000 is refused for a 32-bit int. 5.0 is refused too, because it is parsed
            // as a float.
            const bool fits = it->is_number_integer() && !(it->is_number_unsigned() && it->template get<std::uint64_t>() > INT64_MAX) &&
                              it->template get<std::int64_t>() >= std::numeric_limits<T>::min() &&
                              it->template get<std::int64_t>() <= std::numeric_limits<T>::max();
            if (!fits) expected = "a whole number in range";
        } else if constexpr (std::is_floating_point_v<T>) {
            if (!it->is_number()) expected = "a number";
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (!it->is_string()) expected = "a string";
        } else {
            static_assert(std::is_same_v<T, std::vector<std::string>>);
            // One entry that isn't a string refuses the whole list; an empty list is accepted.
            if (!it->is_array() || !std::all_of(it->begin(), it->end(), [](const json& v) { return v.is_string(); }))
                expected = "a list of strings";
        }
        if (expected) {
            Log::E("AppData.Load", path_ + ": \"" + key + "\" must be " + expected + ", not " + it->dump() + "; keeping the default");
            return;
        }
        out = it->template get<T>();
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

std::vector<AdIdData> ReadAdIds(const Reader& r, const json& j) {
    std::vector<AdIdData> out;
    auto it = j.find("Ads");
    if (it == j.end() || !it->is_array()) return out;
    // An entry that isn't an object still yields a record with the defaults, such as "Unknown
    // name", so positions in the vector match those in the asset.
    for (const auto& a : *it) {
        AdIdData d;
        r.Get(a, "Name", d.Name);
        r.Get(a, "IdAndroid", d.IdAndroid);
        r.Get(a, "IdIOS", d.IdIOS);
        out.push_back(std::move(d));
    }
    return out;
}

void ReadAd(const Reader& r, const json& j, AdData& d) {
    r.Get(j, "IsAvailable", d.IsAvailable);
    d.Ads = ReadAdIds(r, j);
}

AppPlatformData ReadPlatform(const Reader& r, const json& j) {
    AppPlatformData p;
    r.Get(j, "IconBg", p.IconBg);
    r.Get(j, "IconMain", p.IconMain);
    if (auto it = j.find("Leaderboard"); it != j.end()) {
        r.Get(*it, "TimeLeaderboard", p.Leaderboard.TimeLeaderboard);
        r.Get(*it, "StepsLeaderboard", p.Leaderboard.StepsLeaderboard);
    }
    return p;
}

// A string that FromHex can't read falls through to the log, as it is no array. In an array each
// component must pass FiniteFloat, even those after the fourth, which are then ignored: [1, 0.5,
// 0] gets alpha 1 and [1, 0.5, 0, 0.2] gets alpha 0.2.
engine::Color ReadColor(const Reader& r, const json& j, engine::Color fallback) {
    if (j.is_string()) {
        if (auto c = engine::Color::FromHex(j.get<std::string>())) return *c;
    }
    if (j.is_array() && j.size() >= 3 && std::all_of(j.begin(), j.end(), [](const json& v) { return FiniteFloat(v).has_value(); })) {
        return {*FiniteFloat(j[0]), *FiniteFloat(j[1]), *FiniteFloat(j[2]), j.size() > 3 ? *FiniteFloat(j[3]) : 1.0f};
    }
    Log::E("AppData.Load", r.path() + ": \"SceneLoadingColor\" must be \"#RRGGBB\" or [r, g, b(, a)], not " + j.dump() + "; keeping the default");
    return fallback;
}
}  // namespace

std::shared_ptr<AppData> LoadAppData(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::E("AppData.Load", "file not found: " + path);
        return nullptr;
    }
    // The last argument turns parse exceptions off, so broken JSON comes back as a discarded value
    // for the next check.
    json j = json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Log::E("AppData.Load", "not a JSON object: " + path);
        return nullptr;
    }
    const Reader r(path);
    auto d = std::make_shared<AppData>();
    r.Get(j, "Name", d->Name);
    r.Get(j, "Company", d->Company);
    r.Get(j, "Postfix", d->Postfix);
    r.Get(j, "AppBundle", d->AppBundle);
    r.Get(j, "AppIdInAppStore", d->AppIdInAppStore);
    r.Get(j, "StoreAddress", d->StoreAddress);
    r.Get(j, "IsDebug", d->IsDebug);
    r.Get(j, "Version", d->Version);
    r.Get(j, "VersionCode", d->VersionCode);
    r.Get(j, "Scenes", d->Scenes);
    r.Get(j, "IsAvailable", d->IsAvailable);
    r.Get(j, "PrivacyPolicyUrl", d->PrivacyPolicyUrl);
    if (auto it = j.find("Ads"); it != j.end() && it->is_object()) {
        const json& a = *it;
        r.Get(a, "OrbisAndroidGameId", d->Ads.OrbisAndroidGameId);
        r.Get(a, "OrbisIOSGameId", d->Ads.OrbisIOSGameId);
        r.Get(a, "AppAndroidId", d->Ads.AppAndroidId);
        r.Get(a, "AppIOSId", d->Ads.AppIOSId);
        r.Get(a, "OrbisAppId", d->Ads.OrbisAppId);
        if (auto b = a.find("Banner"); b != a.end()) {
            r.Get(*b, "IsAvailable", d->Ads.Banner.IsAvailable);
            r.Get(*b, "IsBannerTop", d->Ads.Banner.IsBannerTop);
            r.Get(*b, "IsShowInStart", d->Ads.Banner.IsShowInStart);
            d->Ads.Banner.Ads = ReadAdIds(r, *b);
        }
        // The asset must spell this key exactly so; any other spelling is skipped without a log.
        if (auto i = a.find("Insterstitial"); i != a.end()) {
            ReadAd(r, *i, d->Ads.Insterstitial);
            r.Get(*i, "StartDelay", d->Ads.Insterstitial.StartDelay);
            r.Get(*i, "DelayBetweenAds", d->Ads.Insterstitial.DelayBetweenAds);
            r.Get(*i, "RewardIsRestartDelay", d->Ads.Insterstitial.RewardIsRestartDelay);
        }
        if (auto rw = a.find("Reward"); rw != a.end()) ReadAd(r, *rw, d->Ads.Reward);
    }
    if (auto it = j.find("Analytics"); it != j.end()) {
        r.Get(*it, "IsFacebook", d->Analytics.IsFacebook);
        r.Get(*it, "FBAppId", d->Analytics.FBAppId);
        r.Get(*it, "IsPyral", d->Analytics.IsPyral);
    }
    if (auto it = j.find("LocalPushes"); it != j.end()) {
        r.Get(*it, "IsTest", d->LocalPushes.IsTest);
        r.Get(*it, "CountSecondsInHour", d->LocalPushes.CountSecondsInHour);
        if (auto l = it->find("LocalPushes"); l != it->end() && l->is_array()) {
            for (const auto& p : *l) {
                LocalPushData lp;
                r.Get(p, "Name", lp.Name);
                r.Get(p, "Minutes", lp.Minutes);
                r.Get(p, "Title", lp.Title);
                r.Get(p, "Description", lp.Description);
                d->LocalPushes.LocalPushes.push_back(std::move(lp));
            }
        }
    }
    if (auto it = j.find("Android"); it != j.end()) d->Android = ReadPlatform(r, *it);
    if (auto it = j.find("IOS"); it != j.end()) d->IOS = ReadPlatform(r, *it);
    if (auto it = j.find("Data"); it != j.end() && it->is_object()) {
        // Data stays null when the asset has no such object, so its users must check it. An empty
        // object still gives a record, with the default colour.
        d->Data = std::make_shared<BaseGameData>();
        if (auto c = it->find("SceneLoadingColor"); c != it->end())
            d->Data->SceneLoadingColor = ReadColor(r, *c, d->Data->SceneLoadingColor);
    }
    return d;
}

}  // namespace org::quorvel::framework
