/*
 * Rebuilds the engine's global state around each menu test and gives tests helpers to step time,
 * start a controller and read back reported events. SetUp resets the engine before it installs the
 * servers and creates the updater and canvas, and tests hang their own objects under root(). Time
 * advances in whole simulated frames when a helper asks for them. MenuEvents flushes the shared
 * analytics sink and then parses the file it wrote.
 */
#pragma once
// A clean engine with input, UI, tweens and the tick dispatcher, one 1920x1080 canvas, a private
// storage folder (so "hide_menu" and "show_menu" can be read back) and a tap on the error log.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/input/InputServer.h"
#include "engine/platform/Screen.h"
#include "engine/tween/TweenServer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFactory.h"
#include "engine/ui/UIServer.h"
#include "framework/analytics/AnalyticsSink.h"
#include "framework/updater/Updater.h"
#include "menus/core/MenusController.h"
#include "storage/StorageTest.h"

namespace menus_test {

using namespace engine;
using namespace engine::ui;

class MenusFixture : public storage_test::StorageTest {
protected:
    void SetUp() override {
        // The sink is shared between tests, so it is flushed before the storage setup, to keep
        // events queued earlier out of this test's file.
        org::quorvel::framework::services::AnalyticsSink::Instance().Flush();
        StorageTest::SetUp();
        Engine::Get().Reset();
        Input::Reset();
        EventSystem::current().Reset();
        Time::setTimeScale(1.0f);
        Screen::SetResolution(1920, 1080);
        Screen::ClearSafeAreaInsets();
        InputServer::Install();
        UIServer::Install();
        tween::TweenServer::Install();
        GameObject::Create("Updater")->AddComponent<org::quorvel::framework::Updater>();
        canvasGo = GameObject::Create<RectTransform>("Canvas");
        canvas = canvasGo->AddComponent<Canvas>();
        canvasGo->AddComponent<CanvasScaler>()->referenceResolution = {1920, 1080};
        canvas->Refresh();
    }
    void TearDown() override {
        Engine::Get().Reset();
        Input::Reset();
        EventSystem::current().Reset();
        org::quorvel::framework::services::AnalyticsSink::Instance().Flush();
        StorageTest::TearDown();
    }
    RectTransform* root() { return static_cast<RectTransform*>(canvasGo->transform()); }
    static void Frame() { Engine::Get().Frame(1.0f / 60.0f); }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // Adding 0.5 before the cast rounds to the nearest frame, so a product just under a whole
    // number does not lose one: 0.2 s gives 12.5, cut to 12 frames.
    static void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }

    // Menu analytics events sent so far as "name:param" (the menu's object name).
    std::vector<std::string> MenuEvents() {
        org::quorvel::framework::services::AnalyticsSink::Instance().Flush();
        std::vector<std::string> out;
        std::ifstream in(PathOf("analytics.jsonl"));
        for (std::string line; std::getline(in, line);) {
            // With exceptions off, a malformed line parses to a discarded value, which is not an
            // object and is skipped below.
            const auto event = nlohmann::json::parse(line, nullptr, false);
            if (!event.is_object()) continue;
            const std::string name = event.value("name", "");
            if (name != "st_show_menu" && name != "st_hide_menu") continue;
            std::string param;
            if (event.contains("params")) param = event["params"].value("name", "");
            // Dropping the three characters of "st_" turns "st_show_menu" for a menu named X into
            // "show_menu:X".
            out.push_back(name.substr(3) + ":" + param);
        }
        return out;
    }

    // A menus controller over the whole canvas with that catalogue, started.
    MenusController* ControllerWith(std::shared_ptr<MenusData> data) {
        GameObject* go = GameObject::Create<RectTransform>("Menus", root());
        static_cast<RectTransform*>(go->transform())->StretchToParent();
        auto* c = go->AddComponent<MenusController>();
        // The parents and the catalogue must be in place before the frame below, because that
        // frame runs the controller's Start.
        c->_menusParent = go->transform();
        c->_linkMenusParent = go->transform();
        c->_menusData = std::move(data);
        Frame();  // Start
        return c;
    }

    GameObject* canvasGo = nullptr;
    Canvas* canvas = nullptr;
};

}  // namespace menus_test
