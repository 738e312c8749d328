/*
 * Shows the coin and gem totals and animates gains. From Start to OnDestroy it listens to the user
 * data: an update without a source refreshes the numbers at once, one with a source sends a batch
 * of FlyCoin icons from there to the matching icon. Each arrival triggers Sparkle, and the first
 * icon's completion triggers Refresh. Refresh reads the totals anew rather than adding the
 * reported amount, so overlapping gains cannot make the display drift.
 */
#include "menus/resources/CoinsMenu.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "framework/progress/UserDataController.h"
#include "framework/sound/SoundsController.h"
#include "menus/resources/FlyCoin.h"
#include "menus/resources/ResourceSprites.h"
#include "menus/shop/ShopMenu.h"

using org::quorvel::framework::services::SoundId;
using org::quorvel::framework::services::SoundsController;

namespace tw = engine::tween;

void CoinsMenu::Start() {
    // The "+" opens the shop where the scene has one; elsewhere (the results screen) it is hidden.
    MenusController* controller = MenusController::Instance();
    const bool hasShop = controller && controller->HasTemplate<ShopMenu>();
    if (_shopBtn) _shopBtn->gameObject()->SetActive(hasShop);
    AddedListenerToButton(_shopBtn, [] {
        MenusController* c = MenusController::Instance();
        // With the shop already open a tap does nothing; otherwise FromMenu could end up naming
        // the shop itself.
        if (!c || c->IsShow<ShopMenu>()) return;
        BaseMenu* current = c->currentShowMenu();
        c->Show<ShopMenu>({{"FromMenu", current ? current->gameObject()->name() : std::string("MainMenu")}});
    });
    // The flag keeps the handler registered once and tells OnDestroy whether there is anything to
    // remove.
    if (!_subscribed) {
        UserDataController::Instance().OnUserUpdate.Add({this, &CoinsMenu::OnUserUpdate});
        _subscribed = true;
    }
    Refresh();
}

void CoinsMenu::OnDestroy() {
    // The subscription holds a plain pointer to this menu, so one left behind would be called
    // after the menu is gone.
    if (_subscribed) UserDataController::Instance().OnUserUpdate.Remove({this, &CoinsMenu::OnUserUpdate});
    _subscribed = false;
    BaseMenu::OnDestroy();
}

void CoinsMenu::Refresh() {
    auto& user = UserDataController::Instance();
    _coinsValue = user.GetResourceValue("coin");
    _gemsValue = user.GetResourceValue("gem");
    if (_coinsText) _coinsText->setText(std::to_string(_coinsValue));
    if (_gemsText) _gemsText->setText(std::to_string(_gemsValue));
}

void CoinsMenu::OnUserUpdate(std::string_view resourceId, int, engine::Transform* from) {
    const bool coin = resourceId == "coin";
    if (!coin && resourceId != "gem") return;
    if (!from) {
        Refresh();
        return;
    }
    FlyCoins(resourceId, from, coin ? _coinIconImage : _gemIconImage);
}

void CoinsMenu::FlyCoins(std::string_view resourceId, engine::Transform* from, engine::ui::Image* target) {
    // Both positions are copied now, so the flight does not depend on the source object staying
    // alive. Without a target icon the coins fly to the menu's own position.
    const engine::Vector3 fromPos = from->position();
    const engine::Vector3 toPos = target ? target->transform()->position() : transform()->position();
    const std::string id(resourceId);
    for (int i = 0; i < MAX_FLY_COINS; ++i) {
        engine::GameObject* go = _flyCoinPrefab ? _flyCoinPrefab.Instantiate(transform()) : nullptr;
        FlyCoin* coin = go ? go->GetComponent<FlyCoin>() : nullptr;
        // Without a usable template there is no arrival to wait for, so the totals are refreshed
        // right here and the loop ends.
        if (!coin) {
            Log::E("CoinsMenu.OnUserUpdate", "fly coin template has no FlyCoin");
            if (go) engine::Object::Destroy(go);
            Refresh();
            return;
        }
        // The icons are created under this menu's transform, and a FlyCoin kills its tween when
        // destroyed, so this callback does not outlive the menu.
        coin->_onArrive = [this, target] { Sparkle(target); };
        std::function<void()> done;
        // Only the first icon carries the completion callback; otherwise the refresh and both
        // sounds would run ten times per gain. The flights all last equally long, so the first one
        // launched is the one to wait for.
        if (i == 0) {
            SoundsController::Play(SoundId::COIN);
            done = [this] {
                Refresh();
                SoundsController::Play(SoundId::COIN2);
            };
        }
        coin->Init(id, fromPos, toPos, std::move(done));
    }
}

void CoinsMenu::Sparkle(engine::ui::Image* icon) {
    // The pointer was captured when the flight began, about 1.1 seconds ago, and the icon may have
    // been destroyed since.
    if (!icon || !engine::Object::IsValid(icon)) return;
    engine::Transform* tr = icon->transform();
    // Ten icons land close together. Skipping the punch while a tween runs keeps one from starting
    // on an already changed scale.
    if (!tw::IsTweening(tr)) tw::PunchScale(tr, {0.35f, 0.35f, 0.35f}, 0.25f, 6, 0.8f);
    const engine::Vector3 centre = tr->position();
    const float scale = tr->lossyScale().x;
    for (int i = 0; i < 2; ++i) {
        engine::GameObject* go = engine::GameObject::Create<engine::ui::RectTransform>("Sparkle", transform());
        auto* rt = static_cast<engine::ui::RectTransform*>(go->transform());
        rt->setSizeDelta({34, 34});
        rt->setPosition(centre);
        auto* img = go->AddComponent<engine::ui::Image>();
        img->setSprite(ResourceSprites::Sparkle());
        img->raycastTarget = false;
        const float a = engine::Random::Range(0.0f, 6.2831853f);
        // The distance is in world units, so it follows the icon's scale: at 0.5 the range 40..70
        // becomes 20..35. A scale of zero or less counts as 1.
        const float d = engine::Random::Range(40.0f, 70.0f) * (scale > 0 ? scale : 1.0f);
        tw::Move(rt, centre + engine::Vector3(std::cos(a), std::sin(a), 0) * d, 0.3f).SetEase(tw::Ease::OutQuad);
        tw::LocalRotate(rt, {0, 0, engine::Random::Range(-90.0f, 90.0f)}, 0.3f);
        tw::ToFloat([img] { return img->color().a; },
                    [img](float v) {
                        auto c = img->color();
                        c.a = v;
                        img->setColor(c);
                    },
                    0.0f, 0.3f)
            .SetEase(tw::Ease::InQuad)
            .SetTarget(go);
        // Slightly longer than the 0.3 second tweens, so the image captured by the fade still
        // exists when they end.
        engine::Object::Destroy(go, 0.32f);
    }
}
