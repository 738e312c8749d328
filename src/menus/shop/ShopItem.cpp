/*
 * Binds one pack to its shop entry and pays out its resources. Init checks the entry, sets badges,
 * text and icons, and chooses how the pack is paid for: a rewarded one gets a RewardButtonView
 * whose callback is Grant, others grant from OnClick. A missing or faulty entry leaves _data null,
 * and both OnClick and Grant then do nothing.
 */
#include "menus/shop/ShopItem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "framework/log/Log.h"
#include "framework/progress/UserDataController.h"
#include "framework/services/ads/RewardButtonView.h"
#include "menus/resources/ResourceIconView.h"
#include "menus/shop/ShopData.h"

using org::quorvel::framework::services::RewardButtonView;

void ShopItem::Start() {
    if (auto* button = GetComponent<engine::ui::Button>()) button->onClick.Add({this, &ShopItem::OnClick});
}

void ShopItem::Init(const ShopElementData* data) {
    if (!data) {
        Log::E("ShopItem.Init", "data is null");
        _data = nullptr;
        SetGranting(false);
        return;
    }
    if (std::string problem = ShopData::Problem(*data); !problem.empty()) {
        Log::E("ShopItem.Init", problem + "; not granted");
        _data = nullptr;
        SetGranting(false);
        return;
    }
    // Only the address is kept, so the ShopData holding the entry must outlive this binding.
    _data = data;
    const bool rewarded = data->PriceType == PriceType::REWARD_AD;
    if (_rewardBadge) _rewardBadge->SetActive(rewarded);
    if (_freeBadge) _freeBadge->SetActive(!rewarded);
    if (rewarded) {
        auto* reward = GetComponent<RewardButtonView>();
        // Reuses a reward button already on the object, so calling Init again does not stack up a
        // second one.
        if (!reward) reward = gameObject()->AddComponent<RewardButtonView>();
        reward->Init("", "shop", [this] { Grant(); }, nullptr);
    } else {
        // A pack that is no longer paid with a video drops its reward button.
        if (auto* reward = GetComponent<RewardButtonView>()) engine::Object::Destroy(reward);
        SetGranting(true);
    }

    std::string text;
    // Amounts are joined in order, so resources of 100 and 5 read "100 + 5".
    for (const auto& r : data->Resources) text += (text.empty() ? "" : " + ") + std::to_string(r.Value);
    if (_valueText) _valueText->setText(text);
    // Icons beyond the number of resources are hidden. Resources beyond the number of icons get no
    // icon but still count in the text and are granted.
    const std::size_t used = std::min(_icons.size(), data->Resources.size());
    for (std::size_t i = 0; i < _icons.size(); ++i) {
        if (!_icons[i]) continue;
        _icons[i]->gameObject()->SetActive(i < used);
        if (i >= used) continue;
        _icons[i]->SetResourceType(data->Resources[i].Id);
        // Centres the row on the pack: with a spacing of 80, two icons sit at -40 and 40, three at
        // -80, 0 and 80.
        const float x = (static_cast<float>(i) - static_cast<float>(used - 1) * 0.5f) * _iconSpacing;
        _icons[i]->transform()->setLocalPosition({x, 0, 0});
    }
}

void ShopItem::OnClick() {
    if (!_data) return;  // no entry: the pack is greyed and grants nothing
    if (_data->PriceType == PriceType::REWARD_AD) return;  // the reward button shows the video
    if (_data->PriceType == ShopData::PRICE_TAP) {
        Grant();
        return;
    }
    Log::E("ShopItem.OnClick", "not supported priceType = " + PriceTypeName(_data->PriceType));
}

void ShopItem::Grant() {
    // The reward callback can still call this after a later Init has cleared the entry.
    if (!_data) return;
    auto& user = UserDataController::Instance();
    for (const auto& r : _data->Resources) user.ChangeResource(r.Id, r.Value, transform());
}

// A pack without an entry looks and acts like a greyed reward button.
void ShopItem::SetGranting(bool value) {
    // Blocks or allows taps, and halves the opacity when off; either part is skipped if its
    // component is absent.
    if (auto* button = GetComponent<engine::ui::Button>()) button->setInteractable(value);
    if (auto* group = GetComponent<engine::ui::CanvasGroup>()) group->alpha = value ? 1.0f : 0.5f;
}
