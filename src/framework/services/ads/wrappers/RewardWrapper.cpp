/*
 * Requests rewarded videos, shows them and turns the network's events into one answer for the
 * caller of Show. Request builds ads from the configured entries and stores them by name in
 * _rewardedAdsMap; each ad's handlers carry its raw pointer, which NameOf turns back into a name.
 * Show parks the two callbacks and marks the ad in _showing, OnEarned only notes the reward, and
 * OnClosed or OnFailedToShow delivers the result. OnClosed then requests the next video for the
 * same name. Init has to come before Request, since without _data there is nothing to load.
 */
#include "framework/services/ads/wrappers/RewardWrapper.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Application.h"
#include "framework/log/Log.h"

namespace org::quorvel::framework::services {

// The device identifier is upper-cased and registered only when isTest is set and a network is
// given; the returned request is a default one either way. The lambda takes unsigned char because
// toupper is undefined for negative char values.
ads::AdRequest RewardWrapper::CreateAdRequest(bool isTest, ads::AdNetwork* network) {
    if (isTest) {
        std::string device = engine::Application::identifier();
        std::transform(device.begin(), device.end(), device.begin(), [](unsigned char c) { return std::toupper(c); });
        Log::D("BaseAdHelper.CreateAdRequest", "test device = " + device);
        if (network) network->SetTestDevices({device});
    }
    return ads::AdRequest{};
}

// The first entry with a matching name wins if names repeat. The result points into the caller's
// AdData, so it must not be kept across a change of that list.
const AdIdData* RewardWrapper::GetIdForName(const std::string& name) const {
    if (_data)
        for (const AdIdData& ad : _data->Ads)
            if (ad.Name == name) return &ad;
    Log::E("VideoRewardAdHelper.GetIdForName", "Fail get id for name = '" + name + "'");
    return nullptr;
}

// Compares addresses only and never dereferences ad, so the pointer of an ad already dropped from
// the map can be passed in.
std::optional<std::string> RewardWrapper::NameOf(const ads::RewardedAd* ad) const {
    if (_rewardedAdsMap)
        for (const auto& [name, stored] : *_rewardedAdsMap)
            if (stored.get() == ad) return name;
    return std::nullopt;
}

// Gives null for an unknown name, an empty id, no network, or a network that creates no ad;
// callers store that null, so readers of the map must test for it.
std::shared_ptr<ads::RewardedAd> RewardWrapper::CreateRewaredAd(const std::string& name) {
    const AdIdData* entry = GetIdForName(name);
    if (!entry || entry->Id().empty() || !_network) return nullptr;
    std::shared_ptr<ads::RewardedAd> ad = _network->CreateRewarded(entry->Id());
    if (!ad) return nullptr;
    // Handlers capture the raw pointer: a shared_ptr held by the ad's own handlers would form a
    // cycle and the ad would never be freed.
    const ads::RewardedAd* key = ad.get();
    ad->OnAdLoaded = [this, key] { OnLoaded(key); };
    ad->OnAdFailedToLoad = [this, key](const std::string& m) { OnFailedToLoad(key, m); };
    ad->OnAdClosed = [this, key] { OnClosed(key); };
    ad->OnAdFailedToShow = [this, key](const std::string& m) { OnFailedToShow(key, m); };
    ad->OnUserEarnedReward = [this, key] { OnEarned(key); };
    ad->OnAdOpening = [this, key] { OnOpening(key); };
    // Loading starts after the handlers are attached, so that no result can arrive unheard.
    ad->LoadAd(CreateAdRequest(false));
    return ad;
}

// Needs _rewardedAdsMap to exist already. The handlers are emptied before the erase because
// another owner may keep the ad alive, and its late events must not reach this object.
void RewardWrapper::Clear(const std::string& name) {
    auto it = _rewardedAdsMap->find(name);
    if (it == _rewardedAdsMap->end()) return;
    if (ads::RewardedAd* ad = it->second.get()) {
        ad->OnAdLoaded = nullptr;
        ad->OnAdFailedToLoad = nullptr;
        ad->OnAdClosed = nullptr;
        ad->OnAdFailedToShow = nullptr;
        ad->OnUserEarnedReward = nullptr;
        ad->OnAdOpening = nullptr;
    }
    _rewardedAdsMap->erase(it);
}

// An entry with an empty IdAndroid is logged and passed over without stopping the rest. The map is
// created before _data is checked, so it exists afterwards even when nothing is configured.
bool RewardWrapper::Request() {
    if (!_rewardedAdsMap) _rewardedAdsMap.emplace();
    if (!_data) return false;
    for (const AdIdData& ad : _data->Ads) {
        Log::D("ServiceAds.RequestRewarded", "for name = " + ad.Name);
        if (ad.IdAndroid.empty()) {
            Log::E("ServiceAds.RequestRewarded", "VideoRewardId is null or empty");
            continue;
        }
        auto it = _rewardedAdsMap->find(ad.Name);
        if (it != _rewardedAdsMap->end() && it->second.get() == _showing) continue;
        (*_rewardedAdsMap)[ad.Name] = CreateRewaredAd(ad.Name);
    }
    return false;
}

// An empty name means all configured names. True says the request was handled, not that an ad is
// loading: for an unknown name a null is stored, and IsAvailable then answers false.
bool RewardWrapper::Request(const std::string& name) {
    if (name.empty()) return Request();
    if (!_rewardedAdsMap) _rewardedAdsMap.emplace();
    auto it = _rewardedAdsMap->find(name);
    // A video on screen reports not loaded; replacing it would lose its outcome. It asks for the
    // next one itself when it closes.
    if (it != _rewardedAdsMap->end() && _showing && it->second.get() == _showing) return true;
    Clear(name);
    Log::D("VideoRewardAdHelper.Request", "LoadAd with name = '" + name + "'");
    std::shared_ptr<ads::RewardedAd> ad = CreateRewaredAd(name);
    (*_rewardedAdsMap)[name] = std::move(ad);
    return true;
}

bool RewardWrapper::IsAvailable(const std::string& name) {
    if (!_rewardedAdsMap) return false;
    auto it = _rewardedAdsMap->find(name);
    return it != _rewardedAdsMap->end() && it->second && it->second->IsLoaded();
}

// Callbacks are stored and the reward flag reset before the attempt, because a failure may be
// reported from inside ad->Show(). The local shared_ptr keeps the ad alive through that call even
// if a handler replaces the map entry.
bool RewardWrapper::Show(const std::string& name, AdCallback callbackComplete, AdCallback callbackFail) {
    _callbackVideoRewardComplete = std::move(callbackComplete);
    _callbackVideoRewardFail = std::move(callbackFail);
    _isCompleteShowReward = false;
    std::shared_ptr<ads::RewardedAd> ad;
    if (_rewardedAdsMap)
        if (auto it = _rewardedAdsMap->find(name); it != _rewardedAdsMap->end()) ad = it->second;
    if (ad && ad->IsLoaded()) {
        Log::S("VideoRewardAdHelper.Show", "show '" + name + "'");
        // Set before Show(), since the handlers compare against it to decide whether an event
        // belongs to the current video.
        _showing = ad.get();
        ad->Show();
        return true;
    }
    if (!ad)
        Log::E("VideoRewardAdHelper.Show", "Fail show ad = '" + name + "' -> id not in rewardedAdsMap");
    else
        Log::E("VideoRewardAdHelper.Show", "not loaded '" + name + "'");
    // The fail callback runs before Show returns false, so the caller gets both signals for a
    // missing or unloaded ad.
    CallVideoRewardedCallbacks(false);
    return false;
}

// Both callbacks leave the members before either is called: a callback may call Show again, and
// clearing afterwards would wipe the new pair. The explicit nulls are there because a moved-from
// value is not guaranteed to be empty.
void RewardWrapper::CallVideoRewardedCallbacks(bool success) {
    AdCallback complete = std::move(_callbackVideoRewardComplete);
    AdCallback fail = std::move(_callbackVideoRewardFail);
    _callbackVideoRewardComplete = nullptr;
    _callbackVideoRewardFail = nullptr;
    if (success && complete) complete();
    if (!success && fail) fail();
}

void RewardWrapper::OnLoaded(const ads::RewardedAd* ad) {
    const auto name = NameOf(ad);
    Log::S("VideoRewardAdHelper.RewardOnAdLoaded", "id = '" + name.value_or("") + "'");
    if (name) Refresh(*name, true);
}

void RewardWrapper::OnFailedToLoad(const ads::RewardedAd* ad, const std::string& message) {
    const auto name = NameOf(ad);
    Log::E("VideoRewardAdHelper.RewardOnAdFailedToLoad",
           "name = '" + name.value_or("") + "' with message: " + message);
    if (name) Refresh(*name, false);
}

void RewardWrapper::OnOpening(const ads::RewardedAd* ad) {
    const auto name = NameOf(ad);
    Log::S("VideoRewardAdHelper.RewardOnAdOpening", "id = '" + name.value_or("") + "'");
    if (name) Refresh(*name, false);
}

// Records the reward without answering yet; OnClosed reads the flag, so the caller hears of it
// once the video is gone.
void RewardWrapper::OnEarned(const ads::RewardedAd* ad) {
    Log::S("VideoRewardAdHelper.RewardOnUserEarnedReward", "id = '" + NameOf(ad).value_or("") + "'");
    if (ad == _showing) _isCompleteShowReward = true;
}

void RewardWrapper::OnFailedToShow(const ads::RewardedAd* ad, const std::string& message) {
    const auto name = NameOf(ad);
    Log::E("VideoRewardAdHelper.RewardOnAdFailedToShow", "name = '" + name.value_or("") + "' with error = " + message);
    if (ad == _showing) {
        _showing = nullptr;
        // The caller is waiting on exactly one answer; a video that never showed is a failure.
        CallVideoRewardedCallbacks(false);
    }
    if (name) Refresh(*name, false);
}

// The name is looked up first, as the callback below may change the map. State is copied and reset
// before the callback too, so a Show started from there begins with its own _showing and a false
// flag. Closing after a reward runs complete; closing early runs fail.
void RewardWrapper::OnClosed(const ads::RewardedAd* ad) {
    const auto name = NameOf(ad);
    Log::S("VideoRewardAdHelper.RewardOnAdClosed", "id = '" + name.value_or("") + "'");
    const bool wasShowing = ad == _showing;
    if (wasShowing) _showing = nullptr;
    const bool earned = _isCompleteShowReward;
    _isCompleteShowReward = false;
    if (wasShowing) CallVideoRewardedCallbacks(earned);
    if (!name) return;
    Refresh(*name, false);
    // Stays last: it drops the stored reference to the closed ad, so nothing after it may use that
    // pointer.
    Request(*name);
}

}  // namespace org::quorvel::framework::services
