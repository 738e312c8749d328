// The results screen over its podium stage: the stage itself, the names over the figures, the
// score and reward cards and the buttons.
#include <string>

#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "menus/core/MenuStyle.h"
#include "menus/ingame/EndGameMenu.h"
#include "menus/ingame/EndGameScores.h"
#include "menus/ingame/InGameMenus.h"
#include "menus/ingame/PodiumScreen.h"
#include "menus/resources/ResourceIconView.h"
#include "menus/ingame/ScreenPicture.h"
#include "shared/party/BodyTemplate.h"
#include "shared/ui/ShapeLayout.h"

using namespace engine::ui;
using engine::Color;
using engine::Vector2;
using engine::Vector3;

namespace ingame {

namespace {

// The podium sits this far from the origin, out of reach of every arena camera.
constexpr Vector3 STAGE_ORIGIN{5000.0f, 0.0f, 0.0f};

engine::GameObject* MakeBlock(const std::string& name, engine::Transform* parent, const std::shared_ptr<engine::Mesh>& mesh,
                              Color color, Vector3 position, Vector3 scale = Vector3::one()) {
    auto* go = engine::GameObject::Create(name, parent);
    go->transform()->setLocalPosition(position);
    go->transform()->setLocalScale(scale);
    go->AddComponent<engine::MeshFilter>(mesh);
    go->AddComponent<engine::MeshRenderer>(engine::Material::Create(color));
    return go;
}

// A flat world-space text on the front of a podium step.
Canvas* StepNumber(engine::Transform* step, float height, int place) {
    auto* go = engine::GameObject::Create<RectTransform>("Number", step);
    auto* rt = static_cast<RectTransform*>(go->transform());
    rt->setSizeDelta({200, 200});
    rt->setLocalPosition({0, height * 0.5f, -0.76f});
    rt->setLocalScale({0.0034f, 0.0034f, 0.0034f});
    auto* canvas = go->AddComponent<Canvas>();
    canvas->renderMode = RenderMode::WorldSpace;
    canvas->sortingOrder = 21;  // over the menu canvas that shows the stage
    // The stage shares the mini-game's sun and ambient, which can burn a light step out to white:
    // the dark drop keeps the number readable whatever the arena's lighting.
    uistyle::MakeShadowedText("Text", rt, std::to_string(place), 120, uistyle::WHITE, 10);
    return canvas;
}

}  // namespace

std::shared_ptr<engine::AnimatorController> PodiumWinController() {
    auto c = content::party::FigureAnimatorController();
    c->SetEntryState("win");
    return c;
}

std::shared_ptr<engine::AnimatorController> PodiumLoseController() {
    auto c = content::party::FigureAnimatorController();
    c->SetEntryState("stay");
    return c;
}

engine::Prefab NameLabelPrefab() {
    return engine::Prefab("PlayerName", [](engine::Transform* parent) {
        auto* go = engine::GameObject::Create<RectTransform>("PlayerName", parent);
        auto* rt = static_cast<RectTransform*>(go->transform());
        rt->setSizeDelta({420, 96});
        rt->setLocalScale({0.0042f, 0.0042f, 0.0042f});
        auto* canvas = go->AddComponent<Canvas>();
        canvas->renderMode = RenderMode::WorldSpace;
        canvas->sortingOrder = 21;
        Image* plate = UIFactory::CreateImage("Plate", rt, Color{0.10f, 0.09f, 0.26f, 0.82f});
        plate->setCornerRoundness(0.5f);
        plate->rectTransform()->StretchToParent();
        plate->raycastTarget = false;
        // The seat's symbol in its colour at the left, so the plate reads without telling colours apart.
        Text* symbol = UIFactory::CreateText("Symbol", rt, "", 50, uistyle::WHITE, TextAnchor::MiddleCenter, FontStyle::Bold);
        symbol->rectTransform()->SetAnchors({0, 0}, {0, 1});
        symbol->rectTransform()->setPivot({0, 0.5f});
        symbol->rectTransform()->setSizeDelta({64, 0});
        symbol->rectTransform()->setAnchoredPosition({18, 0});
        symbol->setHorizontalOverflow(HorizontalWrapMode::Overflow);
        symbol->raycastTarget = false;
        Text* t = UIFactory::CreateText("Text", rt, "", 56, uistyle::WHITE, TextAnchor::MiddleCenter, FontStyle::Bold);
        t->rectTransform()->StretchToParent();
        t->rectTransform()->setOffsetMin({84, 0});
        t->rectTransform()->setOffsetMax({-24, 0});
        // One line, shrunk to fit: a wrapped name is too small to read at the stage's distance.
        t->setHorizontalOverflow(HorizontalWrapMode::Overflow);
        t->setResizeTextForBestFit(true);
        t->resizeTextMinSize = 24;
        t->resizeTextMaxSize = 56;
        t->raycastTarget = false;
        return go;
    });
}

PodiumStage BuildPodium() {
    PodiumStage stage;
    auto* root = engine::GameObject::Create("Podium");
    root->transform()->setPosition(STAGE_ORIGIN);
    stage.root = root;
    engine::Transform* tr = root->transform();

    auto box = engine::Mesh::RoundedBox({1.9f, 1.0f, 1.5f}, 0.12f, 3);
    auto disc = engine::Mesh::Cylinder(0.5f, 1.0f, 48);
    MakeBlock("Floor", tr, disc, Color{0.48f, 0.40f, 0.86f, 1}, {0.9f, -0.5f, 1.0f}, {15.0f, 1.0f, 9.0f});
    // Tall enough to fill a portrait screen, whose camera stands further back.
    MakeBlock("Backdrop", tr, engine::Mesh::Box(), Color{0.36f, 0.28f, 0.70f, 1}, {0.9f, 3.0f, 6.0f}, {40.0f, 40.0f, 0.5f});

    // Steps: 2nd left, 1st in the middle, 3rd right, 4th low at the far right.
    struct Step {
        float x, height;
        Color color;
    };
    std::vector<Canvas*> numbers;
    static constexpr Step steps[4] = {
        {0.0f, 1.15f, Color{1.00f, 0.82f, 0.25f, 1}},   // gold
        {-2.1f, 0.80f, Color{0.66f, 0.70f, 0.84f, 1}},  // silver, dark enough for its white number under any arena light
        {2.1f, 0.62f, Color{0.93f, 0.58f, 0.35f, 1}},   // bronze
        {4.2f, 0.44f, Color{0.60f, 0.56f, 0.90f, 1}},
    };
    struct Built {
        engine::Ref<engine::Transform> block, number, place;
    };
    std::vector<Built> built;
    for (int i = 0; i < 4; ++i) {
        const Step& s = steps[i];
        engine::GameObject* block =
            MakeBlock("Step" + std::to_string(i + 1), tr, box, s.color, {s.x, s.height * 0.5f, 0}, {1, s.height, 1});
        // Steps are scaled in height only; the number and place sit on an unscaled holder.
        auto* holder = engine::GameObject::Create("Place" + std::to_string(i + 1) + "Holder", tr);
        holder->transform()->setLocalPosition({s.x, 0, 0});
        Canvas* number = StepNumber(holder->transform(), s.height, i + 1);
        numbers.push_back(number);
        auto* place = engine::GameObject::Create("Place" + std::to_string(i + 1), holder->transform());
        place->transform()->setLocalPosition({0, s.height, 0});
        stage.places.push_back(place->transform());
        built.push_back({block->transform(), number->transform(), place->transform()});
    }
    // A shared place keeps each step's colour and spot, and takes the height and number of the
    // place its players share.
    stage.showStepAsPlace = [built](int step, int place) {
        if (step < 0 || step >= static_cast<int>(built.size()) || place < 1 || place > 4) return;
        const float h = steps[place - 1].height;
        const Built& b = built[step];
        if (engine::Transform* t = b.block.get()) {
            t->setLocalScale({1, h, 1});
            t->setLocalPosition({t->localPosition().x, h * 0.5f, t->localPosition().z});
        }
        if (engine::Transform* t = b.number.get()) t->setLocalPosition({t->localPosition().x, h * 0.5f, t->localPosition().z});
        if (engine::Transform* t = b.place.get()) t->setLocalPosition({t->localPosition().x, h, t->localPosition().z});
        if (engine::Transform* t = b.number.get())
            for (Text* text : t->GetComponentsInChildren<Text>(true)) text->setText(std::to_string(place));  // and its shadow
    };

    auto* lightGo = engine::GameObject::Create("PodiumLight", tr);
    lightGo->transform()->setRotation(engine::Quaternion::Euler(48, -28, 0));
    auto* light = lightGo->AddComponent<engine::Light>();
    light->intensity = 0.55f;
    light->shadows = engine::LightShadows::None;

    auto* camGo = engine::GameObject::Create("PodiumCamera", tr);
    camGo->transform()->setRotation(engine::Quaternion::Euler(9, 0, 0));
    auto* cam = camGo->AddComponent<engine::Camera>();
    cam->fieldOfView = 34.0f;
    cam->depth = 50.0f;
    cam->nearClipPlane = 0.5f;
    cam->farClipPlane = 60.0f;
    cam->clearFlags = engine::CameraClearFlags::SolidColor;
    cam->backgroundColor = Color{0.36f, 0.28f, 0.70f, 1};
    auto* fit = camGo->AddComponent<StageCameraFit>();
    // The stage keeps to the middle 60% of the screen's width, between the score and reward cards.
    fit->_target = STAGE_ORIGIN + Vector3{1.0f, 1.9f, 0.0f};
    fit->_halfWidth = 7.6f;
    fit->_halfHeight = 3.9f;
    // A tall screen has the cards under the stage, not beside it: the steps and their names fill
    // its width, between the title and the cards of the results and the champion screens.
    fit->_portraitHalfWidth = 5.6f;
    fit->_portraitLift = 136.0f;
    // A wide screen has the buttons under the steps: the steps' numbers stand clear above them.
    fit->_landscapeLift = 62.0f;
    stage.camera = cam;
    for (Canvas* c : numbers) c->worldCamera = cam;

    root->SetActive(false);
    return stage;
}

MenuTemplate EndGameMenuPrefab(const PodiumStage& stage) {
    return uistyle::MenuPrefab<EndGameMenu>("EndGameMenu", [stage](EndGameMenu* m, engine::Transform* root) {
        // The stage's picture fills the screen under everything else and hides the arena's own UI.
        AttachPodium(m, MakePodiumPicture(root, stage));
        m->_showStepAsPlace = stage.showStepAsPlace;

        // Title ribbon, top left: the coin bar takes the top right.
        Image* ribbon = uistyle::MakePanel("Ribbon", root, uistyle::ORANGE, {0, 1}, {340, -88}, {580, 124}, 10.0f);
        uistyle::FitText(uistyle::MakeLabel("Title", ribbon->transform()->Find("Face"), "strResults", uistyle::TITLE_SIZE), 48,
                         uistyle::TITLE_SIZE);
        // Portrait: the ribbon under the coin bar, the cards side by side under the podium and
        // the buttons in two rows, so nothing covers a place.
        uistyle::ShapeLayout::Add(ribbon->rectTransform(), {{0, 1}, {340, -88}, {580, 124}}, {{0.5f, 1}, {0, -200}, {580, 124}});

        // Score card at the left, reward card at the right, the podium between them.
        Image* scores = uistyle::MakePanel("EndGameScores", root, uistyle::PILL, {0, 0.5f}, {190, -10}, {260, 420}, 0.0f);
        scores->raycastTarget = false;
        uistyle::ShapeLayout::Add(scores->rectTransform(), {{0, 0.5f}, {190, -10}, {260, 420}}, {{0.5f, 0}, {-190, 440}, {580, 190}});
        auto* column = scores->gameObject()->AddComponent<EndGameScores>();
        Text* head = uistyle::MakeLabel("ScoreTitle", scores->transform(), "strScore", uistyle::SMALL_SIZE + 6);
        head->rectTransform()->SetAnchors({0, 1}, {1, 1});
        head->rectTransform()->setSizeDelta({0, 70});
        head->rectTransform()->setAnchoredPosition({0, -40});
        for (int i = 0; i < 4; ++i) {
            const float fi = static_cast<float>(i);
            RectTransform* row = uistyle::MakeRect("Score" + std::to_string(i + 1), scores->transform(), {0.5f, 1},
                                                   {0, -120.0f - 80.0f * i}, {200, 72});
            uistyle::ShapeLayout::Add(row, {{0.5f, 1}, {0, -120.0f - 80.0f * fi}, {200, 72}},
                                      {{0.5f, 1}, {-210.0f + 140.0f * fi, -122}, {130, 72}});
            Text* symbol = UIFactory::CreateText("SymbolText", row, "", 40, uistyle::SEATS[i], TextAnchor::MiddleLeft, FontStyle::Bold);
            symbol->rectTransform()->StretchToParent();
            symbol->raycastTarget = false;
            Text* t = UIFactory::CreateText("ScoreText", row, "0", 60, uistyle::SEATS[i], TextAnchor::MiddleRight, FontStyle::Bold);
            t->rectTransform()->StretchToParent();
            t->rectTransform()->setOffsetMin({40, 0});
            t->raycastTarget = false;
            uistyle::FitText(t, 30, 60);
            column->_textsScore.push_back(t);
            column->_textsSymbol.push_back(symbol);
        }
        m->_endGameScores = column;

        m->_coinsText = MakeCoinCard("Reward", root, {{1, 0.5f}, {-200, -10}, {300, 340}}, {{0.5f, 0}, {310, 440}, {340, 190}});

        // Buttons: replay, collect, collect x3 (the video).
        m->_replayBtn = uistyle::MakeButton("ReplayBtn", root, "strReplay", uistyle::PURPLE, {0.5f, 0}, {-470, 108},
                                            {330, 124}, 46);
        m->_menuBtn = uistyle::MakeButton("MenuBtn", root, "strCollect", uistyle::WHITE, {0.5f, 0}, {-70, 108},
                                          {400, 124}, 48, uistyle::TEXT_DARK);
        m->_collectXBtn = uistyle::MakeButton("CollectXBtn", root, "strCollectX3", uistyle::ORANGE, {0.5f, 0},
                                              {390, 108}, {460, 136}, 52);
        uistyle::ShapeLayout::Add(m->_replayBtn->rectTransform(), {{0.5f, 0}, {-470, 108}, {330, 124}}, {{0.5f, 0}, {-250, 100}, {400, 124}});
        uistyle::ShapeLayout::Add(m->_menuBtn->rectTransform(), {{0.5f, 0}, {-70, 108}, {400, 124}}, {{0.5f, 0}, {250, 100}, {440, 124}});
        uistyle::ShapeLayout::Add(m->_collectXBtn->rectTransform(), {{0.5f, 0}, {390, 108}, {460, 136}}, {{0.5f, 0}, {0, 262}, {700, 136}});
    });
}

}  // namespace ingame
