#pragma once
// The shop: a fixed set of resource packs, each bound by id to an entry of the shop's data, with
// the coin bar above them. Shown with "FromMenu" (kept; closing always goes to the main menu).
#include <string>
#include <vector>

#include "menus/core/BaseMenu.h"

class ShopData;
class ShopItem;
struct ShopElementData;

class ShopMenu : public BaseMenu {
public:
    // Authored.
    engine::ui::Button* _closeBtn = nullptr;
    const ShopData* _shopData = nullptr;
    std::vector<ShopItem*> _items;

    void SetData(const MenuTable* data) override;
    void InitLinkMenus() override;
    void Start() override;

    const std::string& fromMenu() const { return _fromMenu; }

private:
    const ShopElementData* GetElementData(const std::string& id) const;

    std::string _fromMenu;
};
