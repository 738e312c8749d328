#pragma once
// Clippers: children draw (and take pointers) only inside this object's rectangle. Mask uses its
// own graphic's rectangle and can hide that graphic; RectMask2D clips without a graphic.
#include "engine/ui/UIBehaviour.h"

namespace engine::ui {

class RectMask2D : public UIBehaviour {
public:
    unsigned uiKind() const override { return kUIClipper; }
};

class Mask : public UIBehaviour {
public:
    unsigned uiKind() const override { return kUIClipper; }
    bool showMaskGraphic = true;
};

// Draws every graphic of this subtree desaturated (factor 1 = full grey).
class UIEffect : public UIBehaviour {
public:
    enum class EffectMode { None, Grayscale };
    unsigned uiKind() const override { return kUIEffect; }
    EffectMode effectMode = EffectMode::Grayscale;
    float effectFactor = 1.0f;
};

}  // namespace engine::ui
