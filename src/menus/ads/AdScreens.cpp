/*
 * Builds the ad widgets in code and drives them from Update. Install makes the object once, with
 * its banner hidden, and registers it as presenter; ShowBanner and HideBanner reuse that strip,
 * while a full-screen ad gets a new tree per showing. The state of a running full-screen ad hangs
 * on _ad: ShowFullScreen fills it, Update adds time and reveals buttons, CloseFullScreen empties
 * it before telling the caller. A creative with a picture takes precedence; otherwise the content
 * is a promotion whose button opens a menu. Several widgets are found again by child name, so
 * those names are part of the logic.
 */
#include "menus/ads/AdScreens.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/OpenURL.h"
#include "engine/platform/Screen.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "framework/localization/ServiceLocalization.h"
#include "framework/progress/Constants.h"
#include "framework/progress/UserDataController.h"
#include "menus/core/MenuIcons.h"
#include "menus/core/MenusController.h"
#include "menus/select/SelectMiniGameMenu.h"
#include "menus/shop/ShopMenu.h"
#include "menus/skins/SkinsMenu.h"
#include "party/controls/Autoplay.h"
#include "shared/ui/UiStyle.h"

namespace adscreens {

using engine::ui::Button;
using engine::ui::Image;
using engine::ui::RectTransform;
using engine::ui::Text;

namespace {
// Above every menu and popup; under the loader's fade and the debug console.
constexpr int SORTING_ORDER = 29000;

// The order here is the order NextPromotion deals them in. The last number is a zero-based index
// into uistyle::SEATS, so it must stay within that array.
const Promotion PROMOTIONS[] = {
    {"house_shop", "strAdShopTitle", "strAdShopText", Promotion::Target::Shop, 2},
    {"house_skins", "strAdSkinsTitle", "strAdSkinsText", Promotion::Target::Skins, 0},
    {"house_games", "strAdGameTitle", "strAdGameText", Promotion::Target::Party, 3},
};

// The return after the switch covers a value outside the enum, so there is an icon in that case
// too.
std::shared_ptr<engine::Sprite> IconOf(Promotion::Target target) {
    switch (target) {
        case Promotion::Target::Shop: return menuicons::Bag();
        case Promotion::Target::Skins: return menuicons::Shirt();
        case Promotion::Target::Party: return menuicons::Joystick();
    }
    return menuicons::Play();
}

// Looks the text up at the moment of the call. The banner stores the result as plain text, so it
// keeps its wording until ShowBanner next picks a promotion.
std::string Localized(const char* key) {
    return org::quorvel::framework::services::ServiceLocalization::Instance().GetStrById(key);
}

// The reference canvas' scale at this screen size (width and height matched half and half).
float CanvasScale() {
    // The square root of the product is the geometric mean of the two ratios: 3840 x 2160 gives
    // sqrt(2 * 2) = 2, and 1080 x 1920 gives sqrt(0.5625 * 1.778) = 1, the same as landscape. The
    // reference size and the half-and-half match must agree with the scaler set up in Build, or
    // pixel and canvas measures drift apart.
    const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
    return std::sqrt((w / 1920.0f) * (h / 1080.0f));
}

void Stretch(RectTransform* rt) {
    rt->StretchToParent();
}

// The server's picture, as large as fits the box with its own proportions.
engine::ui::RawImage* MakePicture(const std::string& name, engine::Transform* parent, const engine::ImageData& picture,
                                  engine::Vector2 anchor, engine::Vector2 position, engine::Vector2 box) {
    // The smaller ratio wins, so neither side leaves the box: a 1200 x 600 picture in an 840 x 520
    // box gets min(0.7, 0.867) = 0.7 and becomes 840 x 420. A ratio above 1 enlarges a small
    // picture. Callers check HasPicture first, as the size is a divisor here.
    const float scale = std::min(box.x / static_cast<float>(picture.width), box.y / static_cast<float>(picture.height));
    auto* rt = uistyle::MakeRect(name, parent, anchor, position,
                                 {static_cast<float>(picture.width) * scale, static_cast<float>(picture.height) * scale});
    auto* image = rt->gameObject()->AddComponent<engine::ui::RawImage>();
    image->setTexture(engine::Texture2D::FromImage(picture));
    // The picture takes no taps, so it can't block a button it overlaps.
    image->raycastTarget = false;
    return image;
}

// The one test that decides between a server's creative and our own promotion. A null creative and
// one without picture data both count as no picture, even if a click address is present.
bool HasPicture(const std::shared_ptr<const ads::AdCreative>& c) { return c && !c->picture.empty(); }

// A missing creative or an empty address makes this a no-op, so click handlers can call it
// unchecked.
void OpenClick(const std::shared_ptr<const ads::AdCreative>& c) {
    if (c && !c->clickUrl.empty()) engine::OpenURL(c->clickUrl);
}
}  // namespace

// One counter serves the banner and the full-screen ads, so each showing moves the other's turn on
// as well: indices run 0, 1, 2, 0 and so on. The reference points into a static table and stays
// valid for the whole run, which lets callers keep its address.
const Promotion& AdScreens::NextPromotion() {
    static std::size_t next = 0;
    return PROMOTIONS[next++ % std::size(PROMOTIONS)];
}

// Calling it again returns the presenter already in place, as long as that is an AdScreens;
// another kind of presenter is replaced. Build comes before SetCurrent, so whoever reaches the
// presenter finds the banner's widgets made.
AdScreens* AdScreens::Install() {
    if (auto* current = dynamic_cast<AdScreens*>(ads::AdPresenter::Current())) return current;
    auto* go = engine::GameObject::Create<RectTransform>("AdScreens");
    engine::SceneManager::DontDestroyOnLoad(go);
    auto* screens = go->AddComponent<AdScreens>();
    screens->Build();
    ads::AdPresenter::SetCurrent(screens);
    return screens;
}

// Unregisters only itself: if another presenter has taken over meanwhile, that one stays current.
void AdScreens::OnDestroy() {
    if (ads::AdPresenter::Current() == this) ads::AdPresenter::SetCurrent(nullptr);
    _ad.reset();
}

// The scaler's numbers are repeated in CanvasScale, which PlaceBanner and BannerHeightPixels use
// to turn pixels into units and back. Change them together.
void AdScreens::Build() {
    _canvas = gameObject()->AddComponent<engine::ui::Canvas>();
    _canvas->sortingOrder = SORTING_ORDER;
    auto* scaler = gameObject()->AddComponent<engine::ui::CanvasScaler>();
    scaler->uiScaleMode = engine::ui::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1920.0f, 1080.0f};
    scaler->matchWidthOrHeight = 0.5f;
    BuildBanner();
}

// The device's inset at the banner's edge, in pixels: the banner sits past it, on the safe area.
float AdScreens::EdgeInsetPixels() const {
    // The safe area's y counts from the bottom, so the top inset is what remains above yMax: with
    // a height of 2400 and yMax of 2280 it is 120. The result follows _bannerTop, which must be
    // set before this is asked.
    const engine::Rect device = engine::Screen::deviceSafeArea();
    return _bannerTop ? static_cast<float>(engine::Screen::height()) - device.yMax() : device.y;
}

// Counted from the screen's edge, as the covered insets are.
float AdScreens::BannerHeightPixels() const { return std::round(BANNER_UNITS * CanvasScale()) + EdgeInsetPixels(); }

// False before the banner is built too, so Update can call it at any time.
bool AdScreens::bannerShown() const { return _banner && _banner->gameObject()->activeSelf(); }

// Makes the strip once and leaves it hidden. ShowBanner, PlaceBanner and Update later look up
// Icon, Glyph, Words, Edge, Backing and OpenBtn by these names, so renaming one here silently
// drops its updates there.
void AdScreens::BuildBanner() {
    auto* go = engine::GameObject::Create<RectTransform>("AdBanner", transform());
    _banner = static_cast<RectTransform*>(go->transform());
    auto* bg = go->AddComponent<Image>();
    bg->setColor({0.08f, 0.07f, 0.22f, 0.97f});
    // A thin seat-coloured edge toward the game, so the strip reads as apart from the screen.
    // The strip's colour reaches on under a notch or rounded corner to the screen's edges.
    auto* backing = uistyle::MakeStretched("Backing", _banner);
    auto* backingImage = backing->gameObject()->AddComponent<Image>();
    engine::Color opaque = bg->color();
    opaque.a = 1.0f;  // over the strip's own colour too, so the two read as one
    backingImage->setColor(opaque);
    backingImage->raycastTarget = false;
    // This placement is provisional: PlaceBanner moves the line to the strip's inner side each
    // time, according to top or bottom.
    auto* edge = uistyle::MakeRect("Edge", _banner, {0.5f, 1.0f}, {0, -3}, {0, 6});
    edge->SetAnchors({0, 1}, {1, 1});
    edge->gameObject()->AddComponent<Image>()->setColor(uistyle::VIOLET);

    auto* tag = uistyle::MakePanel("AdTag", _banner, uistyle::COIN, {0, 0.5f}, {46, 26}, {64, 34}, 0.0f);
    tag->raycastTarget = false;
    uistyle::MakeLabel("Label", tag->transform(), "strAdTag", 20, uistyle::TEXT_DARK);

    _bannerIcon = uistyle::MakePanel("Icon", _banner, uistyle::SEATS[0], {0, 0.5f}, {140, 0}, {84, 84}, 0.0f);
    _bannerIcon->raycastTarget = false;
    uistyle::MakeIcon("Glyph", _bannerIcon->transform(), menuicons::Bag(), {0.5f, 0.5f}, {0, 0}, {60, 60});

    // The words stretch with the strip between fixed margins: the icon ends about 182 units from
    // the left and the button begins about 240 from the right, so 200 and 260 keep the text clear
    // of both.
    auto* words = uistyle::MakeRect("Words", _banner, {0, 0.5f}, {0, 0}, {0, 0});
    words->SetAnchors({0, 0}, {1, 1});
    uistyle::SetInsets(words, 200, 10, 260, 10);
    _bannerTitle = uistyle::MakeLabel("Title", words, "", uistyle::BODY_SIZE, uistyle::WHITE,
                                      engine::ui::TextAnchor::UpperLeft, true, false);
    _bannerText = uistyle::MakeLabel("Text", words, "", uistyle::SMALL_SIZE, {0.80f, 0.78f, 0.95f, 1.0f},
                                     engine::ui::TextAnchor::LowerLeft, false, false);

    Button* open = uistyle::MakeButton("OpenBtn", _banner, "strAdOpen", uistyle::ORANGE, {1, 0.5f}, {-130, 0},
                                       {220, 80}, 34);
    // One listener serves each later banner, because it reads the members at the time of the tap.
    // The caller's callback runs first, then the destination is chosen: a creative with a picture
    // leads to its own address, anything else to the promotion's menu.
    open->onClick.Add([this] {
        if (_bannerClicked) _bannerClicked();
        if (HasPicture(_bannerCreative)) OpenClick(_bannerCreative);
        else if (_bannerPromo) Open(_bannerPromo->target);
    });
    // The inactive state is also the signal by which ShowBanner knows to draw a promotion.
    go->SetActive(false);
}

// May be called again while the strip is up: the callback and the edge are replaced, but the
// promotion stays.
void AdScreens::ShowBanner(bool top, std::shared_ptr<const ads::AdCreative> creative, std::function<void()> onClicked) {
    if (!_banner) return;
    // Compares pointers, not contents: the same creative passed again keeps its picture, while
    // another object rebuilds it. With a picture the promotion's icon and words are hidden, not
    // destroyed, so a later creative without one can bring them back.
    if (_bannerCreative != creative) {
        if (auto* old = _banner->Find("Picture")) engine::Object::Destroy(old->gameObject());
        _bannerCreative = creative;
        if (HasPicture(creative))
            MakePicture("Picture", _banner, creative->picture, {0.5f, 0.5f}, {-60, 0}, {760, BANNER_UNITS - 16});
        for (const char* part : {"Icon", "Words"})
            if (auto* t = _banner->Find(part)) t->gameObject()->SetActive(!HasPicture(creative));
    }
    // A promotion is drawn only on the way from hidden to shown, so refreshing a visible banner
    // doesn't use up turns or change the text under the player. It is filled in even behind a
    // picture, ready for a call that takes the picture away.
    if (!_banner->gameObject()->activeSelf()) {
        _bannerPromo = &NextPromotion();
        _bannerTitle->setText(Localized(_bannerPromo->titleKey));
        _bannerText->setText(Localized(_bannerPromo->textKey));
        _bannerIcon->setColor(uistyle::SEATS[_bannerPromo->accentSeat]);
        if (auto* glyph = _bannerIcon->transform()->Find("Glyph"))
            glyph->gameObject()->GetComponent<Image>()->setSprite(IconOf(_bannerPromo->target));
    }
    // The callback and the edge are stored before PlaceBanner runs, since placing reads
    // _bannerTop, and the strip turns visible only once it is in position.
    _bannerClicked = std::move(onClicked);
    _bannerTop = top;
    PlaceBanner();
    _banner->gameObject()->SetActive(true);
}

// Recomputes the whole geometry from the current screen. Storing the screen's version lets Update
// notice a rotation or resize and call this again.
void AdScreens::PlaceBanner() {
    _bannerScreenVersion = engine::Screen::version();
    const engine::Rect device = engine::Screen::deviceSafeArea();
    // Insets come in pixels and are divided by the scale into canvas units; y is 1 for the top
    // edge and 0 for the bottom.
    const float scale = CanvasScale(), y = _bannerTop ? 1.0f : 0.0f, edge = EdgeInsetPixels() / scale;
    const float left = device.x / scale, right = (static_cast<float>(engine::Screen::width()) - device.xMax()) / scale;
    _banner->SetAnchors({0, y}, {1, y});
    _banner->setPivot({0.5f, y});
    // The strip spans the safe width. At scale 1 on a 1920 wide screen with a safe area from 80 to
    // 1880, left is 80 and right 40: the delta of -120 makes it 1800 wide, and the shift of (80 -
    // 40) / 2 = 20 puts its centre at 980, the middle of the safe area.
    _banner->setSizeDelta({-(left + right), BANNER_UNITS});
    _banner->setAnchoredPosition({(left - right) * 0.5f, _bannerTop ? -edge : edge});
    // The line sits on the side facing the game, hence 1 - y. Adding left + right to its width and
    // shifting it by the opposite offset undoes the strip's own insets, so it runs the full screen
    // width. The 3 units are half its thickness and keep it inside the strip.
    if (auto* line = _banner->Find("Edge")) {
        auto* rt = static_cast<RectTransform*>(line);
        rt->SetAnchors({0, 1 - y}, {1, 1 - y});
        rt->setSizeDelta({left + right, 6});
        rt->setAnchoredPosition({(right - left) * 0.5f, _bannerTop ? 3.0f : -3.0f});
    }
    // The backing grows sideways and toward the screen's edge by the insets, and stays flush on
    // the side facing the game, so it covers none of the playing area beyond the strip.
    if (auto* backing = _banner->Find("Backing")) {
        auto* rt = static_cast<RectTransform*>(backing);
        rt->setOffsetMin({-left, _bannerTop ? 0.0f : -edge});
        rt->setOffsetMax({right, _bannerTop ? edge : 0.0f});
    }
}

// Drops the callback but keeps the creative and its picture, so showing the same creative again
// needs no new texture.
void AdScreens::HideBanner() {
    if (_banner) _banner->gameObject()->SetActive(false);
    _bannerClicked = nullptr;
}

// Returns the root, which CloseFullScreen destroys as a whole, and sets the button and countdown
// members that Update works with. The promotion's layout is built in each case and cleared away
// afterwards if a picture replaces it.
engine::GameObject* AdScreens::BuildFullScreen(const Promotion& promo, bool rewarded,
                                              const std::shared_ptr<const ads::AdCreative>& creative) {
    auto* go = engine::GameObject::Create<RectTransform>(rewarded ? "AdRewarded" : "AdInterstitial", transform());
    auto* root = static_cast<RectTransform*>(go->transform());
    Stretch(root);
    uistyle::MakeBackground(root);
    // Swallows every tap meant for the screens under the ad.
    uistyle::MakeDim(root, {0, 0, 0, 0.001f});

    auto* tag = uistyle::MakePanel("AdTag", root, uistyle::COIN, {0, 1}, {90, -70}, {110, 52}, 0.0f);
    tag->raycastTarget = false;
    uistyle::MakeLabel("Label", tag->transform(), "strAdTag", 30, uistyle::TEXT_DARK);

    const engine::Color accent = uistyle::SEATS[promo.accentSeat];
    // The rewarded card has its countdown under the words, an interstitial its open button when
    // there is somewhere to go; without one the card ends under the words.
    const bool canOpen = !rewarded && (HasPicture(creative) ? !creative->clickUrl.empty() : CanOpen(promo.target));
    auto* card = uistyle::MakePanel("Card", root, uistyle::CARD, {0.5f, 0.5f}, {0, -30},
                                    {900, rewarded ? 940.0f : canOpen ? 780.0f : 650.0f});
    if (HasPicture(creative)) {
        // A server's creative: its picture over the card, and its own address behind the button.
        MakePicture("Picture", card->transform(), creative->picture, {0.5f, 1}, {0, -290}, {840, 520});
        if (canOpen) {
            Button* open = uistyle::MakeButton("OpenBtn", card->transform(), "strAdOpen", uistyle::ORANGE, {0.5f, 0},
                                               {0, 95}, {420, 120});
            // The listener holds its own share of the creative, so the address stays readable
            // whatever happens to _ad. It opens the address before closing the ad.
            open->onClick.Add([this, creative] {
                OpenClick(creative);
                CloseFullScreen();
            });
        }
    }
    auto* art = uistyle::MakePanel("Art", card->transform(), accent, {0.5f, 1}, {0, -190}, {820, 330}, 0.0f);
    art->raycastTarget = false;
    uistyle::MakeIcon("Glyph", art->transform(), IconOf(promo.target), {0.5f, 0.5f}, {0, 10}, {220, 220});
    // The four seats' colours under the picture: this is a game for the whole table.
    for (int i = 0; i < 4; ++i) {
        // The x values are -105, -35, 35 and 105, centred on the card. The names Seat1 to Seat4
        // are the ones the cleanup below searches for.
        auto* dot = uistyle::MakePanel("Seat" + std::to_string(i + 1), card->transform(), uistyle::SEATS[i], {0.5f, 1},
                                       {-105.0f + 70.0f * static_cast<float>(i), -400}, {50, 50}, 0.0f);
        dot->setCornerRoundness(0.5f);
        dot->raycastTarget = false;
    }
    auto* title = uistyle::MakeRect("TitleBox", card->transform(), {0.5f, 1}, {0, -490}, {820, 80});
    uistyle::MakeLabel("Title", title, promo.titleKey, 56, uistyle::TEXT_DARK);
    auto* body = uistyle::MakeRect("TextBox", card->transform(), {0.5f, 1}, {0, -570}, {820, 60});
    uistyle::MakeLabel("Text", body, promo.textKey, uistyle::BODY_SIZE, {0.35f, 0.33f, 0.55f, 1.0f},
                       engine::ui::TextAnchor::MiddleCenter, false, false);

    if (HasPicture(creative)) {
        // The picture takes the place of these promotion parts. A new part added to the
        // promotion's layout must be listed here as well, or it will show together with the
        // picture.
        for (const char* part : {"Art", "Seat1", "Seat2", "Seat3", "Seat4", "TitleBox", "TextBox"})
            if (auto* t = card->transform()->Find(part)) engine::Object::Destroy(t->gameObject());
    } else if (canOpen) {
        Button* open = uistyle::MakeButton("OpenBtn", card->transform(), "strAdOpen", uistyle::ORANGE, {0.5f, 0},
                                           {0, 95}, {420, 120});
        const Promotion::Target target = promo.target;
        // Closing comes first, so the caller's onClosed has run before the menu appears. The
        // target is copied out, so the listener doesn't lean on the promo reference.
        open->onClick.Add([this, target] {
            CloseFullScreen();
            Open(target);
        });
    }

    _closeBtn = uistyle::MakeButton("CloseBtn", root, "strClose", uistyle::WHITE, {1, 1}, {-170, -75}, {280, 100}, 40,
                                    uistyle::TEXT_DARK);
    _closeBtn->onClick.Add([this] { CloseFullScreen(); });
    // Stays hidden until Update finds the ad's time served.
    _closeBtn->gameObject()->SetActive(false);
    if (rewarded) {
        // Takes the very spot of the close button; Update hides one when it shows the other. Both
        // end in CloseFullScreen, and the difference for the caller is that onEarned has not been
        // called when a skip is used.
        _skipBtn = uistyle::MakeButton("SkipBtn", root, "strAdSkip", uistyle::PURPLE, {1, 1}, {-170, -75}, {280, 100}, 40);
        _skipBtn->onClick.Add([this] { CloseFullScreen(); });
        _skipBtn->gameObject()->SetActive(false);
        auto* ringBox = uistyle::MakeRect("Countdown", card->transform(), {0.5f, 0}, {0, 110}, {150, 150});
        auto* back = ringBox->gameObject()->AddComponent<Image>();
        back->setColor({0.85f, 0.84f, 0.95f, 1.0f});
        back->setCornerRoundness(0.5f);
        back->raycastTarget = false;
        // The ring is a filled disc of 150 with a card-coloured disc of 118 over it, which leaves
        // a band (150 - 118) / 2 = 16 units wide.
        auto* ring = uistyle::MakeRect("Ring", ringBox, {0.5f, 0.5f}, {0, 0}, {150, 150});
        _ring = ring->gameObject()->AddComponent<Image>();
        _ring->setColor(uistyle::ORANGE);
        _ring->setType(Image::Type::Filled);
        _ring->setFillMethod(Image::FillMethod::Radial360);
        _ring->setCornerRoundness(0.5f);
        _ring->raycastTarget = false;
        auto* hole = uistyle::MakeRect("Hole", ringBox, {0.5f, 0.5f}, {0, 0}, {118, 118});
        auto* holeImage = hole->gameObject()->AddComponent<Image>();
        holeImage->setColor(uistyle::CARD);
        holeImage->setCornerRoundness(0.5f);
        holeImage->raycastTarget = false;
        _countdown = uistyle::MakeLabel("Seconds", ringBox, "", 60, uistyle::TEXT_DARK);
        // RefreshCountdown reaches this label by the path Card/HintBox/Hint, so the three names
        // must stay in step with it.
        auto* hint = uistyle::MakeRect("HintBox", card->transform(), {0.5f, 0}, {0, 250}, {820, 50});
        uistyle::MakeLabel("Hint", hint, "", uistyle::BODY_SIZE, uistyle::TEXT_DARK,
                           engine::ui::TextAnchor::MiddleCenter, true, false);
    }
    return go;
}

// One full-screen ad at a time: while one is up, the new one is refused with false and none of its
// callbacks run.
bool AdScreens::ShowFullScreen(ads::FullScreenAd ad) {
    if (_ad) return false;
    _ad = std::move(ad);
    _elapsed = 0.0;
    _earned = false;
    // Cleared before building, because an interstitial sets no skip button, countdown or ring, and
    // the later null checks rely on that.
    _closeBtn = nullptr;
    _skipBtn = nullptr;
    _countdown = nullptr;
    _ring = nullptr;
    _promo = &NextPromotion();
    _screen = BuildFullScreen(*_promo, _ad->rewarded, _ad->creative);
    // Fills the number and the hint before the first frame; onOpened follows once the screen is
    // complete.
    RefreshCountdown();
    if (_ad->onOpened) _ad->onOpened();
    return true;
}

// Does nothing for an interstitial, which has no countdown.
void AdScreens::RefreshCountdown() {
    if (!_ad || !_ad->rewarded || !_countdown) return;
    // Clamped at zero for a frame that overshoots the end. With 15 seconds and 4.2 elapsed, 10.8
    // are left: the label rounds up to 11 and the ring is filled to 1 - 10.8 / 15 = 0.28. Rounding
    // up keeps 1 on screen until the time is really over.
    const double left = std::max(0.0, _ad->seconds - _elapsed);
    _countdown->setText(_earned ? "\xE2\x9C\x93" : std::to_string(static_cast<int>(std::ceil(left))));
    // A duration of zero shows a full ring instead of dividing by zero.
    if (_ring) _ring->setFillAmount(_ad->seconds > 0 ? static_cast<float>(1.0 - left / _ad->seconds) : 1.0f);
    if (auto* hint = _screen->transform()->Find("Card/HintBox/Hint")) {
        std::string text = Localized(_earned ? "strAdRewardReady" : "strAdRewardIn");
        // A translation without the placeholder is shown as it stands; otherwise its first {0}
        // becomes the seconds left.
        if (const std::size_t at = text.find("{0}"); at != std::string::npos)
            text.replace(at, 3, std::to_string(static_cast<int>(std::ceil(left))));
        hint->gameObject()->GetComponent<Text>()->setText(text);
    }
}

void AdScreens::Update() {
    // The banner's button shows only where it leads somewhere: a server's address, or a screen of
    // the scene that is up.
    if (bannerShown() && engine::Screen::version() != _bannerScreenVersion) PlaceBanner();
    if (bannerShown())
        if (auto* open = _banner->Find("OpenBtn"))
            open->gameObject()->SetActive(HasPicture(_bannerCreative) ? !_bannerCreative->clickUrl.empty()
                                                                      : _bannerPromo && CanOpen(_bannerPromo->target));
    // From here on the work is for a full-screen ad.
    if (!_ad) return;
    // Real time: an ad over a paused match still plays.
    _elapsed += engine::Time::unscaledDeltaTime();
    if (_ad->rewarded) {
        // The _earned flag makes onEarned fire once per ad. Testing the end before the skip delay
        // means an ad of 2 seconds never offers a skip, while one of 10 offers it from second 3
        // until second 10.
        if (!_earned && _elapsed >= _ad->seconds) {
            _earned = true;
            if (_ad->onEarned) _ad->onEarned();
            if (_skipBtn) _skipBtn->gameObject()->SetActive(false);
            if (_closeBtn) _closeBtn->gameObject()->SetActive(true);
        } else if (!_earned && _elapsed >= SKIP_AFTER_SECONDS && _skipBtn) {
            _skipBtn->gameObject()->SetActive(true);
        }
        RefreshCountdown();
        // Closing empties _ad, so it comes after the refresh, and the return keeps the
        // interstitial's branch from reading it.
        if (_earned && Autoplay::enabled) CloseFullScreen();
        return;
    }
    // The activeSelf test lets this run once per ad, on the frame the wait ends.
    if (_elapsed >= _ad->seconds && _closeBtn && !_closeBtn->gameObject()->activeSelf()) {
        _closeBtn->gameObject()->SetActive(true);
        if (Autoplay::enabled) CloseFullScreen();
    }
}

// The single way out for the close, skip and open buttons and for autoplay. A second call finds
// _ad empty and does nothing, so onClosed runs once.
void AdScreens::CloseFullScreen() {
    if (!_ad) return;
    // The ad is moved to a local and the members are cleared before onClosed, so that callback may
    // show the next ad at once without being refused. The reset is needed because moving from an
    // optional leaves it holding a value.
    ads::FullScreenAd ad = std::move(*_ad);
    _ad.reset();
    if (_screen) engine::Object::Destroy(_screen);
    _screen = nullptr;
    _closeBtn = _skipBtn = nullptr;
    _countdown = nullptr;
    _ring = nullptr;
    if (ad.onClosed) ad.onClosed();
}

// A menu can be opened only where the current controller has its template, so the answer changes
// with the scene; without a controller it is false.
bool AdScreens::CanOpen(Promotion::Target target) {
    MenusController* menus = MenusController::Instance();
    if (!menus) return false;
    switch (target) {
        case Promotion::Target::Shop: return menus->HasTemplate<ShopMenu>();
        case Promotion::Target::Skins: return menus->HasTemplate<SkinsMenu>();
        case Promotion::Target::Party: return menus->HasTemplate<SelectMiniGameMenu234>();
    }
    return false;
}

// Checks the template again instead of trusting the button's visibility, which dates from the last
// Update; callbacks may have run since.
void AdScreens::Open(Promotion::Target target) {
    MenusController* menus = MenusController::Instance();
    if (!menus) return;
    switch (target) {
        case Promotion::Target::Shop:
            if (menus->HasTemplate<ShopMenu>()) menus->Show<ShopMenu>();
            break;
        case Promotion::Target::Skins:
            if (menus->HasTemplate<SkinsMenu>()) menus->Show<SkinsMenu>();
            break;
        case Promotion::Target::Party:
            if (menus->HasTemplate<SelectMiniGameMenu234>()) {
                // Written before the menu is shown, so the value is in place when it opens.
                UserDataController::Instance().SetResource(Constants::RES_SINGLE_PLAYER, 0);
                menus->Show<SelectMiniGameMenu234>();
            }
            break;
    }
}

}  // namespace adscreens
