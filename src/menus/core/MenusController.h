#pragma once
// The one menu controller of a scene: creates menus from the scene's catalogue on first use (one
// instance per class), shows and hides them, keeps link menus in step with their owners, sends
// the back key to the menu shown last and reports every show and hide.
#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/Callback.h"
#include "engine/core/Component.h"
#include "framework/log/Log.h"
#include "menus/core/MenuTable.h"
#include "menus/core/MenusData.h"

class BaseMenu;

class MenusController : public engine::Component {
public:
    // Authored.
    engine::Transform* _menusParent = nullptr;
    engine::Transform* _linkMenusParent = nullptr;
    std::shared_ptr<MenusData> _menusData;

    static MenusController* Instance() { return _instance; }

    engine::Event<BaseMenu*> OnShowMenu;
    engine::Event<BaseMenu*> OnHideMenu;

    template <class T>
    void Show(const MenuTable* data = nullptr) {
        InstantiateMenu(typeid(T), false);
        BaseMenu* menu = Find(typeid(T), false);
        if (!menu) {
            Log::E("MenusController.Show", "not find menu '" + org::quorvel::framework::DemangledTypeName(typeid(T)) + "'");
            return;
        }
        Show(menu, data);
    }
    template <class T>
    void Show(const MenuTable& data) { Show<T>(&data); }

    void Show(BaseMenu* menu, const MenuTable* data = nullptr);
    void Show(BaseMenu* menu, const MenuTable& data) { Show(menu, &data); }

    template <class T>
    void Hide() {
        if (BaseMenu* menu = Find(typeid(T), false)) Hide(menu);
    }
    void Hide(BaseMenu* menu);

    template <class T>
    bool IsShow() const;
    bool IsShow(const BaseMenu* menu) const;
    template <class T>
    bool IsContains() const { return Find(typeid(T), false) != nullptr; }
    template <class T>
    T* GetMeny() const { return static_cast<T*>(Find(typeid(T), false)); }
    template <class T>
    T* GetLinkMenu() {
        InstantiateMenu(typeid(T), true);
        return static_cast<T*>(Find(typeid(T), true));
    }

    // Whether one of the scene's catalogues has a template for T, so that Show<T> can open it.
    template <class T>
    bool HasTemplate() const { return HasTemplate(typeid(T)); }
    bool HasTemplate(std::type_index type) const;

    // Shows the menu whose class has that name (for scripts); false when no catalogue has it.
    bool ShowByName(const std::string& className, const MenuTable& data = {});

    // The menu the back key goes to.
    BaseMenu* currentShowMenu() const { return _currentShowMenu; }
    // Ordinary menus in the order they were created.
    std::vector<BaseMenu*> Menus() const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    struct Entry {
        std::type_index type;
        BaseMenu* menu;
    };
    BaseMenu* Find(std::type_index type, bool isLinkMenu) const;
    void InstantiateMenu(std::type_index type, bool isLinkMenu);
    void InstantiateMenu(const MenuTemplate& menuTemplate, bool isLinkMenu);
    void HideOtherMenus(BaseMenu* menu);

    std::vector<Entry> _menusMap;
    std::vector<Entry> _linkMenusMap;
    BaseMenu* _currentShowMenu = nullptr;
    std::vector<std::shared_ptr<MenusData>> _menusDatasList;

    static inline MenusController* _instance = nullptr;
};

#include "menus/core/BaseMenu.h"

template <class T>
bool MenusController::IsShow() const {
    const BaseMenu* menu = Find(typeid(T), false);
    return menu && menu->IsShow();
}
