#pragma once
// The game window and its OpenGL 3.3 core context. Three modes:
//  Windowed - a real SDL window (resizable, high-DPI aware, vsync on);
//  Headless - a real GL context on SDL's offscreen driver (EGL), nothing is shown;
//  Null     - no window and no GL at all; every render call becomes a no-op.
// SDL events are pumped by the input module, which forwards resizes through NotifyResized.
#include <string>

namespace engine {

enum class WindowMode { Windowed, Headless, Null };

struct WindowOptions {
    std::string title = "Corner Party";
    int width = 1280;   // in screen points; the drawable may be larger on high-DPI displays
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
};

class Window {
public:
    // Opens the window and makes its GL context current. When a GL context cannot be created the
    // window falls back to Null mode (logged); Open returns false only then.
    static bool Open(WindowMode mode, const WindowOptions& options = {});
    static void Close();

    static bool isOpen();
    static WindowMode mode();
    // True when GL calls may be made (Windowed or Headless with a live context).
    static bool hasGL();

    // The window's size in points the last time it was neither full screen nor minimised: what to
    // open with next time. The opening size until the window is resized.
    static void restoredSize(int& width, int& height);

    static void ToggleFullscreen();
    static void SetFullscreen(bool fullscreen);
    static bool isFullscreen();
    static void SetTitle(const std::string& title);
    static void SetVSync(bool on);
    static bool vsync();

    // Called by the event pump when the window's size changed (in points); updates Screen.
    static void NotifyResized(int width, int height);
    // Presents the back buffer (no-op unless windowed).
    static void Swap();
    static void MakeCurrent();

    // The SDL_Window*, as an opaque pointer, for the input module; null when none.
    static void* nativeHandle();
    // SDL window id, to route window events; 0 when none.
    static unsigned int windowId();
    // Size of the GL drawable in pixels.
    static int drawableWidth();
    static int drawableHeight();
    // The display's refresh rate in Hz; 0 when unknown or not windowed.
    static int refreshRate();
    // Grows each time a GL context is created, so cached GL objects can tell theirs is gone.
    static unsigned int contextGeneration();
};

}  // namespace engine
