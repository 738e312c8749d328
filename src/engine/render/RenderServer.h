#pragma once
// Draws the frame: every enabled camera in depth order (into its target texture or the screen),
// then the overlay passes (UI) in 2D state, then presents. Install it once at start:
//   Window::Open(WindowMode::Windowed, options)   // optional: title and size; if it returns
//                                                 // false, try Headless, else run Null
//   RenderServer::Install(mode)                   // opens a default window if none is open
//   ... Engine::Get().Frame(limiter.Tick()) ...   // OnRender draws and swaps
//   RenderServer::Shutdown()                      // frees GL objects and closes the window
// The frame is drawn into an internal target of Screen's size, copied to the window when
// windowed; CaptureScreen reads that target. Null mode draws nothing and skips overlay passes.
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/Window.h"
#include "engine/math/Rect.h"
#include "engine/render/ImageData.h"

namespace engine {

using OverlayPass = std::function<void(int widthPx, int heightPx)>;
// What the overlays will paint this frame, in screen rectangles (pixels, origin bottom-left).
struct ScreenCovers {
    std::vector<RectInt> opaque;   // painted over opaquely: the 3D under them never shows
    std::vector<RectInt> painted;  // touched at all
};
// Fills the frame's covers; asked once per frame before the cameras draw.
using ScreenCoverSource = std::function<void(int widthPx, int heightPx, ScreenCovers& covers)>;

struct RenderStats {
    int cameras = 0;
    int drawCalls = 0;
    int shadowDrawCalls = 0;
    int triangles = 0;  // drawn by the screen and texture cameras, each piece counted
    int shadowTriangles = 0;
    int pieces = 0;  // scissored pieces the screen cameras drew around the covers
    int sceneryItems = 0;   // items the kept scenery picture stood in for
    int sceneryDrawn = 0;   // 1 when the scenery picture was drawn again this frame
    int reshadedRects = 0;  // screen rectangles where scenery was drawn again for moving shadows
    long long frames = 0;
};

class RenderServer : public EngineServer {
public:
    // Opens the window in that mode if none is open yet (Window::Open with default options; a
    // windowed start that fails falls back to headless, then to null) and registers the server
    // with the engine. A second call returns the same server.
    static RenderServer* Install(WindowMode mode);
    // Unregisters, frees GL resources and closes the window.
    static void Shutdown();
    static RenderServer* Get();

    // Lower order draws first. Returns a handle for RemoveOverlayPass.
    int AddOverlayPass(int order, OverlayPass pass);
    void RemoveOverlayPass(int handle);

    // Cameras drawing to the screen skip what the covers hide: the software renderer shades
    // every pixel it is given, even one the UI paints over. nullptr: nothing is covered.
    void setScreenCoverSource(ScreenCoverSource source) { coverSource_ = std::move(source); }
    const ScreenCoverSource& screenCoverSource() const { return coverSource_; }

    // The last presented frame (row 0 at the top). In the null renderer a black image of the
    // screen's size.
    ImageData CaptureScreen() const;

    // Renders and presents one frame now (what OnRender does).
    void RenderFrame();
    // Draws only frames asked for with RequestFrame, for headless runs that need pixels now and
    // then (a script's screenshots) and would otherwise spend most of their time drawing.
    void setDrawOnRequest(bool onRequest) { drawOnRequest_ = onRequest; }
    bool drawOnRequest() const { return drawOnRequest_; }
    // The coming OnRender draws (thread-safe: log listeners may ask from any thread).
    void RequestFrame() { frameRequested_ = true; }
    // True when the last frame was drawn, so CaptureScreen shows the world as it is.
    bool lastFrameDrawn() const;
    // Multisampling of the screen target (1 = off). Default 4 windowed, 1 headless.
    void setMsaaSamples(int samples);
    int msaaSamples() const { return msaaSamples_; }
    const RenderStats& stats() const { return stats_; }
    // Whether the first screen camera keeps its scenery drawn between frames (by default on a
    // software renderer, where every shaded pixel costs CPU time; a graphics card draws the
    // scenery faster than it copies it back); off, every frame is drawn whole. The pictures
    // are the same either way.
    void setKeepScenery(bool keep);
    bool keepScenery() const { return keepScenery_; }
    WindowMode mode() const { return mode_; }

    void OnRender() override;
    int order() const override { return 1000; }

    ~RenderServer() override;

private:
    friend class Camera;
    explicit RenderServer(WindowMode mode);
    struct Impl;
    std::unique_ptr<Impl> impl_;
    WindowMode mode_;
    int msaaSamples_ = 1;
    RenderStats stats_;
    ScreenCoverSource coverSource_;
    ScreenCovers covers_;
    bool drawOnRequest_ = false;
    bool keepScenery_ = true;
    std::atomic<bool> frameRequested_{false};
    long long renders_ = 0;    // OnRender calls so far
    long long drawnAt_ = -1;   // the last OnRender call that drew
};

}  // namespace engine
