/*
 * Gives each UI test process-wide engine, input and screen state that starts and ends reset. SetUp
 * clears what an earlier test left, installs the servers and builds the canvas; Widget hangs test
 * objects under it, and Frame steps the engine so injected input takes effect. Derived fixtures
 * must call UiTest::SetUp before they use root or Widget.
 */
#pragma once
// A clean engine with the input and UI servers and one 1920x1080 overlay canvas.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/input/InputServer.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIServer.h"

namespace uitest {

using namespace engine;
using namespace engine::ui;

class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Get().Reset();
        Input::Reset();
        EventSystem::current().Reset();
        Screen::SetResolution(1920, 1080);
        Screen::ClearSafeAreaInsets();
        InputServer::Install();
        UIServer::Install();
        canvasGo = GameObject::Create<RectTransform>("Canvas");
        canvas = canvasGo->AddComponent<Canvas>();
        auto* scaler = canvasGo->AddComponent<CanvasScaler>();
        // The reference equals the screen resolution, so one canvas unit is one pixel and tests
        // can use widget coordinates as pointer positions.
        scaler->referenceResolution = {1920, 1080};
        canvas->Refresh();
    }
    void TearDown() override {
        Engine::Get().Reset();
        Input::Reset();
        EventSystem::current().Reset();
    }
    RectTransform* root() { return static_cast<RectTransform*>(canvasGo->transform()); }
    // A widget centred at pixel (x, y) with size (w, h), with an image to hit.
    template <class T = Image>
    RectTransform* Widget(const char* name, float x, float y, float w, float h, Transform* parent = nullptr) {
        GameObject* go = GameObject::Create<RectTransform>(name, parent ? parent : root());
        auto* rt = static_cast<RectTransform*>(go->transform());
        // Both anchors sit on the parent's lower-left corner, so (x, y) counts from there, also
        // under a parent other than the canvas.
        rt->SetAnchors({0, 0}, {0, 0});
        rt->setSizeDelta({w, h});
        rt->setAnchoredPosition({x, y});
        go->AddComponent<T>();
        return rt;
    }
    void Frame() { Engine::Get().Frame(1.0f / 60.0f); }

    GameObject* canvasGo = nullptr;
    Canvas* canvas = nullptr;
};

}  // namespace uitest
