/*
 * Starts the wheel for a free spin or after a rewarded video, and shows what the next press costs.
 * Refresh redraws from SpinController's count and runs at Start, on the controller's OnRefresh and
 * when video availability changes. Click chooses the free or the video path; both end in Spinning,
 * which turns the wheel and takes one spin off the count.
 */
#include "menus/spin/ButtonSpin.h"

#include <string>

#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "framework/progress/UserDataController.h"
#include "framework/services/ads/ServiceAds.h"
#include "menus/spin/Spin.h"
#include "menus/spin/SpinController.h"

using org::quorvel::framework::services::ServiceAds;

void ButtonSpin::Start() {
    if (!_spin) _spin = engine::FindObjectOfType<Spin>();
    _btn = GetComponent<engine::ui::Button>();
    if (_btn) _btn->onClick.Add({this, &ButtonSpin::Click});
    SpinController::Instance().OnRefresh.Add({this, &ButtonSpin::Refresh});
    ServiceAds::Instance().OnRefreshVideoReward.Add({this, &ButtonSpin::OnRefreshVideoReward});
    _subscribed = true;
    Refresh();
}

void ButtonSpin::OnDestroy() {
    if (!_subscribed) return;
    SpinController::Instance().OnRefresh.Remove({this, &ButtonSpin::Refresh});
    ServiceAds::Instance().OnRefreshVideoReward.Remove({this, &ButtonSpin::OnRefreshVideoReward});
    _subscribed = false;
}

void ButtonSpin::OnRefreshVideoReward(std::string_view, bool) { Refresh(); }

void ButtonSpin::Refresh() {
    const int count = SpinController::Instance().CountAvailableSpins();
    const bool free = count == SpinController::MAX_COUNT_SPINS;
    if (_freeText) _freeText->SetActive(free);
    if (_rewardBg) _rewardBg->SetActive(!free);
    if (_countText) _countText->setText(std::to_string(count) + "/" + std::to_string(SpinController::MAX_COUNT_SPINS));
    SetInteractable(!(_spin && _spin->IsRun()));
}

void ButtonSpin::SetInteractable(bool value) {
    const int count = SpinController::Instance().CountAvailableSpins();
    // A full count can be pressed without a video; below it a video must be ready as well. With a
    // maximum of 5, 5 is pressable at once, 3 needs a video and 0 stays off.
    const bool can = count == SpinController::MAX_COUNT_SPINS ||
                     (count > 0 && ServiceAds::Instance().IsAnyRewardAvailable());
    if (_btn) _btn->setInteractable(value && can);
    // Greyed like a reward button while it cannot be pressed.
    if (auto* group = GetComponent<engine::ui::CanvasGroup>()) group->alpha = value && can ? 1.0f : 0.5f;
}

void ButtonSpin::Click() {
    if (!_spin || _spin->IsRun()) return;
    auto& controller = SpinController::Instance();
    if (controller.CountAvailableSpins() <= 0) return;
    auto& user = UserDataController::Instance();
    if (controller.IsFreeSpin()) {
        Spinning();
        user.ChangeResource("spin_free_count", 1);
    } else {
        // The button may be destroyed while the video plays, so the callback holds a reference it
        // can test.
        engine::Ref<ButtonSpin> self(this);
        ServiceAds::Instance().ShowAnyVideoRewarded("spin", [self] {
            if (self) self->Spinning();
        }, nullptr);
        user.ChangeResource("spin_ad_count", 1);
    }
    user.ChangeResource("spin_all_count", 1);
}

void ButtonSpin::Spinning() {
    // Checked again because the video gives time for the wheel to start or the spins to run out
    // after Click looked.
    if (!_spin || _spin->IsRun() || SpinController::Instance().CountAvailableSpins() <= 0) return;
    _spin->Run();
    SpinController::Instance().DecreaseCountAvailableSpins();
}
