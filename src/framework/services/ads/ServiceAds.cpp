#include "framework/services/ads/ServiceAds.h"

#include "framework/analytics/ServiceTrackers.h"
#include "framework/log/Log.h"

namespace org::quorvel::framework::services {

void ServiceAds::InitReward(const AdData& data, std::shared_ptr<RewardWrappepAbstract> rewardWrapper) {
    if (_rewardWrapper) _rewardWrapper->OnRefresh.Remove({this, &ServiceAds::OnRewardRefresh});
    _reward = data;
    _rewardWrapper = std::move(rewardWrapper);
    if (!_rewardWrapper) return;
    _rewardWrapper->Init(_reward);
    _rewardWrapper->OnRefresh.Add({this, &ServiceAds::OnRewardRefresh});
}

void ServiceAds::ShowVideoRewarded(const std::string& name, const std::string& fromPlace, AdCallback onComplete,
                                   AdCallback onFail) {
    if (!_rewardWrapper) {
        // A build without an ad network has no adapter: the request simply fails.
        Log::D("ServiceAds.ShowVideoRewarded", "_videoRewardAdHelper is null");
        if (onFail) onFail();
        return;
    }
    if (_rewardWrapper->Show(name, onComplete, onFail)) {
        ServiceTrackers::Instance().Reward(fromPlace);
    }
}

void ServiceAds::ShowAnyVideoRewarded(const std::string& fromPlace, AdCallback onComplete, AdCallback onFail) {
    if (!_rewardWrapper) {
        // A build without an ad network has no adapter: the request simply fails.
        Log::D("ServiceAds.ShowVideoRewarded", "_videoRewardAdHelper is null");
        if (onFail) onFail();
        return;
    }
    for (const AdIdData& ad : _reward.Ads) {
        if (!_rewardWrapper->IsAvailable(ad.Name)) continue;
        const bool shown = _rewardWrapper->Show(ad.Name, onComplete, onFail);
        Log::D("ServiceAds.ShowAnyVideoRewarded", shown ? "result = True" : "result = False");
        if (shown) ServiceTrackers::Instance().Reward(fromPlace);
        return;
    }
    if (onFail) onFail();
}

bool ServiceAds::IsRewardAvailable(const std::string& name) const {
    return _rewardWrapper && _rewardWrapper->IsAvailable(name);
}

bool ServiceAds::IsAnyRewardAvailable() const {
    if (!_rewardWrapper) return false;
    for (const AdIdData& ad : _reward.Ads)
        if (_rewardWrapper->IsAvailable(ad.Name)) return true;
    return false;
}

}  // namespace org::quorvel::framework::services
