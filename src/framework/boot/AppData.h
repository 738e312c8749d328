#pragma once
// The application description record and its sub-records, authored as a data asset.
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"

namespace org::quorvel::framework {

struct AdIdData {
    std::string Name = "Unknown name";
    std::string IdAndroid;
    std::string IdIOS;
    const std::string& Id() const { return IdAndroid; }
};

struct AdData {
    bool IsAvailable = false;
    std::vector<AdIdData> Ads;
};

struct BannerAdData {
    bool IsAvailable = false;
    bool IsBannerTop = false;
    bool IsShowInStart = false;
    std::vector<AdIdData> Ads;
};

struct InterstitialAdData : AdData {
    int StartDelay = 0;
    int DelayBetweenAds = 0;
    bool RewardIsRestartDelay = false;
};

struct AdsData {
    std::string OrbisAndroidGameId, OrbisIOSGameId, AppAndroidId, AppIOSId;
    BannerAdData Banner;
    InterstitialAdData Insterstitial;
    AdData Reward;
    std::string OrbisAppId;
    const std::string& OrbisGameId() const { return OrbisAndroidGameId; }
};

struct AnalyticsData {
    bool IsFacebook = false;
    std::string FBAppId;
    bool IsPyral = false;
};

struct LocalPushData {
    std::string Name;
    float Minutes = 0.0f;
    std::string Title;
    std::string Description;
};

struct LocalPushesData {
    bool IsTest = false;
    int CountSecondsInHour = 3600;
    std::vector<LocalPushData> LocalPushes;
};

struct LeaderboardData {
    std::string TimeLeaderboard;
    std::string StepsLeaderboard;
};

struct AppPlatformData {
    std::string IconBg;    // image paths
    std::string IconMain;
    LeaderboardData Leaderboard;
};

// Game-specific data; the game may derive from it.
struct BaseGameData {
    virtual ~BaseGameData() = default;
    engine::Color SceneLoadingColor{0, 0, 0, 1};
    virtual void Init() {}
};

struct AppData {
    std::string Name, Company, Postfix, AppBundle, AppIdInAppStore;
    // The app store's web address ("https://..."); the game's page is its "/store/apps/details"
    // with "id" = AppBundle. Empty: the game never asks to be rated.
    std::string StoreAddress;
    bool IsDebug = false;
    std::string Version;
    int VersionCode = 0;
    std::vector<std::string> Scenes;
    AdsData Ads;
    AnalyticsData Analytics;
    LocalPushesData LocalPushes;
    AppPlatformData Android;
    AppPlatformData IOS;
    bool IsAvailable = false;
    std::shared_ptr<BaseGameData> Data;
    // The privacy policy the settings menu opens; empty hides its button.
    std::string PrivacyPolicyUrl;
};

// An authoring catalogue of several builds' records; the game never reads it.
struct AppsData {
    std::vector<AppData> Apps;
    int SelectedAppIndex = 0;
};

// Reads an AppData asset (JSON). Logs and returns nothing when the file is missing or malformed.
std::shared_ptr<AppData> LoadAppData(const std::string& path);

}  // namespace org::quorvel::framework
