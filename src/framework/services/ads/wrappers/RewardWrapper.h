#pragma once
// The rewarded-video adapter: one ad of the network per configured name, kept loaded, and the
// outcome of the last Show told to its caller exactly once.
#include <map>
#include <memory>
#include <optional>

#include "framework/services/ads/RewardWrappepAbstract.h"
#include "framework/services/ads/network/AdNetwork.h"

namespace org::quorvel::framework::services {

class RewardWrapper : public RewardWrappepAbstract {
public:
    explicit RewardWrapper(std::shared_ptr<ads::AdNetwork> network) : _network(std::move(network)) {}

    void Init(const AdData& data) override { _data = &data; }
    bool IsLoad() override { return true; }
    bool Request() override;
    bool Request(const std::string& name) override;
    void Show() override {}
    bool Show(const std::string& name, AdCallback callbackComplete, AdCallback callbackFail) override;
    bool IsAvailable(const std::string& name) override;
    void Hide() override {}

    static ads::AdRequest CreateAdRequest(bool isTest, ads::AdNetwork* network = nullptr);

private:
    std::shared_ptr<ads::RewardedAd> CreateRewaredAd(const std::string& name);
    const AdIdData* GetIdForName(const std::string& name) const;
    void Clear(const std::string& name);
    // The name the ad is stored under, or nothing once it has been replaced.
    std::optional<std::string> NameOf(const ads::RewardedAd* ad) const;
    void CallVideoRewardedCallbacks(bool success);

    void OnLoaded(const ads::RewardedAd* ad);
    void OnFailedToLoad(const ads::RewardedAd* ad, const std::string& message);
    void OnOpening(const ads::RewardedAd* ad);
    void OnEarned(const ads::RewardedAd* ad);
    void OnFailedToShow(const ads::RewardedAd* ad, const std::string& message);
    void OnClosed(const ads::RewardedAd* ad);

    std::shared_ptr<ads::AdNetwork> _network;
    const AdData* _data = nullptr;
    AdCallback _callbackVideoRewardComplete, _callbackVideoRewardFail;
    std::optional<std::map<std::string, std::shared_ptr<ads::RewardedAd>>> _rewardedAdsMap;
    bool _isCompleteShowReward = false;
    // The ad on screen: the keep-loaded check must not replace it before it closes.
    const ads::RewardedAd* _showing = nullptr;
};

}  // namespace org::quorvel::framework::services
