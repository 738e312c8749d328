#pragma once
// Base of GPU textures (images and render targets). GL ids are plain unsigned ints; 0 means none
// (always so in the null renderer). Texture coordinates: (0, 0) is the bottom-left corner.
#include <memory>
#include <string>

#include "engine/render/Stamp.h"

namespace engine {

enum class FilterMode { Point, Bilinear, Trilinear };
enum class TextureWrapMode { Clamp, Repeat, Mirror };

class Texture {
public:
    virtual ~Texture() = default;
    int width() const { return width_; }
    int height() const { return height_; }
    unsigned int glId() const { return id_; }
    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }

    FilterMode filterMode() const { return filter_; }
    void setFilterMode(FilterMode f);
    TextureWrapMode wrapMode() const { return wrap_; }
    void setWrapMode(TextureWrapMode w);

    // New whenever the pixels or sampling change; a render target's pixels change whenever it
    // is drawn into, so it counts as changing every frame.
    std::uint64_t stamp() const { return stamp_; }
    virtual bool isRenderTarget() const { return false; }

protected:
    void ApplySampler();
    int width_ = 0;
    int height_ = 0;
    unsigned int id_ = 0;
    bool hasMips_ = false;
    std::string name_;
    FilterMode filter_ = FilterMode::Bilinear;
    TextureWrapMode wrap_ = TextureWrapMode::Clamp;
    std::uint64_t stamp_ = NewStamp();
};

}  // namespace engine
