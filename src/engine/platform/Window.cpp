/*
 * Owns the one SDL window and its GL context, held in a single file-level state that every call
 * reads. Open resets that state, starts SDL video if nobody has, then creates the window and the
 * context in that order; a failure at any step leaves the state in Null mode with the requested
 * size passed to Screen. While windowed, the pixel size comes from SDL's drawable; in the other
 * modes it is whatever the caller gave. Close undoes the steps in reverse and returns the state to
 * its defaults.
 */
#include "engine/platform/Window.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>
#endif

#include "engine/core/Application.h"
#include "engine/platform/Screen.h"

namespace engine {

namespace {
// The defaults describe a closed window. After a failed Open the state is open with mode Null and
// both pointers null, so the pointer checks in the methods below turn their SDL calls into no-ops.
struct WindowState {
    bool open = false;
    WindowMode mode = WindowMode::Null;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool fullscreen = false;
    bool vsync = true;
    bool videoInitByUs = false;
    int restoredWidth = 0;
    int restoredHeight = 0;
};
WindowState s;
// Kept outside WindowState because Open and Close reset that struct; a count that restarted could
// make objects of an old context look current.
unsigned int gGeneration = 0;

// A drawable of zero size or a failed DPI query leaves Screen's last values in place.
void UpdateScreenFromDrawable() {
    if (!s.window) return;
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(s.window, &w, &h);
    if (w > 0 && h > 0) Screen::SetResolution(w, h);
    int display = SDL_GetWindowDisplayIndex(s.window);
    float ddpi = 0;
    if (display >= 0 && SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0 && ddpi > 0) Screen::SetDpi(ddpi);
}

#if defined(__SANITIZE_ADDRESS__)
// Closing the last GL context unloads the driver, and the leak checker then counts what the
// driver still held through its own globals as lost. Pin every loaded library so the check at
// exit still sees those references.
void PinLoadedLibraries() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            // RTLD_NOLOAD opens only what is already loaded, and RTLD_NODELETE keeps it mapped
            // from then on. The main program is usually listed with an empty name, hence the
            // check.
            if (info->dlpi_name && *info->dlpi_name) dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            // Zero tells dl_iterate_phdr to go on to the next library.
            return 0;
        },
        nullptr);
}
#else
void PinLoadedLibraries() {}
#endif

// Logs SDL's error text before video is shut down. The mode needs no change here, since Open sets
// it to Null before it tries anything.
void Fail(const std::string& what) {
    Debug::LogError("Window: " + what + ": " + SDL_GetError() + " (falling back to no rendering)");
    // Leave SDL's video as it was, so another mode (another driver) can be tried next.
    if (s.videoInitByUs) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    s.videoInitByUs = false;
}
}  // namespace

bool Window::Open(WindowMode mode, const WindowOptions& options) {
    if (s.open) Close();
    s = WindowState{};
    s.open = true;
    // Stays Null until a context exists, so each early return below leaves a consistent state.
    s.mode = WindowMode::Null;
    s.vsync = options.vsync;
    s.restoredWidth = options.width;
    s.restoredHeight = options.height;
    if (mode == WindowMode::Null) {
        Screen::SetResolution(options.width, options.height);
        return true;
    }
    // SDL reads the driver hint when video starts, so it must be set before the init call below.
    if (mode == WindowMode::Headless) {
        // The offscreen driver gives a real EGL context with nothing shown.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        Application::setHeadless(true);
    }
    // If video is already running, it belongs to someone else: videoInitByUs stays false and
    // neither Fail nor Close shuts it down.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            Fail("video init failed");
            Screen::SetResolution(options.width, options.height);
            return false;
        }
        s.videoInitByUs = true;
    }
    // Without a display SDL may settle on its offscreen driver: that is a headless run.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (mode == WindowMode::Windowed && driver && std::string(driver) == "offscreen") {
        Debug::LogWarning("Window: no display; running headless");
        mode = WindowMode::Headless;
        Application::setHeadless(true);
    }
    // SDL uses these attributes when it creates the window and the context, so they have to be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL;
    if (mode == WindowMode::Windowed) {
        flags |= SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    } else {
        flags |= SDL_WINDOW_HIDDEN;
    }
    s.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                options.width, options.height, flags);
    if (!s.window) {
        Fail("window creation failed");
        Screen::SetResolution(options.width, options.height);
        return false;
    }
    s.context = SDL_GL_CreateContext(s.window);
    if (!s.context) {
        // The window must go before Fail, which may shut down the video subsystem it belongs to.
        SDL_DestroyWindow(s.window);
        s.window = nullptr;
        Fail("GL 3.3 core context creation failed");
        Screen::SetResolution(options.width, options.height);
        return false;
    }
    SDL_GL_MakeCurrent(s.window, s.context);
    ++gGeneration;
    s.mode = mode;
    s.fullscreen = options.fullscreen && mode == WindowMode::Windowed;
    Screen::setFullScreenFlag(s.fullscreen);
    if (mode == WindowMode::Windowed) {
        // Adaptive vsync first, plain vsync when the driver has no late swap tearing.
        if (options.vsync && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
        if (!options.vsync) SDL_GL_SetSwapInterval(0);
        // The options are in points but Screen wants pixels: on a display scaled by 2, a 1280 by
        // 720 window gives 2560 by 1440.
        UpdateScreenFromDrawable();
    } else {
        SDL_GL_SetSwapInterval(0);
        // The offscreen surface does not follow resizes; the renderer draws into its own target.
        Screen::SetResolution(options.width, options.height);
    }
    Debug::Log(std::string("Window: GL ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
               reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    return true;
}

void Window::Close() {
    // Has to come before the context is deleted, as that is what can unload the driver.
    if (s.context) PinLoadedLibraries();
    if (s.context) SDL_GL_DeleteContext(s.context);
    if (s.window) SDL_DestroyWindow(s.window);
    if (s.videoInitByUs) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    s = WindowState{};
}

bool Window::isOpen() { return s.open; }
WindowMode Window::mode() { return s.mode; }
bool Window::hasGL() { return s.context != nullptr; }

void Window::SetFullscreen(bool fullscreen) {
    // Returning when nothing changes also covers Null and headless runs, where s.fullscreen stays
    // false and ToggleFullscreen therefore does nothing.
    if (!s.window || s.mode != WindowMode::Windowed || fullscreen == s.fullscreen) return;
    if (SDL_SetWindowFullscreen(s.window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Debug::LogError(std::string("Window: fullscreen switch failed: ") + SDL_GetError());
        return;
    }
    s.fullscreen = fullscreen;
    Screen::setFullScreenFlag(fullscreen);
    UpdateScreenFromDrawable();
}

void Window::ToggleFullscreen() { SetFullscreen(!s.fullscreen); }

void Window::restoredSize(int& width, int& height) {
    width = s.restoredWidth;
    height = s.restoredHeight;
}
bool Window::isFullscreen() { return s.fullscreen; }

void Window::SetTitle(const std::string& title) {
    if (s.window) SDL_SetWindowTitle(s.window, title.c_str());
}

void Window::SetVSync(bool on) {
    s.vsync = on;
    if (s.context && s.mode == WindowMode::Windowed) {
        // Interval -1 asks for adaptive vsync; a nonzero result means it was refused, and plain
        // vsync is tried.
        if (on && SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
        if (!on) SDL_GL_SetSwapInterval(0);
    }
}
bool Window::vsync() { return s.vsync; }

// When windowed, the arguments are ignored and the sizes are read from SDL, since the arguments
// are points and Screen needs pixels. Otherwise they go to Screen as they are.
void Window::NotifyResized(int width, int height) {
    if (s.window && s.mode == WindowMode::Windowed) {
        const Uint32 flags = SDL_GetWindowFlags(s.window);
        // Sizes imposed by full screen, maximising or minimising are not recorded, so the next
        // start does not open with them as its normal size.
        if (!s.fullscreen && !(flags & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_FULLSCREEN)))
            SDL_GetWindowSize(s.window, &s.restoredWidth, &s.restoredHeight);
        UpdateScreenFromDrawable();
        return;
    }
    Screen::SetResolution(width, height);
}

void Window::Swap() {
    if (s.window && s.mode == WindowMode::Windowed) SDL_GL_SwapWindow(s.window);
}

void Window::MakeCurrent() {
    if (s.window && s.context) SDL_GL_MakeCurrent(s.window, s.context);
}

int Window::refreshRate() {
    if (!s.window || s.mode != WindowMode::Windowed) return 0;
    SDL_DisplayMode dm;
    if (SDL_GetWindowDisplayMode(s.window, &dm) != 0) return 0;
    return dm.refresh_rate;
}

unsigned int Window::contextGeneration() { return gGeneration; }

void* Window::nativeHandle() { return s.window; }
unsigned int Window::windowId() { return s.window ? SDL_GetWindowID(s.window) : 0; }

int Window::drawableWidth() {
    // Without a visible window the size set on Screen is the answer, as the offscreen surface may
    // differ from it.
    if (!s.window || s.mode != WindowMode::Windowed) return Screen::width();
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(s.window, &w, &h);
    return w;
}

int Window::drawableHeight() {
    if (!s.window || s.mode != WindowMode::Windowed) return Screen::height();
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(s.window, &w, &h);
    return h;
}

}  // namespace engine
