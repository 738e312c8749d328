/*
 * Ties a button to the rewarded videos of ServiceAds. Awake hooks up the click and the
 * availability event, and Init names the slot, stores the callbacks and sets the first enabled
 * state. After that, availability events switch the button, and a click asks the service for the
 * named video or, without a name, for the first available one.
 */
#include "framework/services/ads/RewardButtonView.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "framework/log/Log.h"
#include "framework/services/ads/ServiceAds.h"

namespace org::quorvel::framework::services {

void RewardButtonView::Awake() {
    if (auto* button = GetComponent<engine::ui::Button>()) {
        button->onClick.Add({this, &RewardButtonView::Click});
        // Remembered so that OnDestroy removes the click from the same button, if that still
        // exists.
        _button = button;
    }
    ServiceAds::Instance().OnRefreshVideoReward.Add({this, &RewardButtonView::OnRefreshVideoReward});
    _subscribed = true;
}

void RewardButtonView::OnDestroy() {
    // A video may still be running; with the callbacks cleared, its end calls nothing here.
    _callbackComplete = nullptr;
    _callbackFail = nullptr;
    // A view taken off a button that stays must not leave its click behind.
    if (auto* button = _button.get()) button->onClick.Remove({this, &RewardButtonView::Click});
    _button = nullptr;
    // ServiceAds outlives the scene's objects, so a handler left in its event would point at a
    // destroyed view.
    if (_subscribed) ServiceAds::Instance().OnRefreshVideoReward.Remove({this, &RewardButtonView::OnRefreshVideoReward});
    _subscribed = false;
}

void RewardButtonView::Init(std::string name, std::string place, AdCallback callbackComplete, AdCallback callbackFail) {
    _name = std::move(name);
    _place = std::move(place);
    _callbackComplete = std::move(callbackComplete);
    _callbackFail = std::move(callbackFail);
    auto& ads = ServiceAds::Instance();
    // Asks for the state now, because the event reports later changes and the video may have
    // loaded before this view existed.
    ChangeStateEnabled(_name.empty() ? ads.IsAnyRewardAvailable() : ads.IsRewardAvailable(_name));
}

void RewardButtonView::ChangeStateEnabled(bool value) {
    _enabled = value;
    if (auto* button = GetComponent<engine::ui::Button>()) button->setInteractable(value);
    auto* group = GetComponent<engine::ui::CanvasGroup>();
    // The button has already been switched by this point; without a CanvasGroup only the fading is
    // left out.
    if (!group) {
        Log::E("RewardButtonView.ChangeStateEnabled", "canvasGroup is null for '" + gameObject()->name() + "'");
        return;
    }
    group->alpha = value ? 1.0f : 0.5f;
}

void RewardButtonView::Click() {
    // The view may be gone when the video ends; the handlers ask for what is still set.
    engine::Ref<RewardButtonView> self(this);
    // The callback is looked up when the video ends, not copied at the click, so clearing or
    // replacing it in the meantime takes effect.
    auto complete = [self] {
        if (self && self->_callbackComplete) self->_callbackComplete();
    };
    auto fail = [self] {
        if (self && self->_callbackFail) self->_callbackFail();
    };
    auto& ads = ServiceAds::Instance();
    if (_name.empty())
        ads.ShowAnyVideoRewarded(_place, complete, fail);
    else
        ads.ShowVideoRewarded(_name, _place, complete, fail);
}

void RewardButtonView::OnRefreshVideoReward(std::string_view name, bool isAvailable) {
    if (_name.empty() || name == _name) ChangeStateEnabled(isAvailable);
}

}  // namespace org::quorvel::framework::services
