#pragma once
// The house ads on screen: a banner strip at the top or bottom, a full-screen interstitial whose
// close button comes after a short wait, and a rewarded screen counting down to its reward. They
// live on one canvas above every scene for the whole run. Under --autoplay a full-screen ad
// closes itself once it can be closed with its outcome (an interstitial when its close button
// appears, a rewarded one when its reward is earned), so scripted runs pass through.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "framework/services/ads/house/AdPresenter.h"

namespace engine {
class GameObject;
namespace ui {
class Button;
class Image;
class Text;
class RectTransform;
class Canvas;
}  // namespace ui
}  // namespace engine

namespace adscreens {

namespace ads = org::quorvel::framework::services::ads;

// A promotion of our own: what it shows and which screen its button opens.
struct Promotion {
    const char* id;
    const char* titleKey;
    const char* textKey;
    enum class Target { Shop, Skins, Party } target;
    int accentSeat;  // the seat colour it wears
};

class AdScreens : public engine::Component, public ads::AdPresenter {
public:
    // Banner height in units of the 1920 x 1080 reference canvas.
    static constexpr float BANNER_UNITS = 110.0f;
    static constexpr double SKIP_AFTER_SECONDS = 3.0;

    // Creates the screens' object (kept across scene loads) and makes it the ad presenter.
    static AdScreens* Install();

    float BannerHeightPixels() const override;
    void ShowBanner(bool top, std::shared_ptr<const ads::AdCreative> creative, std::function<void()> onClicked) override;
    void HideBanner() override;
    bool ShowFullScreen(ads::FullScreenAd ad) override;

    void Update() override;
    void OnDestroy() override;

    bool bannerShown() const;
    bool fullScreenShown() const { return _ad.has_value(); }

    // The promotions in turn, so consecutive ads differ.
    static const Promotion& NextPromotion();

private:
    void Build();
    void BuildBanner();
    void PlaceBanner();
    float EdgeInsetPixels() const;
    engine::GameObject* BuildFullScreen(const Promotion& promo, bool rewarded,
                                        const std::shared_ptr<const ads::AdCreative>& creative);
    void CloseFullScreen();
    static bool CanOpen(Promotion::Target target);
    void Open(Promotion::Target target);
    void RefreshCountdown();

    engine::ui::Canvas* _canvas = nullptr;
    engine::ui::RectTransform* _banner = nullptr;
    engine::ui::Text* _bannerTitle = nullptr;
    engine::ui::Text* _bannerText = nullptr;
    engine::ui::Image* _bannerIcon = nullptr;
    const Promotion* _bannerPromo = nullptr;
    std::shared_ptr<const ads::AdCreative> _bannerCreative;
    std::function<void()> _bannerClicked;
    bool _bannerTop = false;
    unsigned _bannerScreenVersion = ~0u;

    engine::GameObject* _screen = nullptr;
    engine::ui::Button* _closeBtn = nullptr;
    engine::ui::Button* _skipBtn = nullptr;
    engine::ui::Text* _countdown = nullptr;
    engine::ui::Image* _ring = nullptr;
    std::optional<ads::FullScreenAd> _ad;
    const Promotion* _promo = nullptr;
    double _elapsed = 0.0;
    bool _earned = false;
};

}  // namespace adscreens
