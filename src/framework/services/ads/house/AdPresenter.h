#pragma once
// What draws the ads on screen. The ad networks decide what is loaded and when; a presenter (the
// game's ad screens) puts the banner and the full-screen ads up and tells what the player did.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/ImageData.h"

namespace org::quorvel::framework::services::ads {

// One creative: our own promotion (picked by the presenter) or a picture from an ad server.
struct AdCreative {
    std::string id;
    // From an ad server: the decoded picture and the http(s) address a tap opens (may be empty).
    engine::ImageData picture;
    std::string clickUrl;
};

struct FullScreenAd {
    bool rewarded = false;
    // Interstitial: seconds before its close button appears. Rewarded: the countdown to the reward.
    double seconds = 0.0;
    std::shared_ptr<const AdCreative> creative;  // none: a promotion of the presenter's choice
    std::function<void()> onOpened;
    std::function<void()> onEarned;  // rewarded only, when the countdown ends
    std::function<void()> onClosed;
};

class AdPresenter {
public:
    virtual ~AdPresenter() = default;
    // The banner's height in pixels at the current screen size.
    virtual float BannerHeightPixels() const = 0;
    virtual void ShowBanner(bool top, std::shared_ptr<const AdCreative> creative, std::function<void()> onClicked) = 0;
    virtual void HideBanner() = 0;
    // False when it cannot (another full-screen ad is up); nothing is called then.
    virtual bool ShowFullScreen(FullScreenAd ad) = 0;

    // The presenter of this run (the game's ad screens register it); null in plain tests.
    static AdPresenter* Current() { return current_; }
    static void SetCurrent(AdPresenter* presenter) { current_ = presenter; }

private:
    static inline AdPresenter* current_ = nullptr;
};

}  // namespace org::quorvel::framework::services::ads
