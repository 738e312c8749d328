#pragma once
// The base skins: a list with lock state and price, the chosen one turning in a 3D preview, and a
// select button (open skins: colour a new skin of it) or a buy button (locked skins). The coin bar
// shows beside it.
#include "engine/core/Object.h"
#include "menus/core/BaseMenu.h"

namespace engine::ui {
class Text;
}
class Object3DPreview;
class ResourceIconView;
class ScrollDefaultSkins;
struct SkinData;

class SelectSkinMenu : public BaseMenu {
public:
    static constexpr float PREVIEW_SCALE = 0.38f;

    // Authored.
    ScrollDefaultSkins* _scrollDefaultSkins = nullptr;
    engine::ui::Button* _closeBtn = nullptr;
    engine::ui::Button* _selectBtn = nullptr;
    engine::ui::Button* _buyBtn = nullptr;
    Object3DPreview* _object3DPreview = nullptr;
    engine::ui::Text* _priceText = nullptr;
    ResourceIconView* _priceResourceIconView = nullptr;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void InitLinkMenus() override;
    void ClickBackButton() override { OnClickClose(); }

    void OnClickBuyBtn();
    void OnClickSelectBtn();
    void OnClickClose();
    const SkinData* SelectedSkinData() const { return _selectedSkinData; }

private:
    void OnSelectedCell(const SkinData* data);
    void OnCompleteBuySkin();
    void OnFailBuySkin();

    const SkinData* _selectedSkinData = nullptr;
    engine::Ref<ScrollDefaultSkins> _subscribed;  // the list may be gone first on teardown
};
