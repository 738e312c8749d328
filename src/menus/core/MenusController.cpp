/*
 * Keeps ordinary and link menus in two lists of type and instance, filled on demand from the
 * catalogues. A request by class or by name goes through InstantiateMenu and Find, and then ends
 * in Show(menu, data), which hides the others, passes the data, shows the menu and reports it. The
 * catalogue list is filled in Start, so a menu that does not exist yet can't be opened by class
 * before that.
 */
#include "menus/core/MenusController.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "framework/analytics/ServiceTrackers.h"
#include "framework/core/InjectService.h"

using org::quorvel::framework::InjectService;
using org::quorvel::framework::services::ServiceTrackers;
using org::quorvel::framework::services::TrackerParams;

namespace {
// Reports the name of the menu's game object, not its class name; menu must not be null.
void Track(const char* event, const BaseMenu* menu) {
    TrackerParams params{{"name", menu->gameObject()->name()}};
    ServiceTrackers::Instance().Send(event, params);
}
}  // namespace

void MenusController::Awake() { _instance = this; }

void MenusController::OnDestroy() {
    // A controller of an unloaded scene must not be reached any more.
    if (_instance == this) _instance = nullptr;
    if (InjectService::Get<MenusController>() == this) InjectService::Bind<MenusController>(nullptr);
}

void MenusController::Start() {
    InjectService::Bind<MenusController>(this);
    if (_menusData) _menusDatasList.push_back(_menusData);
    if (!_menusData || !_menusData->StartMenu) return;
    // Instantiated from the template itself and not by type, so the start menu need not be listed
    // in MenusPrefabs.
    InstantiateMenu(_menusData->StartMenu, false);
    BaseMenu* menu = Find(_menusData->StartMenu.type(), false);
    if (!menu) return;
    if (menu->NeedHideOtherMenus()) HideOtherMenus(menu);
    // Shown directly and not through Show(menu, data): the start menu gets no SetData call,
    // OnShowMenu event or "show_menu" report.
    menu->Show();
    _currentShowMenu = menu;
}

void MenusController::Update() {
    if (engine::Input::GetKeyDown(engine::Key::Escape) && _currentShowMenu) _currentShowMenu->ClickBackButton();
}

BaseMenu* MenusController::Find(std::type_index type, bool isLinkMenu) const {
    const auto& map = isLinkMenu ? _linkMenusMap : _menusMap;
    for (const Entry& e : map)
        if (e.type == type) return e.menu;
    return nullptr;
}

std::vector<BaseMenu*> MenusController::Menus() const {
    std::vector<BaseMenu*> out;
    out.reserve(_menusMap.size());
    for (const Entry& e : _menusMap) out.push_back(e.menu);
    return out;
}

bool MenusController::ShowByName(const std::string& className, const MenuTable& data) {
    for (const auto& catalogue : _menusDatasList) {
        if (!catalogue) continue;
        for (const MenuTemplate& t : catalogue->MenusPrefabs) {
            if (t.className() != className) continue;
            InstantiateMenu(t.type(), false);
            BaseMenu* menu = Find(t.type(), false);
            // The template matched but gave no menu; the search ends here and later catalogues are
            // not tried.
            if (!menu) return false;
            Show(menu, &data);
            return true;
        }
    }
    return false;
}

bool MenusController::HasTemplate(std::type_index type) const {
    auto holds = [type](const std::shared_ptr<MenusData>& data) {
        if (!data) return false;
        for (const MenuTemplate& t : data->MenusPrefabs)
            if (t.type() == type) return true;
        return false;
    };
    // Looks at the authored catalogue directly as well, so the answer is right even before Start
    // has put it in the list.
    if (holds(_menusData)) return true;
    for (const auto& data : _menusDatasList)
        if (holds(data)) return true;
    return false;
}

void MenusController::InstantiateMenu(std::type_index type, bool isLinkMenu) {
    for (std::size_t i = 0; i < _menusDatasList.size(); ++i) {
        // The index and the copied shared_ptr stay valid even if the list grows while a menu is
        // being created.
        const std::shared_ptr<MenusData> data = _menusDatasList[i];
        if (!data) continue;
        const auto& list = isLinkMenu ? data->LinkMenusPrefabs : data->MenusPrefabs;
        for (const MenuTemplate& t : list) {
            if (t.type() == type) {
                InstantiateMenu(t, isLinkMenu);
                // Leaves only the inner loop. A later catalogue with the same type does no harm,
                // since the overload below returns once an instance exists.
                break;
            }
        }
    }
}

void MenusController::InstantiateMenu(const MenuTemplate& menuTemplate, bool isLinkMenu) {
    if (!menuTemplate) return;
    auto& map = isLinkMenu ? _linkMenusMap : _menusMap;
    if (Find(menuTemplate.type(), isLinkMenu)) return;
    engine::Transform* parent = isLinkMenu ? _linkMenusParent : _menusParent;
    if (!parent) parent = transform();
    engine::GameObject* go = menuTemplate.prefab().Instantiate(parent);
    BaseMenu* menu = go ? go->GetComponent<BaseMenu>() : nullptr;
    if (!menu) {
        Log::E("MenusController.InstantiateMenu", "template '" + menuTemplate.prefab().name() + "' has no menu");
        if (go) engine::Object::Destroy(go);
        return;
    }
    if (std::type_index(typeid(*menu)) != menuTemplate.type())
        Log::E("MenusController.InstantiateMenu",
               "template '" + menuTemplate.prefab().name() + "' is not a " + menuTemplate.className());
    // Registered before Init, so that a menu whose setup asks the controller for its own type
    // finds this instance and doesn't create a second one.
    map.push_back({menuTemplate.type(), menu});
    menu->Init();
    menu->InitLinkMenus();
}

// Hides all ordinary menus, the given one included, so the caller has to show it afterwards. Link
// menus are sorted by owner: if A links L1 and L2, and B links L2 and L3, then showing B shows L2
// and L3 and hides L1.
void MenusController::HideOtherMenus(BaseMenu* menu) {
    std::vector<BaseMenu*> links;
    // A listener may create menus while we walk.
    const std::vector<BaseMenu*> menus = Menus();
    for (BaseMenu* m : menus) {
        Hide(m);
        for (BaseMenu* link : m->LinkMenus())
            if (link && std::find(links.begin(), links.end(), link) == links.end()) links.push_back(link);
    }
    for (BaseMenu* link : menu->LinkMenus()) {
        if (!link) continue;
        // Taken off the list, so a link menu shared with another owner is not hidden again below.
        links.erase(std::remove(links.begin(), links.end(), link), links.end());
        link->Show();
    }
    for (BaseMenu* link : links) link->Hide();
}

void MenusController::Show(BaseMenu* menu, const MenuTable* data) {
    if (!menu) {
        Log::E("MenusController.Show", "menu is null");
        return;
    }
    if (menu->NeedHideOtherMenus()) HideOtherMenus(menu);
    // The data comes before Show, so the menu appears with its new contents. data may be null.
    menu->SetData(data);
    menu->Show();
    // Set before the event, so listeners already see the new menu in currentShowMenu.
    _currentShowMenu = menu;
    OnShowMenu.Invoke(menu);
    Track("show_menu", menu);
}

void MenusController::Hide(BaseMenu* menu) {
    if (!menu) {
        Log::E("MenusController.Hide", "menu is null");
        return;
    }
    menu->Hide();
    OnHideMenu.Invoke(menu);
    Track("hide_menu", menu);
}

bool MenusController::IsShow(const BaseMenu* menu) const { return menu && menu->IsShow(); }
