#pragma once
// The menu scene's catalogue on the test canvas, English texts from the packaged tables, a sound
// controller and fresh switches.
#include "menus/MainSceneMenus.h"
#include "core_MenusFixture.h"
#include "engine/audio/AudioServer.h"
#include "engine/core/Application.h"
#include "engine/ui/Selectable.h"
#include "framework/localization/LocalizationData.h"
#include "framework/localization/ServiceLocalization.h"
#include "framework/progress/UserDataController.h"
#include "framework/sound/ServiceSettings.h"
#include "framework/sound/SoundsController.h"
#include "menus/core/MenusController.h"

namespace menus_test {

namespace svc = org::quorvel::framework::services;
using org::quorvel::framework::LocalizationsData;

class SettingsFixture : public MenusFixture {
protected:
    void SetUp() override {
        MenusFixture::SetUp();
        AudioServer::Install(AudioMode::Silent);
        svc::ServiceSettings::ResetInstance();
        svc::ServiceLocalization::ResetInstance();
        UserDataController::ResetInstance();
        savedLanguage_ = Application::systemLanguage();
        Application::setSystemLanguage("en_US.UTF-8");
        Application::setHeadless(true);  // the privacy page must not open a browser
    }
    void TearDown() override {
        MenusFixture::TearDown();
        AudioServer::Shutdown();
        Application::setSystemLanguage(savedLanguage_);
        Application::setHeadless(false);
        svc::ServiceLocalization::ResetInstance();
    }
    // Starts the services and the controller; languages default to the packaged tables.
    MenusController* Start(std::shared_ptr<LocalizationsData> languages = LocalizationsData::LoadDefault()) {
        svc::ServiceLocalization::Instance().Init(std::move(languages));
        sounds = GameObject::Create("SoundsController")->AddComponent<svc::SoundsController>();
        sounds->_soundAssetData = std::make_shared<svc::SoundAssetData>();
        sounds->_soundStateGroup = svc::AudioGroup::MUSIC;
        auto data = mainmenus::MainMenusData();
        auto* go = GameObject::Create<RectTransform>("MenusController", root());
        static_cast<RectTransform*>(go->transform())->StretchToParent();
        auto* controller = go->AddComponent<MenusController>();
        controller->_menusParent = go->transform();
        controller->_linkMenusParent = go->transform();
        controller->_menusData = data;
        Frames(2);
        return controller;
    }
    template <class T>
    T* Open(MenusController* c) {
        c->Show<T>();
        Seconds(0.5f);
        return c->GetMeny<T>();
    }
    // Where the switch on that button shows its knob: +1 right (on), -1 left (off), 0 no switch.
    static int Knob(engine::ui::Button* b) {
        Transform* knob = b ? b->transform()->Find("Face/Switch/Knob") : nullptr;
        if (!knob) return 0;
        const float x = static_cast<RectTransform*>(knob)->anchoredPosition().x;
        return x > 1.0f ? 1 : x < -1.0f ? -1 : 0;
    }

    svc::SoundsController* sounds = nullptr;

private:
    std::string savedLanguage_;
};

}  // namespace menus_test
