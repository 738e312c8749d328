/*
 * Keeps the experience bar in step with the user's data. ShowStart draws the current values and
 * subscribes to updates; a gain with a source sends icons to the bar first, and their arrival
 * calls Refresh, which redraws the fill and opens the level-up popup when the level is complete.
 */
#include "menus/ingame/XpMenu.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "framework/progress/Constants.h"
#include "framework/progress/UserDataController.h"
#include "menus/ingame/IncLevelMenu.h"
#include "menus/resources/FlyCoin.h"

void XpMenu::ShowStart() {
    auto& user = UserDataController::Instance();
    const int level = user.GetResourceValue(Constants::RES_LEVEL);
    SetLevel(level);
    SetFill(user.GetResourceValue(Constants::RES_XP), user.GetXpForLevel(level));
    // The menu can be shown repeatedly, and the flag keeps a second showing from adding the
    // handler twice.
    if (!_subscribed) {
        user.OnUserUpdate.Add({this, &XpMenu::OnUserUpdate});
        _subscribed = true;
    }
}

void XpMenu::ShowComplete() {
    auto& user = UserDataController::Instance();
    if (user.GetResourceValue(Constants::RES_XP) >= user.GetXpForLevel(user.GetResourceValue(Constants::RES_LEVEL))) Refresh();
}

void XpMenu::OnDestroy() {
    // The user data controller is shared, so without this it would go on calling a destroyed menu.
    if (_subscribed) UserDataController::Instance().OnUserUpdate.Remove({this, &XpMenu::OnUserUpdate});
    _subscribed = false;
    BaseMenu::OnDestroy();
}

void XpMenu::Update() {
    BaseMenu::Update();
    // Test shortcut: X adds experience as if a match had earned it.
    if (engine::Input::GetKeyDown(engine::Key::X))
        UserDataController::Instance().ChangeResource(Constants::RES_XP, 10, _fakeTestTransform);
}

void XpMenu::OnUserUpdate(std::string_view resourceId, int value, engine::Transform* from) {
    if (resourceId == Constants::RES_XP) {
        // With a source the bar waits for the icons; without one it changes at once. The passed
        // value is not used, as Refresh reads the stored one.
        if (from) FlyXp(from);
        else Refresh();
    } else if (resourceId == Constants::RES_LEVEL) {
        SetLevel(value);
    }
}

void XpMenu::FlyXp(engine::Transform* from) {
    const engine::Vector3 fromPos = from->position();
    const engine::Vector3 toPos = _xpIconImage ? _xpIconImage->transform()->position() : transform()->position();
    // The number of icons is fixed: a gain of 5 and one of 500 both send ten.
    for (int i = 0; i < MAX_FLY_XP; ++i) {
        engine::GameObject* go = _flyCoinPrefab ? _flyCoinPrefab.Instantiate(transform()) : nullptr;
        FlyCoin* icon = go ? go->GetComponent<FlyCoin>() : nullptr;
        if (!icon) {
            Log::E("XpMenu.OnUserUpdate", "fly icon template has no FlyCoin");
            if (go) engine::Object::Destroy(go);
            // With no icon to report its arrival, the bar is refreshed directly so the gain still
            // shows.
            Refresh();
            return;
        }
        std::function<void()> done;
        // One icon carries the callback, so the ten arrivals redraw the bar and open the popup
        // once.
        if (i == 0) done = [this] { Refresh(); };
        icon->Init(std::string(Constants::RES_XP), fromPos, toPos, std::move(done));
    }
}

void XpMenu::Refresh() {
    auto& user = UserDataController::Instance();
    const int level = user.GetResourceValue(Constants::RES_LEVEL);
    const int needed = user.GetXpForLevel(level);
    const int xp = user.GetResourceValue(Constants::RES_XP);
    SetFill(xp, needed);
    // Reaching the amount is enough: 100 of 100 opens the popup.
    if (xp >= needed) {
        if (auto* c = MenusController::Instance()) c->Show<IncLevelMenu>();
    }
}

void XpMenu::SetLevel(int level) {
    if (_levelText) _levelText->setText(std::to_string(level));
}

void XpMenu::SetFill(int xp, int needed) {
    if (!_progressImage) return;
    // The casts keep the fraction, as 30 / 100 in integers would be 0. A level that needs nothing
    // counts as full, and the clamp below turns 130 of 100 into 1.
    const float fill = needed > 0 ? static_cast<float>(xp) / static_cast<float>(needed) : 1.0f;
    _progressImage->setFillAmount(fill < 0 ? 0.0f : fill > 1 ? 1.0f : fill);
}
