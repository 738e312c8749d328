#pragma once
// The menu scene "Main" built from its real builder, with the packaged catalogues, a fresh player
// record in the test's own folder, English texts, and a headless renderer when one is available.
#include <filesystem>

#include "app/scenes/AppDataInit.h"
#include "app/scenes/BuildScenes.h"
#include "core_MenusFixture.h"
#include "engine/core/Application.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderServer.h"
#include "framework/localization/LocalizationData.h"
#include "framework/localization/ServiceLocalization.h"
#include "framework/progress/UserDataController.h"
#include "menus/core/MenusController.h"
#include "menus/rate/RateGameController.h"
#include "menus/spin/SpinController.h"
#include "party/tournament/TournamentController.h"
#include "skins/SkinsController.h"

namespace menus_test {

// One render server for the program: headless GL when the offscreen driver works, else null.
inline bool EnsureRenderer() {
    static bool tried = false;
    if (!tried) {
        tried = true;
        Screen::SetResolution(1280, 720);
        WindowOptions o;
        o.width = 1280;
        o.height = 720;
        Window::Open(WindowMode::Headless, o);
        RenderServer::Install(Window::mode());
    }
    return Window::hasGL();
}

class MenuSceneFixture : public MenusFixture {
protected:
    void SetUp() override {
        EnsureRenderer();
        MenusFixture::SetUp();
        using org::quorvel::framework::services::ServiceLocalization;
        UserDataController::ResetInstance();
        TournamentController::ResetInstance();
        ServiceLocalization::ResetInstance();
        SpinController::ResetInstance();
        RateGameController::ResetInstance();
        savedLanguage_ = Application::systemLanguage();
        Application::setSystemLanguage("en_US.UTF-8");
        ServiceLocalization::Instance().Init(org::quorvel::framework::LocalizationsData::LoadDefault());
        const GameCatalogues& catalogues = PackagedCatalogues();
        SkinsController::Instance().Init(catalogues.skins, catalogues.coloredSkins);
        UserDataController::Instance().Init(catalogues.miniGames, catalogues.players, catalogues.resources);
        canvasGo->SetActive(false);  // the scene brings its own canvas
    }
    void TearDown() override {
        MenusFixture::TearDown();
        Application::setSystemLanguage(savedLanguage_);
        TournamentController::ResetInstance();
    }
    // Builds "Main" and lets the controller show its start menu.
    MenusController* LoadMain(int width = 1920, int height = 1080) {
        Screen::SetResolution(width, height);
        RegisterBuildScenes();
        SceneManager::LoadScene(MAIN_SCENE_NAME);
        Frames(2);
        return MenusController::Instance();
    }
    // Taps the centre of the active UI object at that path of names, like a finger.
    bool Tap(const std::string& path) {
        GameObject* go = FindActive(path);
        if (!go) return false;
        auto* rt = dynamic_cast<RectTransform*>(go->transform());
        if (!rt) return false;
        const Vector2 at = WorldCenterToScreen(rt);
        Input::InjectPointerDown(7, at);
        Frame();
        Input::InjectPointerUp(7, at);
        Frame();
        return true;
    }
    static GameObject* FindActive(const std::string& path) {
        for (int s = 0; s < SceneManager::sceneCount(); ++s) {
            for (GameObject* root : SceneManager::GetSceneAt(s)->GetRootGameObjects()) {
                if (GameObject* go = FindIn(root, path)) return go;
            }
        }
        return nullptr;
    }
    bool SaveShot(const std::string& name) {
        if (!Window::hasGL()) return false;
        Frame();
        const ImageData shot = RenderServer::Get()->CaptureScreen();
        const auto dir = std::filesystem::path(CP_BINARY_DIR) / "screenshots" / "menus";
        std::filesystem::create_directories(dir);
        return shot.SavePNG((dir / (name + "_" + std::to_string(shot.width) + "x" + std::to_string(shot.height) + ".png")).string());
    }

private:
    // Depth-first search for an active object whose path ends with the given names.
    static GameObject* FindIn(GameObject* go, const std::string& path) {
        if (!go->activeInHierarchy()) return nullptr;
        if (EndsWithPath(go, path)) return go;
        for (int i = 0; i < go->transform()->childCount(); ++i)
            if (GameObject* hit = FindIn(go->transform()->GetChild(i)->gameObject(), path)) return hit;
        return nullptr;
    }
    static bool EndsWithPath(GameObject* go, const std::string& path) {
        std::string rest = path;
        Transform* t = go->transform();
        while (!rest.empty()) {
            const auto slash = rest.rfind('/');
            const std::string last = slash == std::string::npos ? rest : rest.substr(slash + 1);
            if (!t || t->gameObject()->name() != last) return false;
            rest = slash == std::string::npos ? std::string() : rest.substr(0, slash);
            t = t->parent();
        }
        return true;
    }
    std::string savedLanguage_;
};

}  // namespace menus_test
