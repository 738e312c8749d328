#pragma once
// The skin records: base skins of the catalogue, their ownership, and coloured skins (named colours
// for the slots of one base skin).
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Prefab.h"
#include "engine/math/Color.h"
#include "skins/PriceType.h"

namespace engine {
class Sprite;
class Texture2D;
class Transform;
}  // namespace engine

class SkinView;

// One named colour of a coloured skin.
struct ColorSkinData {
    std::string Name;  // a colour slot of the base skin's body (matched ignoring case there)
    engine::Color Color = engine::Color::white();
};

// The body template of a base skin: builds a fresh body whose root carries a SkinView. The slot
// names and authored colours are known without building one.
class SkinPrefab {
public:
    using Builder = std::function<engine::GameObject*(engine::Transform* parent)>;
    SkinPrefab() = default;
    SkinPrefab(std::string name, std::vector<ColorSkinData> colors, Builder builder)
        : _prefab(std::move(name), std::move(builder)), _colors(std::move(colors)) {}

    explicit operator bool() const { return static_cast<bool>(_prefab); }
    const std::string& name() const { return _prefab.name(); }
    const engine::Prefab& prefab() const { return _prefab; }
    // The slots in slot order, with their authored colours.
    const std::vector<ColorSkinData>& Colors() const { return _colors; }
    // A new body under parent (components wake once it is complete); null when the template is
    // empty or the built root has no SkinView.
    SkinView* Instantiate(engine::Transform* parent = nullptr) const;

private:
    engine::Prefab _prefab;
    std::vector<ColorSkinData> _colors;
};

// One base skin of the catalogue.
struct SkinData {
    std::string Name;  // unique, compared exactly
    std::shared_ptr<engine::Sprite> Icon;
    std::string IconName;  // asset path of the icon
    SkinPrefab Prefab;
    ::PriceType PriceType = ::PriceType::COIN;
    int PriceValue = 0;
};

class SkinsData {
public:
    std::vector<SkinData> Skins;  // in the order the base-skin list shows them
};

// Whether a base skin may be used and recoloured.
struct SkinOpenData {
    std::string Name;
    bool IsOpen = false;
};

class ColoredSkinData {
public:
    int Id = 0;  // unique over default and user skins; user skins use 101..9999
    std::string Name;
    std::string SkinName;  // the base skin it recolours
    std::shared_ptr<engine::Texture2D> _defaultTexture;  // authored icon; none for user skins
    std::vector<ColorSkinData> Colors;  // in the base skin's slot order
    bool IsReadOnly = false;

    // "skin_<Id>.png"
    std::string ImageFilename() const;
    // The authored icon, else the saved snapshot (none when no snapshot was saved).
    std::shared_ptr<engine::Texture2D> Texture() const;
};

class ColoredSkinsData {
public:
    std::vector<std::shared_ptr<ColoredSkinData>> Skins;
};
