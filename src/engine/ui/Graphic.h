#pragma once
// Anything a canvas draws. A graphic builds its mesh in its rectangle's local space; the mesh is
// cached until the graphic or its rectangle changes. Vertex colours are multiplied by the
// graphic's colour, its tint (button transitions), the canvas groups' alpha at draw time.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector4.h"
#include "engine/ui/UIBehaviour.h"

namespace engine {
class Texture;
class Sprite;
}

namespace engine::ui {

// shape: (half width, half height, corner radius, kind) in local units; kind 0 = textured quad,
// 1 = rounded rectangle drawn by distance field. local: the point relative to the shape centre.
struct UIVertex {
    Vector2 position;
    Vector2 uv;
    Color32 color{255, 255, 255, 255};
    Vector2 local;
    Vector4 shape;
};

class VertexHelper {
public:
    void Clear() { vertices.clear(); indices.clear(); }
    std::uint32_t AddVert(const UIVertex& v) {
        vertices.push_back(v);
        return static_cast<std::uint32_t>(vertices.size() - 1);
    }
    void AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        indices.push_back(a); indices.push_back(b); indices.push_back(c);
    }
    // Corners in order lower-left, upper-left, upper-right, lower-right.
    void AddQuad(const UIVertex q[4]);
    // One texture per mesh; a graphic needing several pages splits into sub-meshes.
    std::vector<UIVertex> vertices;
    std::vector<std::uint32_t> indices;
    // Index ranges drawn with another texture than the graphic's main one: (first index, texture).
    struct TextureRange {
        std::size_t firstIndex;
        std::shared_ptr<Texture> texture;
    };
    std::vector<TextureRange> textureRanges;
};

class Graphic : public UIBehaviour {
public:
    unsigned uiKind() const override { return kUIGraphic; }

    Color color() const { return color_; }
    virtual void setColor(Color c) { color_ = c; }
    bool raycastTarget = true;

    // The transition tint (multiplies color), faded over duration seconds of real time.
    void CrossFadeColor(Color target, float duration, bool ignoreTimeScale = true, bool useAlpha = true);
    Color tint() const;

    virtual std::shared_ptr<Texture> mainTexture() const;
    // Marks the cached mesh stale.
    void SetVerticesDirty() { meshDirty_ = true; }
    // The mesh, rebuilt if stale or the rectangle changed.
    const VertexHelper& GetMesh();
    // Whether a local point hits this graphic (inside its rectangle by default).
    virtual bool RaycastLocal(Vector2 localPoint);
    // Graphics whose vertices carry their final colours (text) are not multiplied by color().
    virtual bool bakesColor() const { return false; }
    // Lets a graphic ask for a rebuild the rectangle cannot see (text after a canvas rescale).
    virtual bool MeshStale() { return false; }

protected:
    virtual void OnPopulateMesh(VertexHelper& vh);
    void OnTransformParentChanged() override { SetVerticesDirty(); }
    Color color_ = Color::white();

private:
    VertexHelper mesh_;
    bool meshDirty_ = true;
    unsigned meshLayoutVersion_ = 0;
    const void* meshRect_ = nullptr;
    Color tintFrom_ = Color::white(), tintTo_ = Color::white();
    float tintStart_ = 0.0f, tintDuration_ = 0.0f;
};

// Helpers for building quads.
UIVertex MakeVertex(Vector2 pos, Vector2 uv, Color32 c = {255, 255, 255, 255});

class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
    // Horizontal: Left/Right; vertical: Bottom/Top; radial: Bottom, Right, Top, Left (0..3).
    enum class Origin { Left = 0, Right = 1, Bottom = 0, Top = 1 };

    const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
    void setSprite(std::shared_ptr<Sprite> s) { sprite_ = std::move(s); SetVerticesDirty(); }
    Type type() const { return type_; }
    void setType(Type t) { type_ = t; SetVerticesDirty(); }
    FillMethod fillMethod() const { return fillMethod_; }
    void setFillMethod(FillMethod m) { fillMethod_ = m; SetVerticesDirty(); }
    float fillAmount() const { return fillAmount_; }
    void setFillAmount(float v);
    int fillOrigin() const { return fillOrigin_; }
    void setFillOrigin(int o) { fillOrigin_ = o; SetVerticesDirty(); }
    bool fillClockwise() const { return fillClockwise_; }
    void setFillClockwise(bool c) { fillClockwise_ = c; SetVerticesDirty(); }
    bool preserveAspect() const { return preserveAspect_; }
    void setPreserveAspect(bool p) { preserveAspect_ = p; SetVerticesDirty(); }
    // Without a sprite the image is a flat rectangle; a corner radius (local units) rounds it.
    float cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(float r) { cornerRadius_ = r; SetVerticesDirty(); }
    // Radius as a fraction of the rectangle's short side (used when no fixed radius is set).
    float cornerRoundness() const { return roundness_; }
    void setCornerRoundness(float f) { roundness_ = f; SetVerticesDirty(); }
    // For sliced sprites: how many local units one sprite pixel takes.
    float pixelsPerUnitMultiplier = 1.0f;

    std::shared_ptr<Texture> mainTexture() const override;
    // The sprite's size in pixels (or the rectangle's when none).
    Vector2 NativeSize() const;
    void SetNativeSize();

protected:
    void OnPopulateMesh(VertexHelper& vh) override;

private:
    Rect DrawingRect() const;
    void Simple(VertexHelper& vh, Rect r, Rect uv);
    void Sliced(VertexHelper& vh, Rect r);
    void Filled(VertexHelper& vh, Rect r, Rect uv);

    std::shared_ptr<Sprite> sprite_;
    Type type_ = Type::Simple;
    FillMethod fillMethod_ = FillMethod::Radial360;
    float fillAmount_ = 1.0f;
    int fillOrigin_ = 0;
    bool fillClockwise_ = true;
    bool preserveAspect_ = false;
    float cornerRadius_ = 0.0f;
    float roundness_ = 0.0f;
    Vector4 Shape(const Rect& r) const;
};

class RawImage : public Graphic {
public:
    const std::shared_ptr<Texture>& texture() const { return texture_; }
    void setTexture(std::shared_ptr<Texture> t) { texture_ = std::move(t); }
    Rect uvRect() const { return uvRect_; }
    void setUvRect(Rect r) { uvRect_ = r; SetVerticesDirty(); }
    std::shared_ptr<Texture> mainTexture() const override;

protected:
    void OnPopulateMesh(VertexHelper& vh) override;

private:
    std::shared_ptr<Texture> texture_;
    Rect uvRect_{0, 0, 1, 1};
};

}  // namespace engine::ui
