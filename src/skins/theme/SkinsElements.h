#pragma once
// Theme elements: named colours, sprites, fonts and gradients listed in a data asset, published by
// a scene service and followed by components on UI or scene objects. No theme is applied yet: a
// view refreshes once on its first frame, reports the types it cannot apply, and the fog type
// switches the scene's fog on.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Callback.h"
#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace engine {
class Font;
class Sprite;
}  // namespace engine

namespace Skins {

enum class SkinElementType : std::int32_t { Unknown = 0, Color = 1, Sprite = 2, Font = 3, Gradient = 4, GradientFog = 5 };

std::string_view SkinElementTypeName(SkinElementType type);

// A colour gradient as colour keys at times 0..1 (white to white when new).
struct ColorGradient {
    struct Key {
        float Time = 0.0f;
        engine::Color Color = engine::Color::white();
    };
    std::vector<Key> Keys{{0.0f, engine::Color::white()}, {1.0f, engine::Color::white()}};
    engine::Color Evaluate(float time) const;
};

class SkinElementData {
public:
    bool Expanded = true;
    SkinElementType Type = SkinElementType::Unknown;
    std::string Id = "Unknown";
    engine::Color Color = engine::Color::white();
    std::shared_ptr<engine::Sprite> Sprite;
    std::shared_ptr<engine::Font> Font;
    ColorGradient Gradient;
    engine::Event<> OnChange;

    void Change() { OnChange.Invoke(); }
};

class SkinsElementsData {
public:
    static constexpr std::string_view FILE = "data/skins_elements.json";

    std::vector<std::shared_ptr<SkinElementData>> Elements;

    // {"Elements": [{"Type": "Color", "Id": "...", "Color": "#RRGGBB[AA]", "Gradient": ["#..", ..]}]};
    // entries with an unknown type are kept as Unknown (logged). Null (logged) for another text.
    static std::shared_ptr<SkinsElementsData> FromJson(std::string_view text, const std::string& file = std::string(FILE));
    // The packaged file, or an empty asset when it is missing or unreadable (logged).
    static std::shared_ptr<SkinsElementsData> LoadDefault();
    engine::Event<SkinElementData&> OnChange;

    // Authoring operations; the game never calls them.
    SkinElementData& AddedElement();
    void RemoveElement(const SkinElementData* element);
    void ChangeElement(SkinElementData& data) { data.Change(); }
};

class SkinsElementsService : public engine::Component {
public:
    std::shared_ptr<SkinsElementsData> skinsElementsData;  // authored
    engine::Event<SkinElementData&> OnChange;

    static SkinsElementsService* Instance() { return _instance; }
    void Awake() override { _instance = this; }
    void OnDestroy() override;

private:
    static inline SkinsElementsService* _instance = nullptr;
};

class SkinElement : public engine::Component {
public:
    SkinElementType _type = SkinElementType::Unknown;  // authored
    std::string _id;                                    // authored

    void Start() override;
    void OnDestroy() override;

private:
    void RefreshView();
    void OnElementChanged(SkinElementData& data);
    SkinsElementsService* _service = nullptr;
};

}  // namespace Skins
