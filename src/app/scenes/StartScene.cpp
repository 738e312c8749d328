#include <string>

#include "app/scenes/AppDataInit.h"
#include "app/scenes/BuildScenes.h"
#include "app/scenes/SceneServices.h"
#include "shared/scenes/SceneKit.h"
#include "app/scenes/SplashLogoAnimation.h"
#include "menus/ads/AdScreens.h"
#include "menus/main/FigureStage.h"
#include "shared/skins/SkinsContent.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/assets/AssetPaths.h"
#include "framework/boot/AppData.h"
#include "framework/debug/DebugConsole.h"
#include "framework/boot/AppStart.h"
#include "skins/preview/CheckStandardMaterials.h"
#include "framework/localization/LocalizationData.h"
#include "framework/scenes/LogoViewNew.h"
#include "framework/scenes/Preloader.h"
#include "framework/sound/ServiceAudio.h"
#include "framework/sound/SoundsController.h"

namespace fw = org::quorvel::framework;

namespace {

// "CORNER" over "PARTY", one holder per letter so each can pop on its own, coloured round the seats.
void BuildTitle(engine::Transform* canvas, SplashLogoAnimation* anim) {
    auto* title = static_cast<engine::ui::RectTransform*>(
        engine::GameObject::Create<engine::ui::RectTransform>("Title", canvas)->transform());
    title->setSizeDelta({1200, 400});
    // Above the middle, leaving room for the figures under it.
    title->setAnchoredPosition({0, 110});
    anim->_title = title;
    const char* const words[2] = {"CORNER", "PARTY"};
    const float letterWidth = 150.0f;
    int seat = 0;
    for (int row = 0; row < 2; ++row) {
        const std::string word = words[row];
        const float left = -letterWidth * static_cast<float>(word.size() - 1) * 0.5f;
        for (std::size_t i = 0; i < word.size(); ++i) {
            auto* go = engine::GameObject::Create<engine::ui::RectTransform>(std::string("Letter ") + word[i], title);
            auto* rt = static_cast<engine::ui::RectTransform*>(go->transform());
            rt->setSizeDelta({letterWidth, 180});
            rt->setAnchoredPosition({left + letterWidth * static_cast<float>(i), row == 0 ? 95.0f : -95.0f});
            // A soft shadow under each letter, as on the menu's title; both pop together.
            const engine::Color shadow{0.08f, 0.05f, 0.2f, 0.45f};
            for (const bool isShadow : {true, false}) {
                auto* glyph = engine::GameObject::Create<engine::ui::RectTransform>(isShadow ? "Shadow" : "Text", rt);
                auto* grt = static_cast<engine::ui::RectTransform*>(glyph->transform());
                grt->StretchToParent();
                if (isShadow) grt->setAnchoredPosition({0, -10});
                auto* text = glyph->AddComponent<engine::ui::Text>();
                text->setText(std::string(1, word[i]));
                text->setFontSize(160);
                text->setFontStyle(engine::ui::FontStyle::Bold);
                text->setAlignment(engine::ui::TextAnchor::MiddleCenter);
                // A glyph this big is taller than its cell's line box: let it spill instead of vanishing.
                text->setHorizontalOverflow(engine::ui::HorizontalWrapMode::Overflow);
                text->setVerticalOverflow(engine::ui::VerticalWrapMode::Overflow);
                text->setColor(isShadow ? shadow : SEAT_COLORS[seat % 4]);
                text->raycastTarget = false;
            }
            ++seat;
            anim->_letters.push_back(rt);
        }
    }
}

// The sound player for the whole run, and the click that ServiceAudio plays, from the one table.
void MakeSounds() {
    namespace svc = fw::services;
    auto* go = engine::GameObject::Create("SoundsController");
    auto* sounds = go->AddComponent<svc::SoundsController>();
    sounds->_soundAssetData = svc::SoundAssetData::LoadDefault();
    // Neither group is singled out, so switching sound back on brings both back.
    sounds->_soundStateGroup = svc::AudioGroup::MUSIC;
    auto clicks = std::make_shared<svc::SoundsData>();
    if (sounds->_soundAssetData)
        for (const svc::SoundData& s : sounds->_soundAssetData->sounds)
            if (s.Id == svc::SoundId::CLICK) clicks->Sounds.push_back(s);
    svc::ServiceAudio::Instance().InitSoundsData(clicks, go->transform());
}

}  // namespace

void BuildStartScene(engine::Scene&) {
    // The boot object: it keeps itself for the whole run and wires every service.
    auto* boot = engine::GameObject::Create("AppStart");
    auto* start = boot->AddComponent<fw::AppStart>();
    start->_currentAppData = fw::LoadAppData(fw::AssetPath("data/app.json"));
    start->_localizationsData = fw::LocalizationsData::LoadDefault();
    start->_debugViewPrefab = content::debug::DebugConsoleTemplate();
    // Reports stand-in materials every few seconds, in debug runs only.
    boot->AddComponent<CheckStandardMaterials>();
    // The house ads draw here whenever the ad service shows one.
    adscreens::AdScreens::Install();
    MakeSounds();
    InstallSceneServices();
    content::skins::InstallPlayerSkins();

    // The catalogues go to the skins and progress controllers before any later scene reads them.
    auto* dataInit = engine::GameObject::Create("AppDataInit");
    UsePackagedCatalogues(*dataInit->AddComponent<AppDataInit>());

    // The splash.
    scenekit::MakeCamera("SplashCamera", scenekit::INDIGO);
    auto* canvas = scenekit::MakeCanvas("SplashCanvas", 0);
    scenekit::MakeFullScreenImage("Background", canvas->transform(), scenekit::INDIGO);
    // The seats' figures run in over the background and under the letters.
    auto* figures = scenekit::MakeStretched("Figures", canvas->transform());
    auto* stage = figures->gameObject()->AddComponent<FigureStage>();
    stage->_origin = {-8000.0f, 0.0f, 0.0f};  // clear of the menu's own stage
    auto* logo = engine::GameObject::Create<engine::ui::RectTransform>("Logo", canvas->transform());
    auto* logoView = logo->AddComponent<fw::scenes::LogoViewNew>();
    auto* anim = logo->AddComponent<SplashLogoAnimation>();
    anim->_logoView = logoView;
    anim->_figures = stage;
    BuildTitle(logo->transform(), anim);
    auto* preloader = canvas->gameObject()->AddComponent<fw::scenes::Preloader>();
    preloader->_logoView = logoView;
}
