/*
 * Recolours a skin body through its named slots and reads the slot colours back. A slot links one
 * name to several renderers and, for each, to some of its material indexes, so a single colour can
 * reach many materials. ChangeColors feeds its list through ChangeColor, and GetColorsList returns
 * what those calls stored in the slots.
 */
#include "skins/SkinView.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "framework/log/Log.h"

bool SkinSlotNameEquals(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // Only A to Z are folded, so 'B' equals 'b', while other bytes must match exactly.
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

void SkinView::ChangeColor(std::string_view name, engine::Color color) {
    for (auto& slot : _colors) {
        if (!SkinSlotNameEquals(slot.Name, name)) continue;
        // The slot keeps the colour even if its renderers are gone, so GetColorsList still reports
        // it.
        slot.Color = color;
        for (auto& target : slot.Renderers) {
            engine::Renderer* renderer = target.Renderer.get();
            if (!renderer) continue;
            const auto& materials = renderer->materials();
            for (int index : target.MaterialIndexes) {
                // A bad index is logged and skipped alone; the slot's other materials are still
                // coloured.
                if (index < 0 || static_cast<std::size_t>(index) >= materials.size() || !materials[index]) {
                    Log::E("SkinView.ChangeColor", "bad material index " + std::to_string(index) + " for slot " + slot.Name +
                                                       " on " + renderer->gameObject()->name());
                    continue;
                }
                materials[index]->setColor(color);
            }
        }
    }
}

void SkinView::ChangeColors(const std::vector<ColorSkinData>& colors) {
    for (const auto& c : colors) ChangeColor(c.Name, c.Color);
}

std::vector<ColorSkinData> SkinView::GetColorsList() const {
    std::vector<ColorSkinData> list;
    list.reserve(_colors.size());
    for (const auto& slot : _colors) list.push_back({slot.Name, slot.Color});
    return list;
}

void SkinView::ChangeMaterialsToDefault() {
    std::vector<engine::Renderer*> renderers = GetComponentsInChildren<engine::Renderer>(true);
    engine::Debug::LogError("skinnedMeshRenderers count = " + std::to_string(renderers.size()));
    engine::Debug::LogError("default material = " + (_defaultMaterial ? _defaultMaterial->name() : std::string("null")));
    for (engine::Renderer* renderer : renderers) {
        // The new list has as many entries as the old one, so the renderer keeps its slot count.
        std::vector<std::shared_ptr<engine::Material>> materials(renderer->sharedMaterials().size(), _defaultMaterial);
        renderer->setSharedMaterials(std::move(materials));
    }
}
