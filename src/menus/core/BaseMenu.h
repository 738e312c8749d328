#pragma once
// The root component of every screen. Showing and hiding play the "show" and "hide" states of the
// animator on the menu's own object (when it has one); the menu ticks only while one plays.
//
// A subclass that overrides Awake must call BaseMenu::Awake() (it finds the animator).
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "framework/updater/Updater.h"
#include "menus/core/MenuTable.h"

namespace engine {
class Animator;
namespace ui {
class Button;
}
}  // namespace engine

class MenusController;

class BaseMenu : public engine::Component, public org::quorvel::framework::ITick {
public:
    // Authored per template: showing this menu hides every other menu first.
    bool _needHideOtherMenus = true;

    // Called by every show through the controller, also without a table.
    virtual void SetData(const MenuTable* data) {}
    void Awake() override;
    virtual void ShowStart() {}
    virtual void HideStart() {}
    virtual void ShowComplete() {}
    virtual void HideComplete() {}
    virtual void ClickBackButton() {}
    // Once, right after creation: owners add their link menus here.
    virtual void InitLinkMenus() {}
    void Tick() override;

    void Init();
    void Show();
    void Hide();

    bool IsShow() const { return _isShow; }
    bool NeedHideOtherMenus() const { return _needHideOtherMenus; }
    const std::vector<BaseMenu*>& LinkMenus() const { return _linkMenus; }
    engine::Animator* animator() const { return _animator; }

    void Update() override;
    void OnDestroy() override;

protected:
    // Creates T's link menu if needed (through the controller) and adds it to this menu's list.
    template <class T>
    T* AddedLinkMenu();
    // Adds a click listener when the button is present.
    void AddedListenerToButton(engine::ui::Button* button, std::function<void()> action);
    // Clicks the button as a tap would, when it is present, shown and interactable: the back key
    // goes through a screen's own back or close button so both do exactly the same.
    static void PressButton(engine::ui::Button* button);

    engine::Animator* _animator = nullptr;
    std::vector<BaseMenu*> _linkMenus;

private:
    void StartTicking();
    void StopTicking();
    void PlayTrigger(const char* trigger);

    bool _isShow = false;
    bool _ticking = false;
    bool _selfTick = false;  // no tick dispatcher in this process
};

#include "menus/core/MenusController.h"

template <class T>
T* BaseMenu::AddedLinkMenu() {
    MenusController* controller = MenusController::Instance();
    if (!controller) {
        Log::E("BaseMenu.AddedLinkMenu", "no menus controller");
        return nullptr;
    }
    T* menu = controller->template GetLinkMenu<T>();
    if (menu) _linkMenus.push_back(menu);
    return menu;
}
