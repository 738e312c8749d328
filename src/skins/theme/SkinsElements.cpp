#include "skins/theme/SkinsElements.h"

#include <algorithm>

#include "engine/render/RenderSettings.h"
#include "framework/log/Log.h"

namespace Skins {

std::string_view SkinElementTypeName(SkinElementType type) {
    switch (type) {
        case SkinElementType::Unknown: return "Unknown";
        case SkinElementType::Color: return "Color";
        case SkinElementType::Sprite: return "Sprite";
        case SkinElementType::Font: return "Font";
        case SkinElementType::Gradient: return "Gradient";
        case SkinElementType::GradientFog: return "GradientFog";
    }
    return "Unknown";
}

engine::Color ColorGradient::Evaluate(float time) const {
    if (Keys.empty()) return engine::Color::white();
    if (time <= Keys.front().Time) return Keys.front().Color;
    for (std::size_t i = 1; i < Keys.size(); ++i) {
        if (time > Keys[i].Time) continue;
        const Key& a = Keys[i - 1];
        const Key& b = Keys[i];
        const float span = b.Time - a.Time;
        return engine::Color::Lerp(a.Color, b.Color, span > 0.0f ? (time - a.Time) / span : 1.0f);
    }
    return Keys.back().Color;
}

SkinElementData& SkinsElementsData::AddedElement() {
    Elements.push_back(std::make_shared<SkinElementData>());
    return *Elements.back();
}

void SkinsElementsData::RemoveElement(const SkinElementData* element) {
    std::erase_if(Elements, [element](const auto& e) { return e.get() == element; });
}

void SkinsElementsService::OnDestroy() {
    if (_instance == this) _instance = nullptr;
}

void SkinElement::Start() {
    RefreshView();
    // Nothing raises the service's event yet; the hook is here for when themes change at run time.
    if ((_service = SkinsElementsService::Instance())) _service->OnChange.Add({this, &SkinElement::OnElementChanged});
}

void SkinElement::OnDestroy() {
    if (_service && SkinsElementsService::Instance() == _service) _service->OnChange.Remove({this, &SkinElement::OnElementChanged});
    _service = nullptr;
}

void SkinElement::OnElementChanged(SkinElementData& data) {
    // An element without an id speaks for every view of its type.
    if (data.Type == _type && (data.Id.empty() || data.Id == _id)) RefreshView();
}

void SkinElement::RefreshView() {
    switch (_type) {
        case SkinElementType::Unknown:
        case SkinElementType::Color:
            break;
        case SkinElementType::Sprite:
        case SkinElementType::Font:
        case SkinElementType::Gradient:
            Log::E("SkinElement", "Not supported type = " + std::string(SkinElementTypeName(_type)));
            break;
        case SkinElementType::GradientFog:
            Log::E("SkinElement", "Not supported type = " + std::string(SkinElementTypeName(_type)));
            engine::RenderSettings::fog = true;
            break;
    }
}

}  // namespace Skins
