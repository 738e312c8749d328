/*
 * Routes a tap through settings::Toggle and then redraws from settings::IsOn, so the looks follow
 * the stored state.
 */
#include "menus/settings/SettingsButtonItem.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"
#include "framework/sound/SoundsController.h"

void SettingsButtonItem::Start() {
    if (auto* b = GetComponent<engine::ui::Button>()) b->onClick.Add([this] { Click(); });
    Refresh();
}

void SettingsButtonItem::OnEnable() { Refresh(); }

void SettingsButtonItem::Click() {
    settings::Toggle(_type);
    Refresh();
}

void SettingsButtonItem::Refresh() {
    // Without a sound controller both looks keep their current active state, whatever _type is.
    if (!org::quorvel::framework::services::SoundsController::Instance()) return;
    const bool on = settings::IsOn(_type);
    if (_enabledGO) _enabledGO->SetActive(on);
    if (_disabledGO) _disabledGO->SetActive(!on);
}
