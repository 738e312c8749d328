#pragma once
// Developer tool for tuning the toon look live: edit the reference material's shading values
// (from a debugger or a test scene) and every renderer in the loaded scenes takes them at once,
// each slot keeping only its own colour. Added by hand, never by the game: it replaces every
// material, textures and transparency included. Lives across scene changes.
#include <array>
#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace engine {
class Material;
}

class TestChangeAllMaterials : public engine::Component {
public:
    std::shared_ptr<engine::Material> _defaultMaterial;  // the reference

    // The reference's float properties, read in this order; "_ShnColor" is read after "_Lumin".
    static constexpr std::array<const char*, 13> FLOAT_PROPERTIES = {
        "_AmbientCol", "_Steps", "_Segmented", "_StpSmooth", "_Offset", "_Clipped", "_MinLight", "_MaxLight",
        "_Lumin", "_ShnOverlap", "_ShnIntense", "_ShnRange", "_ShnSmooth"};

    void Awake() override;
    void Update() override;

    // How many times every material was replaced (once at the first frame, then per change).
    int Refreshes() const { return _refreshes; }

private:
    bool ReadReference();  // true when a value differs from the cached copies
    void RefreshAllMaterials();

    // _ambient, _steps, _segmented, _stpSmooth, _offset, _clipped, _minLight, _maxLight, _lumin,
    // then _shnOverlap, _shnIntense, _shnRange, _shnSmooth.
    std::array<float, 13> _cached{};
    engine::Color _shnColor;
    bool _haveCache = false;
    int _refreshes = 0;
};
