#pragma once
// Draws every canvas as an overlay pass after the 3D cameras. Each frame it walks the canvases in
// order, transforms the graphics' cached meshes to screen pixels and merges them into as few
// draw calls as the textures allow.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/math/Rect.h"

namespace engine {
class Texture;
}

namespace engine::ui {

struct UIDrawVertex {
    float x, y;         // screen pixels
    float u, v;
    std::uint8_t r, g, b, a;
    float lx, ly;       // distance-field coordinates
    float hw, hh, radius, kind;
    float cx0, cy0, cx1, cy1;  // clip rectangle in pixels
    float grey;
};

struct UIDrawCommand {
    std::shared_ptr<Texture> texture;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
};

struct UIDrawList {
    std::vector<UIDrawVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<UIDrawCommand> commands;
    // Screen rectangles (pixels, origin bottom-left) that some solid, fully opaque, upright
    // graphic paints over completely: the 3D under them never shows.
    std::vector<RectInt> covers;
    // Where anything is painted: each graphic's box on screen, within its clip.
    std::vector<RectInt> painted;
    int graphics = 0;
    void Clear() {
        vertices.clear(); indices.clear(); commands.clear(); covers.clear(); painted.clear();
        graphics = 0;
    }
};

class UIServer : public EngineServer {
public:
    // Registers the server and, when a render server exists, its overlay pass. Safe to call twice.
    static UIServer* Install();
    static void Shutdown();
    static UIServer* Get();

    // Layout and batch building for a screen of that size (no GL calls).
    void BuildDrawList(int widthPx, int heightPx, UIDrawList& out);
    // Builds (unless the render server had it built for this frame's covers) and draws into the
    // current framebuffer.
    void Draw(int widthPx, int heightPx);
    const UIDrawList& lastDrawList() const { return list_; }

    void OnFrameStart() override;
    int order() const override { return -900; }
    ~UIServer() override;

private:
    UIServer() = default;
    struct GL;
    std::unique_ptr<GL> gl_;
    UIDrawList list_;
    int pass_ = -1;
    bool prebuilt_ = false;  // list_ was built this frame, before the cameras drew
};

}  // namespace engine::ui
