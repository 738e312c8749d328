#pragma once
// One headless GL context for the whole test program; tests that need pixels skip without it.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderServer.h"

namespace rendertest {

inline bool EnsureHeadless() {
    static bool tried = false;
    if (!tried) {
        tried = true;
        engine::Screen::SetResolution(320, 240);
        engine::WindowOptions o;
        o.width = 320;
        o.height = 240;
        engine::Window::Open(engine::WindowMode::Headless, o);
        engine::RenderServer::Install(engine::WindowMode::Headless);
    }
    return engine::Window::hasGL();
}

// Clean engine per test, with the shared server kept installed.
class GLTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Get().Reset();
        if (!EnsureHeadless()) GTEST_SKIP() << "no GL context (offscreen driver unavailable)";
        engine::Screen::SetResolution(320, 240);
        engine::Screen::ClearSafeAreaInsets();
    }
    void TearDown() override { engine::Engine::Get().Reset(); }
};

}  // namespace rendertest
