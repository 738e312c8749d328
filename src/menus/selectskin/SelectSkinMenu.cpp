/*
 * Drives the base-skin menu: the list reports a chosen skin, and OnSelectedCell updates the
 * preview, the price and the buttons from it. Select passes a freshly coloured copy of the skin to
 * the customize menu; buy goes through SkinsController, which calls back on success or failure.
 * _selectedSkinData is the shared state: the button handlers act on it and do nothing while it is
 * null. The list's event is subscribed in Awake and released in OnDestroy.
 */
#include "menus/selectskin/SelectSkinMenu.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "menus/customizeskin/CustomizeSkinMenu.h"
#include "menus/main/LaterMenus.h"
#include "menus/popups/FastAlertMenu.h"
#include "menus/resources/CoinsMenu.h"
#include "menus/resources/ResourceIconView.h"
#include "menus/selectskin/ScrollDefaultSkins.h"
#include "menus/skins/SkinsMenu.h"
#include "skins/SkinView.h"
#include "skins/SkinsController.h"
#include "skins/preview/Object3DPreview.h"

namespace {

// A catalogue may not ship every screen; the shop is offered only where it is.
template <class T>
bool InCatalogue(MenusController* c) {
    // False as well when there is no controller or no menu data, so the caller falls back to the
    // alert.
    if (!c || !c->_menusData) return false;
    for (const MenuTemplate& t : c->_menusData->MenusPrefabs)
        if (t.type() == typeid(T)) return true;
    return false;
}

}  // namespace

void SelectSkinMenu::Awake() {
    BaseMenu::Awake();
    // Before the list's first frame, which chooses its first skin.
    if (_scrollDefaultSkins) {
        _scrollDefaultSkins->OnSelectedCell.Add({this, &SelectSkinMenu::OnSelectedCell});
        _subscribed = _scrollDefaultSkins;
    }
}

void SelectSkinMenu::Start() {
    AddedListenerToButton(_closeBtn, [this] { OnClickClose(); });
    AddedListenerToButton(_selectBtn, [this] { OnClickSelectBtn(); });
    AddedListenerToButton(_buyBtn, [this] { OnClickBuyBtn(); });
}

void SelectSkinMenu::OnDestroy() {
    // Goes through the Ref and not _scrollDefaultSkins, since a raw pointer would not show that
    // the list has already been destroyed.
    if (ScrollDefaultSkins* list = _subscribed.getEvenIfDying()) list->OnSelectedCell.Remove({this, &SelectSkinMenu::OnSelectedCell});
    _subscribed.reset();
    BaseMenu::OnDestroy();
}

void SelectSkinMenu::InitLinkMenus() { AddedLinkMenu<CoinsMenu>(); }

void SelectSkinMenu::OnSelectedCell(const SkinData* data) {
    // Stored even when null, which turns the select and buy handlers off; the widgets then keep
    // their last state.
    _selectedSkinData = data;
    if (!data) return;
    auto colored = SkinsController::CreateColoredSkinData(*data);
    if (_object3DPreview) {
        if (SkinView* view = _object3DPreview->AddObject(&data->Prefab, PREVIEW_SCALE)) view->ChangeColors(colored->Colors);
    }
    const bool open = SkinsController::Instance().IsOpen(data->Name);
    // The two buttons share one place on the panel, so exactly one of them is shown.
    if (_selectBtn) _selectBtn->gameObject()->SetActive(open);
    if (_buyBtn) _buyBtn->gameObject()->SetActive(!open);
    if (_priceText) _priceText->setText(std::to_string(data->PriceValue));
    if (_priceResourceIconView) _priceResourceIconView->SetResourceType(data->PriceType);
}

void SelectSkinMenu::OnClickSelectBtn() {
    // The lock state is asked again at the tap instead of relying on the button having been
    // hidden.
    if (!_selectedSkinData || !SkinsController::Instance().IsOpen(_selectedSkinData->Name)) return;
    auto colored = SkinsController::CreateColoredSkinData(*_selectedSkinData);
    if (auto* c = MenusController::Instance()) c->Show<CustomizeSkinMenu>({{"ColoredSkinData", colored}});
}

void SelectSkinMenu::OnClickBuyBtn() {
    if (!_selectedSkinData) return;
    SkinsController::Instance().BuySkin(_selectedSkinData->Name, [this] { OnCompleteBuySkin(); }, [this] { OnFailBuySkin(); });
}

void SelectSkinMenu::OnCompleteBuySkin() {
    // The name is taken before the list is rebuilt, and Choose looks the skin up by it. Choose
    // also raises OnSelectedCell, which swaps the buy button for select once the skin is open.
    const std::string bought = _selectedSkinData ? _selectedSkinData->Name : std::string();
    if (_scrollDefaultSkins) {
        _scrollDefaultSkins->Refresh();
        // The rebuilt list marks its first tile; choose the bought skin again so that its tile,
        // the preview and the select button agree (and a second tap cannot charge twice).
        if (!_scrollDefaultSkins->Choose(bought) && _selectedSkinData) OnSelectedCell(_selectedSkinData);
    }
    if (auto* c = MenusController::Instance()) c->Show<FastAlertMenu>({{"text", std::string("strSkinUnlocked")}});
}

void SelectSkinMenu::OnFailBuySkin() {
    if (!_selectedSkinData) return;
    const PriceType type = _selectedSkinData->PriceType;
    // Only coin and gem prices lead to the shop or a "not enough" message; a failure with another
    // price type ends silently.
    if (type != PriceType::COIN && type != PriceType::GEM) return;
    MenusController* c = MenusController::Instance();
    if (!c) return;
    if (InCatalogue<ShopMenu>(c)) {
        c->Show<ShopMenu>({{"FromMenu", std::string("SelectSkinMenu")}});
    } else {
        c->Show<FastAlertMenu>({{"text", std::string(type == PriceType::COIN ? "strNotEnoughCoins" : "strNotEnoughGems")}});
    }
}

void SelectSkinMenu::OnClickClose() {
    if (auto* c = MenusController::Instance()) c->Show<SkinsMenu>();
}
