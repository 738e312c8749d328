#pragma once
// A rectangle of a texture with a pivot and a 9-slice border, in texture pixels with the origin
// at the bottom-left (like texture coordinates).
#include <memory>
#include <string>

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector4.h"
#include "engine/render/Texture.h"

namespace engine {

class Sprite {
public:
    // rect empty = the whole texture. pivot normalized in the rect (0.5, 0.5 = centre).
    // border = (left, bottom, right, top) in pixels.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Rect rect = {},
                                          Vector2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100.0f,
                                          Vector4 border = {});

    const std::shared_ptr<Texture>& texture() const { return texture_; }
    const Rect& rect() const { return rect_; }
    Vector2 pivot() const { return pivot_; }
    Vector4 border() const { return border_; }
    bool hasBorder() const { return border_.x > 0 || border_.y > 0 || border_.z > 0 || border_.w > 0; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    // The rect in normalized texture coordinates.
    Rect uvRect() const;
    // The four slice lines in uv space: (uLeft, vBottom, uRight, vTop) of the inner area.
    Vector4 innerUV() const;
    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }

private:
    std::shared_ptr<Texture> texture_;
    Rect rect_;
    Vector2 pivot_{0.5f, 0.5f};
    Vector4 border_;
    float pixelsPerUnit_ = 100.0f;
    std::string name_;
};

}  // namespace engine
