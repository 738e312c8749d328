#include <fstream>
#include <nlohmann/json.hpp>

#include "framework/boot/AppData.h"
#include "framework/log/Log.h"

namespace org::quorvel::framework {

namespace {
using nlohmann::json;

template <class T>
void Get(const json& j, const char* key, T& out) {
    auto it = j.find(key);
    if (it != j.end() && !it->is_null()) out = it->get<T>();
}

std::vector<AdIdData> ReadAdIds(const json& j) {
    std::vector<AdIdData> out;
    auto it = j.find("Ads");
    if (it == j.end() || !it->is_array()) return out;
    for (const auto& a : *it) {
        AdIdData d;
        Get(a, "Name", d.Name);
        Get(a, "IdAndroid", d.IdAndroid);
        Get(a, "IdIOS", d.IdIOS);
        out.push_back(std::move(d));
    }
    return out;
}

void ReadAd(const json& j, AdData& d) {
    Get(j, "IsAvailable", d.IsAvailable);
    d.Ads = ReadAdIds(j);
}

AppPlatformData ReadPlatform(const json& j) {
    AppPlatformData p;
    Get(j, "IconBg", p.IconBg);
    Get(j, "IconMain", p.IconMain);
    if (auto it = j.find("Leaderboard"); it != j.end()) {
        Get(*it, "TimeLeaderboard", p.Leaderboard.TimeLeaderboard);
        Get(*it, "StepsLeaderboard", p.Leaderboard.StepsLeaderboard);
    }
    return p;
}

engine::Color ReadColor(const json& j, engine::Color fallback) {
    if (j.is_string()) return engine::Color::FromHex(j.get<std::string>()).value_or(fallback);
    if (j.is_array() && j.size() >= 3) {
        return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() > 3 ? j[3].get<float>() : 1.0f};
    }
    return fallback;
}
}  // namespace

std::shared_ptr<AppData> LoadAppData(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::E("AppData.Load", "file not found: " + path);
        return nullptr;
    }
    json j = json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Log::E("AppData.Load", "not a JSON object: " + path);
        return nullptr;
    }
    try {
        auto d = std::make_shared<AppData>();
        Get(j, "Name", d->Name);
        Get(j, "Company", d->Company);
        Get(j, "Postfix", d->Postfix);
        Get(j, "AppBundle", d->AppBundle);
        Get(j, "AppIdInAppStore", d->AppIdInAppStore);
        Get(j, "StoreAddress", d->StoreAddress);
        Get(j, "IsDebug", d->IsDebug);
        Get(j, "Version", d->Version);
        Get(j, "VersionCode", d->VersionCode);
        Get(j, "Scenes", d->Scenes);
        Get(j, "IsAvailable", d->IsAvailable);
        Get(j, "PrivacyPolicyUrl", d->PrivacyPolicyUrl);
        if (auto it = j.find("Ads"); it != j.end() && it->is_object()) {
            const json& a = *it;
            Get(a, "OrbisAndroidGameId", d->Ads.OrbisAndroidGameId);
            Get(a, "OrbisIOSGameId", d->Ads.OrbisIOSGameId);
            Get(a, "AppAndroidId", d->Ads.AppAndroidId);
            Get(a, "AppIOSId", d->Ads.AppIOSId);
            Get(a, "OrbisAppId", d->Ads.OrbisAppId);
            if (auto b = a.find("Banner"); b != a.end()) {
                Get(*b, "IsAvailable", d->Ads.Banner.IsAvailable);
                Get(*b, "IsBannerTop", d->Ads.Banner.IsBannerTop);
                Get(*b, "IsShowInStart", d->Ads.Banner.IsShowInStart);
                d->Ads.Banner.Ads = ReadAdIds(*b);
            }
            if (auto i = a.find("Insterstitial"); i != a.end()) {
                ReadAd(*i, d->Ads.Insterstitial);
                Get(*i, "StartDelay", d->Ads.Insterstitial.StartDelay);
                Get(*i, "DelayBetweenAds", d->Ads.Insterstitial.DelayBetweenAds);
                Get(*i, "RewardIsRestartDelay", d->Ads.Insterstitial.RewardIsRestartDelay);
            }
            if (auto r = a.find("Reward"); r != a.end()) ReadAd(*r, d->Ads.Reward);
        }
        if (auto it = j.find("Analytics"); it != j.end()) {
            Get(*it, "IsFacebook", d->Analytics.IsFacebook);
            Get(*it, "FBAppId", d->Analytics.FBAppId);
            Get(*it, "IsPyral", d->Analytics.IsPyral);
        }
        if (auto it = j.find("LocalPushes"); it != j.end()) {
            Get(*it, "IsTest", d->LocalPushes.IsTest);
            Get(*it, "CountSecondsInHour", d->LocalPushes.CountSecondsInHour);
            if (auto l = it->find("LocalPushes"); l != it->end() && l->is_array()) {
                for (const auto& p : *l) {
                    LocalPushData lp;
                    Get(p, "Name", lp.Name);
                    Get(p, "Minutes", lp.Minutes);
                    Get(p, "Title", lp.Title);
                    Get(p, "Description", lp.Description);
                    d->LocalPushes.LocalPushes.push_back(std::move(lp));
                }
            }
        }
        if (auto it = j.find("Android"); it != j.end()) d->Android = ReadPlatform(*it);
        if (auto it = j.find("IOS"); it != j.end()) d->IOS = ReadPlatform(*it);
        if (auto it = j.find("Data"); it != j.end() && it->is_object()) {
            d->Data = std::make_shared<BaseGameData>();
            if (auto c = it->find("SceneLoadingColor"); c != it->end())
                d->Data->SceneLoadingColor = ReadColor(*c, d->Data->SceneLoadingColor);
        }
        return d;
    } catch (const std::exception& e) {
        Log::E("AppData.Load", std::string("wrong field type in ") + path + ": " + e.what());
        return nullptr;
    }
}

}  // namespace org::quorvel::framework
