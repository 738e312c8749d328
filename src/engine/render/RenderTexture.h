#pragma once
// An off-screen colour (RGBA8) + depth target that cameras draw into and the UI can show.
#include <memory>

#include "engine/math/Rect.h"
#include "engine/render/ImageData.h"
#include "engine/render/Texture.h"

namespace engine {

class RenderTexture : public Texture {
public:
    RenderTexture(int width, int height, bool depth = true);
    ~RenderTexture() override;
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;
    bool isRenderTarget() const override { return true; }

    static std::shared_ptr<RenderTexture> Create(int width, int height, bool depth = true) {
        return std::make_shared<RenderTexture>(width, height, depth);
    }

    bool hasDepth() const { return depth_; }
    unsigned int framebufferId() const { return fbo_; }
    // Reallocates at a new size (contents are lost).
    void Resize(int width, int height);
    // Binds it as the draw target with a full viewport.
    void Bind();
    // Copies the pixels back; row 0 of the result is the top row. An empty rect means all.
    ImageData ReadPixels(RectInt area = {}) const;

private:
    void Allocate();
    void Free();
    unsigned int fbo_ = 0;
    unsigned int depthRb_ = 0;
    bool depth_ = true;
};

}  // namespace engine
