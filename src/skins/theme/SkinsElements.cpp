/*
 * Turns a JSON list of theme elements into shared records, evaluates colour gradients, and lets
 * components react to a service's change event. Loading runs from LoadDefault through FromJson,
 * where a bad field is reported and replaced by a default instead of failing the whole list. On
 * the component side, Start refreshes the view and then subscribes to the current service, and
 * OnDestroy unsubscribes only while that same service is still the registered one.
 */
#include "skins/theme/SkinsElements.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/render/RenderSettings.h"
#include "framework/assets/AssetPaths.h"
#include "framework/assets/JsonFields.h"
#include "framework/log/Log.h"

namespace Skins {

using org::quorvel::framework::JsonFields;
using org::quorvel::framework::ForEachRecord;

std::string_view SkinElementTypeName(SkinElementType type) {
    switch (type) {
        case SkinElementType::Unknown: return "Unknown";
        case SkinElementType::Color: return "Color";
        case SkinElementType::Sprite: return "Sprite";
        case SkinElementType::Font: return "Font";
        case SkinElementType::Gradient: return "Gradient";
        case SkinElementType::GradientFog: return "GradientFog";
    }
    // Reached only for a value outside the enumerators, such as one cast from an integer.
    return "Unknown";
}

// Expects keys in ascending time order, because the first key at or after the time closes the
// segment. With keys at 0, 0.5 and 1, a time of 0.75 lies (0.75 - 0.5) / 0.5 = 0.5 of the way
// between the last two. Times outside the keys take the nearest end colour.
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

namespace {

bool TypeFromName(const std::string& name, SkinElementType& out) {
    // Relies on the enumerators running from 0 without gaps up to GradientFog; a type added after
    // it is not found by name until this bound moves.
    for (int i = 0; i <= static_cast<int>(SkinElementType::GradientFog); ++i) {
        const auto type = static_cast<SkinElementType>(i);
        if (SkinElementTypeName(type) == name) {
            out = type;
            return true;
        }
    }
    return false;
}

}  // namespace

std::shared_ptr<SkinsElementsData> SkinsElementsData::FromJson(std::string_view text, const std::string& file) {
    constexpr const char* title = "SkinsElementsData.FromJson";
    // The false argument makes parse return a discarded value instead of throwing, so malformed
    // text reaches the log and the null below.
    const auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("Elements") || !j["Elements"].is_array()) {
        Log::E(title, file + ": not a theme elements asset (no \"Elements\" list)");
        return nullptr;
    }
    auto data = std::make_shared<SkinsElementsData>();
    const auto& list = j["Elements"];
    ForEachRecord(list, title, file, "Id", [&](const nlohmann::json& e, const JsonFields& f) {
        SkinElementData& element = data->AddedElement();
        element.Id = f.String("Id", element.Id);
        const std::string type = f.String("Type", "Unknown");
        // A failed lookup leaves Type untouched, so the element keeps its initial Unknown.
        if (!TypeFromName(type, element.Type)) f.Reject("Type", "names no element type (\"" + type + "\")", "using Unknown");
        const std::string hex = f.String("Color");
        if (auto c = engine::Color::FromHex(hex)) element.Color = *c;
        else if (!hex.empty()) f.Reject("Color", "is not a colour (#RRGGBB[AA]): " + hex, "keeping the default");
        const nlohmann::json* gradient = f.Array("Gradient");
        // Colours are spread evenly as k / (size - 1), so three land at 0, 0.5 and 1. One colour
        // would divide by zero; a list that short leaves the default white keys.
        if (gradient && gradient->size() >= 2) {
            element.Gradient.Keys.clear();
            const float last = static_cast<float>(gradient->size() - 1);
            float k = 0;
            for (const auto& key : *gradient) {
                auto c = key.is_string() ? engine::Color::FromHex(key.get<std::string>()) : std::nullopt;
                // A bad entry still takes its place as white, so the times of its neighbours do
                // not shift.
                if (!c) f.Reject("Gradient", "holds " + key.dump() + ", not a colour", "using white there");
                element.Gradient.Keys.push_back({k / last, c.value_or(engine::Color::white())});
                k += 1;
            }
        }
    });
    return data;
}

std::shared_ptr<SkinsElementsData> SkinsElementsData::LoadDefault() {
    const std::string path = org::quorvel::framework::AssetPath(std::string(FILE));
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // The stream's state tells whether the file opened; inserting its buffer reports trouble on
    // the output stream, not on this one.
    std::shared_ptr<SkinsElementsData> data = in ? FromJson(text.str(), path) : nullptr;
    if (!in) Log::E("SkinsElementsData.LoadDefault", "not find " + path);
    return data ? data : std::make_shared<SkinsElementsData>();
}

SkinElementData& SkinsElementsData::AddedElement() {
    Elements.push_back(std::make_shared<SkinElementData>());
    return *Elements.back();
}

void SkinsElementsData::RemoveElement(const SkinElementData* element) {
    // Matches by address, so elements with equal ids stay distinct.
    std::erase_if(Elements, [element](const auto& e) { return e.get() == element; });
}

void SkinsElementsService::OnDestroy() {
    // A newer service may have registered itself since, and the older one must not clear it.
    if (_instance == this) _instance = nullptr;
}

void SkinElement::Start() {
    RefreshView();
    // Nothing raises the service's event yet; the hook is here for when themes change at run time.
    if ((_service = SkinsElementsService::Instance())) _service->OnChange.Add({this, &SkinElement::OnElementChanged});
}

void SkinElement::OnDestroy() {
    // The saved pointer is compared before it is followed, because the service may have been
    // destroyed first.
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
            // The setting is static, so one element of this type switches fog on for everything,
            // and nothing here switches it off again.
            engine::RenderSettings::fog = true;
            break;
    }
}

}  // namespace Skins
