#pragma once
// What the adapters need of an ad network: ad objects that load, show and report what happened.
// Every event runs on the main thread (a network whose work runs elsewhere queues it back first)
// and every load ends in exactly one of loaded or failed to load.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace org::quorvel::framework::services::ads {

// A load request; it carries no options.
struct AdRequest {};

class BannerView {
public:
    virtual ~BannerView() = default;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void SetPosition(bool top) = 0;
    // The banner's height in screen pixels.
    virtual float GetHeightInPixels() const = 0;

    std::function<void()> OnAdLoaded;
    std::function<void(const std::string& message)> OnAdFailedToLoad;
    std::function<void(const std::string& text)> OnAdOpening;  // the player opened its link
    std::function<void(const std::string& text)> OnAdClosed;   // back from the link
};

// A full-screen ad: loaded once, shown once.
class FullScreenAdObject {
public:
    virtual ~FullScreenAdObject() = default;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;

    std::function<void()> OnAdLoaded;
    std::function<void(const std::string& message)> OnAdFailedToLoad;
    std::function<void()> OnAdOpening;
    std::function<void()> OnAdClosed;
};

class InterstitialAd : public FullScreenAdObject {};

// Closed comes after the reward was earned, or without it when the viewer left early.
class RewardedAd : public FullScreenAdObject {
public:
    std::function<void(const std::string& message)> OnAdFailedToShow;
    std::function<void()> OnUserEarnedReward;
};

class AdNetwork {
public:
    virtual ~AdNetwork() = default;
    virtual std::shared_ptr<BannerView> CreateBannerView(const std::string& unitId, bool top) = 0;
    virtual std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& unitId) = 0;
    virtual std::shared_ptr<RewardedAd> CreateRewarded(const std::string& unitId) = 0;
    // Devices that get test ads; only a test request asks for it.
    virtual void SetTestDevices(const std::vector<std::string>& ids) { (void)ids; }
    // Once a frame on the main thread: a network whose work runs elsewhere hands its events over here.
    virtual void Poll() {}
};

}  // namespace org::quorvel::framework::services::ads
