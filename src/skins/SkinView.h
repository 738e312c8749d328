#pragma once
// The component on the root of every skin body: its named colour slots and where each colour
// goes (material slots of renderers). Recolouring works on the renderers' own material copies, so
// one clone of a body never changes another or the template.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "skins/SkinsData.h"

namespace engine {
class Material;
class Renderer;
}  // namespace engine

struct SkinRendererData {
    engine::Ref<engine::Renderer> Renderer;
    std::vector<int> MaterialIndexes;  // each below the renderer's material count
};

struct SkinColorData {
    std::string Name;  // matched ignoring case
    engine::Color Color = engine::Color::white();
    std::vector<SkinRendererData> Renderers;
};

class SkinView : public engine::Component {
public:
    // Authored.
    std::vector<SkinColorData> _colors;
    float _headKoef = 1.0f;
    std::shared_ptr<engine::Material> _defaultMaterial;

    const std::vector<SkinColorData>& Colors() const { return _colors; }
    float HeadKoef() const { return _headKoef; }

    // Every slot named like that (ignoring case) takes the colour; other names change nothing.
    void ChangeColor(std::string_view name, engine::Color color);
    // ChangeColor for each entry in order; slots the list does not name keep their colour.
    void ChangeColors(const std::vector<ColorSkinData>& colors);
    // One entry per slot, in slot order, with the slot's current colour.
    std::vector<ColorSkinData> GetColorsList() const;

    // Authoring tool: every renderer under the view gets _defaultMaterial in every slot.
    void ChangeMaterialsToDefault();
};

// Case-insensitive (ASCII) equality of slot names.
bool SkinSlotNameEquals(std::string_view a, std::string_view b);
