/*
 * Binds the pack buttons to their shop entries when the menu receives its data, and sends the
 * close button to the main menu.
 */
#include "menus/shop/ShopMenu.h"

#include "framework/log/Log.h"
#include "menus/main/MainMenu.h"
#include "menus/resources/CoinsMenu.h"
#include "menus/shop/ShopData.h"
#include "menus/shop/ShopItem.h"

void ShopMenu::SetData(const MenuTable* data) {
    if (!MenuText(data, "FromMenu", _fromMenu)) Log::E("ShopMenu.SetData", "data is null or not find key FromMenu");
    for (ShopItem* item : _items) {
        if (item) item->Init(GetElementData(item->Id()));
    }
}

// An unknown id, or no shop data at all, is logged and gives null, which the pack's Init accepts;
// the other packs still bind.
const ShopElementData* ShopMenu::GetElementData(const std::string& id) const {
    const ShopElementData* entry = _shopData ? _shopData->Find(id) : nullptr;
    if (!entry) Log::E("ShopMenu.GetElementData", "not find ShopElementData for id = " + id);
    return entry;
}

void ShopMenu::InitLinkMenus() { AddedLinkMenu<CoinsMenu>(); }

void ShopMenu::Start() {
    AddedListenerToButton(_closeBtn, [] {
        if (auto* c = MenusController::Instance()) c->Show<MainMenu>();
    });
}
