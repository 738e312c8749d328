/*
 * Builds the in-match interface in code: the countdown and its animation, the menu prefabs and the
 * 3D podium shown behind the results. BuildMenuInGame makes the podium first, because the results
 * prefab holds pointers into it, then the canvas and the controller that receives the catalogue. A
 * menu prefab wraps a function that creates the child objects and stores the ones its menu class
 * works with in that class's fields. Object names are part of the wiring: the countdown clip and
 * several lookups find children by path, so a rename has to be made on both sides.
 */
#include "menus/ingame/InGameMenus.h"

#include <string>

#include "menus/ingame/ScreenPicture.h"
#include "menus/core/CoreMenus.h"
#include "menus/core/MenuStyle.h"
#include "shared/party/BodyTemplate.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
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
#include "framework/localization/LocalizedTextView.h"
#include "menus/ingame/EndGameMenu.h"
#include "menus/ingame/EndGameScores.h"
#include "menus/ingame/GameMenu.h"
#include "menus/ingame/GameTimer.h"
#include "menus/ingame/IncLevelMenu.h"
#include "menus/ingame/PauseMenu.h"
#include "menus/ingame/PreGameTimer.h"
#include "menus/ingame/XpMenu.h"
#include "menus/resources/ResourceIconView.h"

using namespace engine::ui;
using engine::Color;
using engine::Vector2;
using engine::Vector3;

namespace ingame {

namespace {

// Channels are hex bytes divided by 255, so 0x5A becomes 90 / 255, about 0.35. The index is a seat
// for the pause dots and the score lines, but a step for the countdown, where 3, 2 and 1 take the
// first three colours.
constexpr Color SEATS[4] = {
    {0xFF / 255.0f, 0x5A / 255.0f, 0x4E / 255.0f, 1.0f},
    {0x3F / 255.0f, 0xA2 / 255.0f, 0xFF / 255.0f, 1.0f},
    {0x35 / 255.0f, 0xD0 / 255.0f, 0x8A / 255.0f, 1.0f},
    {0xFF / 255.0f, 0xC4 / 255.0f, 0x3D / 255.0f, 1.0f},
};
constexpr Color SHADOW{0.10f, 0.08f, 0.24f, 0.55f};

// The podium sits this far from the origin, out of reach of every arena camera.
constexpr Vector3 STAGE_ORIGIN{5000.0f, 0.0f, 0.0f};

// Callers pass a square size, such as 56 x 56 for the clock's ring, so that a roundness of half
// gives a disc. It takes no raycasts, which leaves taps to whatever it decorates.
Image* RoundImage(const std::string& name, engine::Transform* parent, Color color, Vector2 anchor, Vector2 pos,
                  Vector2 size) {
    RectTransform* rt = uistyle::MakeRect(name, parent, anchor, pos, size);
    auto* img = rt->gameObject()->AddComponent<Image>();
    img->setColor(color);
    img->setCornerRoundness(0.5f);
    img->raycastTarget = false;
    return img;
}

// A big number with a soft drop shadow, for text that sits over the 3D arena.
Text* ShadowedText(const std::string& name, engine::Transform* parent, const std::string& text, int size, Color color,
                   float drop) {
    // Made before the main text so that, as the earlier sibling, it draws underneath. Its name
    // matters: for "Text" it becomes "TextShadow", which MakeCountdown looks up and the countdown
    // clip addresses by path.
    Text* shadow = UIFactory::CreateText(name + "Shadow", parent, text, size, SHADOW, TextAnchor::MiddleCenter, FontStyle::Bold);
    shadow->rectTransform()->StretchToParent();
    // Moving both offsets by the same amount shifts the stretched rect without resizing it: a drop
    // of 14 puts the copy 14 units lower at the same size.
    shadow->rectTransform()->setOffsetMin({0, -drop});
    shadow->rectTransform()->setOffsetMax({0, -drop});
    shadow->setHorizontalOverflow(HorizontalWrapMode::Overflow);
    shadow->setVerticalOverflow(VerticalWrapMode::Overflow);
    shadow->raycastTarget = false;
    Text* t = UIFactory::CreateText(name, parent, text, size, color, TextAnchor::MiddleCenter, FontStyle::Bold);
    t->rectTransform()->StretchToParent();
    t->setHorizontalOverflow(HorizontalWrapMode::Overflow);
    t->setVerticalOverflow(VerticalWrapMode::Overflow);
    t->raycastTarget = false;
    return t;
}

// Rounds the button's own image as well as its "Face" child, or the square corners of one would
// show around the other. A button without a face is accepted, but the button itself must carry an
// Image.
void MakeRound(Button* b) {
    b->gameObject()->GetComponent<Image>()->setCornerRoundness(0.5f);
    if (auto* f = b->transform()->Find("Face")) f->gameObject()->GetComponent<Image>()->setCornerRoundness(0.5f);
}

// Does nothing when the button has no "Face/Label" child.
void SetButtonText(Button* b, const std::string& text) {
    if (auto* f = b->transform()->Find("Face/Label")) f->gameObject()->GetComponent<Text>()->setText(text);
}

// The countdown widget: one child per step, each with its own canvas group so it can fade.
PreGameTimer* MakeCountdown(engine::Transform* parent) {
    RectTransform* rt = uistyle::MakeRect("PreGameTimer", parent, {0.5f, 0.5f}, {0, 40}, {700, 420});
    // The last label is empty because the word comes from the localized views added to that step
    // below.
    const char* labels[4] = {"3", "2", "1", ""};
    // The same four names appear in CountdownController, whose curves find their targets by them.
    // A name changed here alone would leave its step without animation, and so hidden.
    const char* names[4] = {"Count3", "Count2", "Count1", "CountGo"};
    for (int i = 0; i < 4; ++i) {
        RectTransform* step = uistyle::MakeStretched(names[i], rt);
        step->gameObject()->AddComponent<CanvasGroup>();
        const int size = i < 3 ? 330 : 230;
        // "GO!" in the primary orange: sunflower would sink into sand floors.
        Text* t = ShadowedText("Text", step, labels[i], size, i < 3 ? SEATS[i] : uistyle::ORANGE, 14);
        // The drop has its own group: it is out while the digit fades, or it would show through it.
        step->Find("TextShadow")->gameObject()->AddComponent<CanvasGroup>();
        if (i == 3) {
            // "GO!" in the player's language.
            auto* view = t->gameObject()->AddComponent<org::quorvel::framework::LocalizedTextView>();
            view->_txt = t;
            view->_toUpper = true;
            view->_localKey = "strGo";
            // The shadow needs a view of its own with the same key and upper-casing, or it would
            // stay blank or differ from the word in front of it.
            auto* sv = step->Find("TextShadow")->gameObject()->AddComponent<org::quorvel::framework::LocalizedTextView>();
            sv->_txt = step->Find("TextShadow")->gameObject()->GetComponent<Text>();
            sv->_toUpper = true;
            sv->_localKey = "strGo";
        }
        // Steps start hidden, and the clip's active keys switch them on in turn.
        step->gameObject()->SetActive(false);
    }
    auto* timer = rt->gameObject()->AddComponent<PreGameTimer>();
    // The animator sits on the widget's root because the clip's paths, such as
    // "Count3/TextShadow", start from there.
    auto* animator = rt->gameObject()->AddComponent<engine::Animator>();
    animator->setRuntimeAnimatorController(CountdownController());
    return timer;
}

GameTimer* MakeGameTimer(engine::Transform* parent) {
    Image* pill = uistyle::MakePanel("GameTimer", parent, uistyle::PILL, {0.5f, 1}, {0, -196}, {230, 96}, 0.0f);
    pill->setCornerRoundness(0.5f);
    if (auto* f = pill->transform()->Find("Face")) f->gameObject()->GetComponent<Image>()->setCornerRoundness(0.5f);
    pill->raycastTarget = false;
    // A small clock: a ring with one hand.
    Image* ring = RoundImage("Clock", pill->transform(), uistyle::WHITE, {0, 0.5f}, {52, 0}, {56, 56});
    RoundImage("Inner", ring->transform(), uistyle::PILL, {0.5f, 0.5f}, {0, 0}, {40, 40});
    // The hand is 18 long with its middle raised by 7, so it runs from 2 below the ring's centre
    // to 16 above it and points straight up.
    RectTransform* hand = uistyle::MakeRect("Hand", ring->transform(), {0.5f, 0.5f}, {0, 7}, {6, 18});
    hand->gameObject()->AddComponent<Image>()->setColor(uistyle::ORANGE);
    Text* t = UIFactory::CreateText("Text", pill->transform(), "0", 60, uistyle::WHITE, TextAnchor::MiddleCenter, FontStyle::Bold);
    t->rectTransform()->StretchToParent();
    // Leaves the left 70 units to the clock, so the number is centred in the remaining 160 of the
    // pill's 230, around x = 150 instead of 115.
    t->rectTransform()->setOffsetMin({70, 0});
    t->raycastTarget = false;
    auto* timer = pill->gameObject()->AddComponent<GameTimer>();
    timer->_txt = t;
    return timer;
}

// The mesh is shared, so the four podium steps can use one box, while each block gets a material
// of its own to hold its colour.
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
    // A canvas 200 units wide at a scale of 0.0034 is 0.68 world units across, well inside the 1.9
    // wide face of a step.
    rt->setSizeDelta({200, 200});
    // The step's box is 1.5 deep, so its front face lies at z = -0.75. The extra 0.01 lifts the
    // number off that face so that the two do not fight for the same depth. Half the height
    // centres it: 0.575 up on the 1.15 tall first step.
    rt->setLocalPosition({0, height * 0.5f, -0.76f});
    rt->setLocalScale({0.0034f, 0.0034f, 0.0034f});
    auto* canvas = go->AddComponent<Canvas>();
    canvas->renderMode = RenderMode::WorldSpace;
    canvas->sortingOrder = 21;  // over the menu canvas that shows the stage
    // The stage shares the mini-game's sun and ambient, which can burn a light step out to white:
    // the dark drop keeps the number readable whatever the arena's lighting.
    ShadowedText("Text", rt, std::to_string(place), 120, uistyle::WHITE, 10);
    // Returned because a world-space canvas still needs its camera, and BuildPodium makes that one
    // only after the steps.
    return canvas;
}

}  // namespace

std::shared_ptr<engine::AnimatorController> CountdownController() {
    // Built on the first call and shared from then on, so a change made to the returned controller
    // would reach each countdown that uses it.
    static std::shared_ptr<engine::AnimatorController> controller = [] {
        menuanim::RegisterUiFloatProperties();
        auto clip = engine::AnimationClip::Create("countdown");
        const char* names[4] = {"Count3", "Count2", "Count1", "CountGo"};
        const float T = COUNTDOWN_STEP_SECONDS;
        for (int i = 0; i < 4; ++i) {
            const float s = T * static_cast<float>(i);
            const bool last = i == 3;
            // Step i owns the time from i * T to (i + 1) * T. If T were 1 second, "2" (i = 1)
            // would switch on at 1 and off at 2, just as "1" switches on. The last step gets no
            // off key and stays up until GameMenu::OnPreGameTimerEnd hides the whole widget.
            std::vector<std::pair<float, bool>> active = {{0.0f, false}, {s, true}};
            if (!last) active.push_back({s + T, false});
            clip->SetActiveKeys(names[i], active);
            // A step lands large at 1.6, undershoots to 0.94 after 0.16 s and settles at 1 by 0.28
            // s. It then drifts down to 0.9 as it leaves, or up to 1.08 for the last one. The
            // landing times are in seconds and do not stretch with T.
            clip->SetScaleKeys(names[i],
                               {{0.0f, {1.6f, 1.6f, 1}}, {s, {1.6f, 1.6f, 1}}, {s + 0.16f, {0.94f, 0.94f, 1}},
                                {s + 0.28f, {1, 1, 1}}, {s + T, {last ? 1.08f : 0.9f, last ? 1.08f : 0.9f, 1}}},
                               engine::CurveInterpolation::Smooth);
            // With T = 1 a digit fades in over 0.1 s, stays solid until 0.75 and is gone at 1. The
            // key at time 0 keeps later steps transparent until their turn. The last step holds
            // full alpha to its end.
            std::vector<engine::Keyframe> alpha = {{0.0f, 0.0f}, {s, 0.0f}, {s + 0.1f, 1.0f}, {s + T * 0.75f, 1.0f}};
            alpha.push_back({s + T, last ? 1.0f : 0.0f});
            clip->SetFloatCurve(names[i], menuanim::ALPHA_PROPERTY, engine::AnimationCurve(alpha));
            // The drop comes in once the digit is solid and goes before it starts to fade: two
            // translucent copies offset by the drop read as blocks, not as a digit.
            std::vector<engine::Keyframe> drop = {{0.0f, 0.0f}, {s + 0.1f, 0.0f}, {s + 0.16f, 1.0f}};
            if (last) {
                drop.push_back({s + T, 1.0f});
            } else {
                // The keys stay in time order only while T * 0.75 - 0.06 is greater than the 0.16
                // above, which means T over about 0.3 s. With T = 1 the drop is solid from 0.16 to
                // 0.69 and gone at 0.75, the moment the digit begins to fade.
                drop.push_back({s + T * 0.75f - 0.06f, 1.0f});
                drop.push_back({s + T * 0.75f, 0.0f});
            }
            clip->SetFloatCurve(std::string(names[i]) + "/TextShadow", menuanim::ALPHA_PROPERTY,
                                engine::AnimationCurve(drop));
            // Placed at the start of each step, so one countdown raises CountTick three times and
            // then CountGo once.
            clip->AddEvent(s, last ? "CountGo" : "CountTick");
        }
        // The last step's keys end at 4 * T, so this constant has to match four steps: a smaller
        // value would end the countdown before "GO!" has played out.
        clip->AddEvent(COUNTDOWN_SECONDS, "EndAnimation");
        clip->setLength(COUNTDOWN_SECONDS);
        auto c = std::make_shared<engine::AnimatorController>("countdown");
        c->AddState("countdown", clip, false);
        return c;
    }();
    return controller;
}

// The entry state is set on the controller object itself, so the winner's and the losers' versions
// have to be separate objects. With one shared object, the later of the two calls would decide the
// entry state for both.
std::shared_ptr<engine::AnimatorController> PodiumWinController() {
    auto c = content::party::FigureAnimatorController();
    c->SetEntryState("win");
    return c;
}

// Differs from the winner's controller only in the state it enters first.
std::shared_ptr<engine::AnimatorController> PodiumLoseController() {
    auto c = content::party::FigureAnimatorController();
    c->SetEntryState("stay");
    return c;
}

MenuTemplate GameMenuPrefab() {
    return uistyle::MenuPrefab<GameMenu>("GameMenu", [](GameMenu* m, engine::Transform* root) {
        // The overlay lets taps through to the seat blocks except on its own button.
        m->_pauseBtn = uistyle::MakeButton("PauseBtn", root, "", uistyle::WHITE, {0.5f, 1}, {0, -78}, {118, 118}, 54,
                                           uistyle::TEXT_DARK);
        MakeRound(m->_pauseBtn);
        SetButtonText(m->_pauseBtn, "");
        // Two bars drawn, not typed, so they sit exactly in the middle.
        engine::Transform* face = m->_pauseBtn->transform()->Find("Face");
        // Each bar is 16 wide and centred 14 from the middle, so they cover -22 to -6 and 6 to 22
        // with a gap of 12 between them.
        for (float x : {-14.0f, 14.0f}) {
            RectTransform* bar = uistyle::MakeRect("Bar", face, {0.5f, 0.5f}, {x, 0}, {16, 46});
            auto* img = bar->gameObject()->AddComponent<Image>();
            img->setColor(uistyle::TEXT_DARK);
            img->setCornerRoundness(0.4f);
            img->raycastTarget = false;
        }
        // GameMenu starts the timers in this list when the countdown ends; a timer left out of it
        // would not be started by the menu.
        m->_timers.push_back(MakeGameTimer(root));
        // GameMenu::Start subscribes to this countdown and its end starts the match, so the field
        // has to be filled here, before Start runs.
        m->_preGameTimer = MakeCountdown(root);
    }, {0.5f, 1.0f});
}

MenuTemplate PauseMenuPrefab() {
    return uistyle::MenuPrefab<PauseMenu>("PauseMenu", [](PauseMenu* m, engine::Transform* root) {
        uistyle::MakeDim(root);
        Image* panel = uistyle::MakePanel("Panel", root, uistyle::WHITE, {0.5f, 0.5f}, {0, -10}, {760, 700}, 12.0f);
        // The card's contents hang from the top edge of the face, so y runs downwards from 0. The
        // ribbon covers 70 to -70, the dots -96 to -140, and the buttons begin at -177 and end at
        // -617, inside the card's 700.
        engine::Transform* face = panel->transform()->Find("Face");
        // A violet ribbon for the title that overhangs the card's top.
        Image* ribbon = uistyle::MakePanel("Ribbon", face, uistyle::PURPLE, {0.5f, 1}, {0, 0}, {560, 140}, 8.0f);
        Text* title = uistyle::MakeLabel("Title", ribbon->transform()->Find("Face"), "strPause", uistyle::TITLE_SIZE);
        (void)title;
        // Four seat dots under the ribbon: it is everyone's pause.
        for (int i = 0; i < 4; ++i)
            RoundImage("Seat" + std::to_string(i + 1), face, SEATS[i], {0.5f, 1}, {-105.0f + 70.0f * i, -118}, {44, 44});
        m->_continueBtn = uistyle::MakeButton("ContinueBtn", face, "strContinue", uistyle::ORANGE, {0.5f, 1}, {0, -245},
                                              {540, 136}, 56);
        m->_replayBtn = uistyle::MakeButton("ReplayBtn", face, "strReplay", uistyle::PURPLE, {0.5f, 1}, {0, -405},
                                            {540, 124});
        m->_menuBtn = uistyle::MakeButton("MenuBtn", face, "strMenu", uistyle::INDIGO, {0.5f, 1}, {0, -555},
                                          {540, 124});
    });
}

engine::Prefab NameLabelPrefab() {
    return engine::Prefab("PlayerName", [](engine::Transform* parent) {
        auto* go = engine::GameObject::Create<RectTransform>("PlayerName", parent);
        auto* rt = static_cast<RectTransform*>(go->transform());
        // At the scale below, the label is 420 * 0.0042 = 1.76 world units wide. The podium places
        // are 2.1 apart, so the names of neighbours do not touch.
        rt->setSizeDelta({420, 96});
        rt->setLocalScale({0.0042f, 0.0042f, 0.0042f});
        auto* canvas = go->AddComponent<Canvas>();
        canvas->renderMode = RenderMode::WorldSpace;
        // One above the 20 that BuildMenuInGame gives the menu canvas, as with the numbers on the
        // steps.
        canvas->sortingOrder = 21;
        Image* plate = UIFactory::CreateImage("Plate", rt, Color{0.10f, 0.09f, 0.26f, 0.82f});
        plate->setCornerRoundness(0.5f);
        plate->rectTransform()->StretchToParent();
        plate->raycastTarget = false;
        Text* t = UIFactory::CreateText("Text", rt, "", 56, uistyle::WHITE, TextAnchor::MiddleCenter, FontStyle::Bold);
        t->rectTransform()->StretchToParent();
        t->rectTransform()->setOffsetMin({20, 0});
        t->rectTransform()->setOffsetMax({-20, 0});
        // A long name shrinks from 56 down to 24 to fit the 380 units left between the side
        // margins.
        t->setResizeTextForBestFit(true);
        t->resizeTextMinSize = 24;
        t->resizeTextMaxSize = 56;
        t->raycastTarget = false;
        return go;
    });
}

// Builds the stage once as plain scene objects and returns handles to its root, camera and places.
// Order matters in two spots: the step numbers exist before the camera and get it near the end,
// and the root is switched off last.
PodiumStage BuildPodium() {
    PodiumStage stage;
    auto* root = engine::GameObject::Create("Podium");
    root->transform()->setPosition(STAGE_ORIGIN);
    stage.root = root;
    engine::Transform* tr = root->transform();

    // The box is exactly 1 high, so a step's y scale is also its height in world units. At 1.9
    // wide and 2.1 apart, the steps keep a gap of 0.2.
    auto box = engine::Mesh::RoundedBox({1.9f, 1.0f, 1.5f}, 0.12f, 3);
    auto disc = engine::Mesh::Cylinder(0.5f, 1.0f, 48);
    // Centred at y = -0.5 and 1 high, the disc has its top at y = 0, where the steps stand.
    MakeBlock("Floor", tr, disc, Color{0.48f, 0.40f, 0.86f, 1}, {0.9f, -0.5f, 1.0f}, {15.0f, 1.0f, 9.0f});
    MakeBlock("Backdrop", tr, engine::Mesh::Box(), Color{0.36f, 0.28f, 0.70f, 1}, {0.9f, 3.0f, 6.0f}, {40.0f, 12.0f, 0.5f});

    // Steps: 2nd left, 1st in the middle, 3rd right, 4th low at the far right.
    struct Step {
        float x, height;
        Color color;
    };
    std::vector<Canvas*> numbers;
    // The index is the place minus one, so the winner's entry comes first although it stands in
    // the middle. The places list handed to the results menu keeps this order.
    const Step steps[4] = {
        {0.0f, 1.15f, Color{1.00f, 0.82f, 0.25f, 1}},   // gold
        {-2.1f, 0.80f, Color{0.66f, 0.70f, 0.84f, 1}},  // silver, dark enough for its white number under any arena light
        {2.1f, 0.62f, Color{0.93f, 0.58f, 0.35f, 1}},   // bronze
        {4.2f, 0.44f, Color{0.60f, 0.56f, 0.90f, 1}},
    };
    for (int i = 0; i < 4; ++i) {
        const Step& s = steps[i];
        // The box is centred on its own origin, so raising it by half its height puts its base on
        // the floor. For 2nd place, 0.80 high, the centre is at 0.40 and the top at 0.80, which is
        // where the place marker goes.
        engine::GameObject* block =
            MakeBlock("Step" + std::to_string(i + 1), tr, box, s.color, {s.x, s.height * 0.5f, 0}, {1, s.height, 1});
        (void)block;
        // Steps are scaled in height only; the number and place sit on an unscaled holder.
        auto* holder = engine::GameObject::Create("Place" + std::to_string(i + 1) + "Holder", tr);
        holder->transform()->setLocalPosition({s.x, 0, 0});
        numbers.push_back(StepNumber(holder->transform(), s.height, i + 1));
        auto* place = engine::GameObject::Create("Place" + std::to_string(i + 1), holder->transform());
        place->transform()->setLocalPosition({0, s.height, 0});
        stage.places.push_back(place->transform());
    }

    // A child of the stage, so it goes dark with the root and adds nothing to the arena's lighting
    // during the match.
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
    // The same colour as the Backdrop block, so a view that reaches past the block's edges runs on
    // in a matching tone.
    cam->backgroundColor = Color{0.36f, 0.28f, 0.70f, 1};
    auto* fit = camGo->AddComponent<StageCameraFit>();
    // The stage keeps to the middle 60% of the screen's width, between the score and reward cards.
    fit->_target = STAGE_ORIGIN + Vector3{1.0f, 1.9f, 0.0f};
    // The steps reach from x = -3.05 to 5.15, about 4.1 to each side of the target at x = 1. Of
    // this half width, 60% is 4.56, so all four fit in the middle with a little to spare.
    fit->_halfWidth = 7.6f;
    fit->_halfHeight = 3.9f;
    stage.camera = cam;
    // Done here because the numbers were made before the camera existed.
    for (Canvas* c : numbers) c->worldCamera = cam;

    // Switched off last, so the stage's camera and light stay idle until the root is activated.
    root->SetActive(false);
    return stage;
}

MenuTemplate EndGameMenuPrefab(const PodiumStage& stage) {
    // The stage is captured by copy because the builder may run after the caller's own PodiumStage
    // is gone: in BuildMenuInGame it is a local variable.
    return uistyle::MenuPrefab<EndGameMenu>("EndGameMenu", [stage](EndGameMenu* m, engine::Transform* root) {
        // The stage's picture fills the screen under everything else and hides the arena's own UI.
        RectTransform* pictureRt = uistyle::MakeStretched("Podium", root);
        auto* picture = pictureRt->gameObject()->AddComponent<RawImage>();
        picture->raycastTarget = true;  // taps stop here, not on the seat blocks below
        auto* screen = pictureRt->gameObject()->AddComponent<ScreenPicture>();
        screen->_camera = stage.camera;
        screen->_image = picture;
        // The menu gets pointers to the one stage already in the scene and does not build its own,
        // so that stage has to outlive the menu's use of it.
        m->_podium = stage.root.get();
        m->_podiumCamera = stage.camera.get();
        // Keeps the order of BuildPodium, with index 0 for first place.
        for (const auto& place : stage.places) m->_placesSpawners.push_back(place.get());
        m->_winRuntimeAnimatorController = PodiumWinController();
        m->_loseRuntimeAnimatorController = PodiumLoseController();
        m->_playerNameTMPPrefab = NameLabelPrefab();

        // Title ribbon, top left: the coin bar takes the top right.
        Image* ribbon = uistyle::MakePanel("Ribbon", root, uistyle::ORANGE, {0, 1}, {340, -88}, {580, 124}, 10.0f);
        uistyle::MakeLabel("Title", ribbon->transform()->Find("Face"), "strResults", uistyle::TITLE_SIZE);

        // Score card at the left, reward card at the right, the podium between them.
        Image* scores = uistyle::MakePanel("EndGameScores", root, uistyle::PILL, {0, 0.5f}, {190, -10}, {260, 420}, 0.0f);
        scores->raycastTarget = false;
        auto* column = scores->gameObject()->AddComponent<EndGameScores>();
        Text* head = uistyle::MakeLabel("ScoreTitle", scores->transform(), "strScore", uistyle::SMALL_SIZE + 6);
        // Anchored to both top corners with a width delta of 0, the heading is as wide as the
        // card. It is 70 high and centred 40 below the top, so it ends at -75, just above the
        // first row.
        head->rectTransform()->SetAnchors({0, 1}, {1, 1});
        head->rectTransform()->setSizeDelta({0, 70});
        head->rectTransform()->setAnchoredPosition({0, -40});
        // Rows are centred at -120, -200, -280 and -360. Being 72 high they leave gaps of 8, and
        // the last one ends at -396, inside the card's 420.
        for (int i = 0; i < 4; ++i) {
            RectTransform* row = uistyle::MakeRect("Score" + std::to_string(i + 1), scores->transform(), {0.5f, 1},
                                                   {0, -120.0f - 80.0f * i}, {200, 72});
            // The seat colour is only a starting value: EndGameScores::Init recolours the line to
            // match the player shown in it, whose seat may differ from the row's index.
            Text* t = UIFactory::CreateText("ScoreText", row, "0", 60, SEATS[i], TextAnchor::MiddleCenter, FontStyle::Bold);
            t->rectTransform()->StretchToParent();
            t->raycastTarget = false;
            // Only the score texts are filled in here. _textsSymbol stays empty, and Init then
            // skips the symbols.
            column->_textsScore.push_back(t);
        }
        m->_endGameScores = column;

        Image* reward = uistyle::MakePanel("Reward", root, uistyle::PILL, {1, 0.5f}, {-200, -10}, {300, 340}, 0.0f);
        reward->raycastTarget = false;
        Text* rewardLabel = uistyle::MakeLabel("RewardLabel", reward->transform(), "strReward", uistyle::SMALL_SIZE + 6);
        rewardLabel->rectTransform()->SetAnchors({0, 1}, {1, 1});
        rewardLabel->rectTransform()->setSizeDelta({0, 70});
        rewardLabel->rectTransform()->setAnchoredPosition({0, -40});
        uistyle::MakeResourceIcon("CoinIcon", reward->transform(), "coin", {0.5f, 0.5f}, {0, 10}, {150, 150});
        Text* coins = UIFactory::CreateText("CoinsText", reward->transform(), "0", 88, uistyle::COIN, TextAnchor::MiddleCenter,
                                            FontStyle::Bold);
        // Anchor and pivot both sit on the bottom edge, so the text box grows upwards from there
        // and covers 14 to 124 above the card's bottom. Overflow lets a long amount run past the
        // sides instead of wrapping.
        coins->rectTransform()->SetAnchors({0, 0}, {1, 0});
        coins->rectTransform()->setPivot({0.5f, 0});
        coins->rectTransform()->setSizeDelta({0, 110});
        coins->rectTransform()->setAnchoredPosition({0, 14});
        coins->setHorizontalOverflow(HorizontalWrapMode::Overflow);
        coins->raycastTarget = false;
        m->_coinsText = coins;

        // Buttons: replay, collect, collect x3 (the video).
        m->_replayBtn = uistyle::MakeButton("ReplayBtn", root, "strReplay", uistyle::PURPLE, {0.5f, 0}, {-470, 108},
                                            {330, 124}, 46);
        // Measured from the screen's centre line, the three buttons cover -635 to -305, -270 to
        // 130 and 160 to 620. A wider button therefore needs its neighbours moved as well.
        m->_menuBtn = uistyle::MakeButton("MenuBtn", root, "strCollect", uistyle::WHITE, {0.5f, 0}, {-70, 108},
                                          {400, 124}, 48, uistyle::TEXT_DARK);
        m->_collectXBtn = uistyle::MakeButton("CollectXBtn", root, "strCollectX3", uistyle::ORANGE, {0.5f, 0},
                                              {390, 108}, {460, 136}, 52);
    });
}

MenuTemplate XpMenuPrefab() {
    return uistyle::MenuPrefab<XpMenu>("XpMenu", [](XpMenu* m, engine::Transform* root) {
        // A dark pill with the fill bar, the level star overhanging its left end.
        Image* pill = uistyle::MakePanel("XpPill", root, uistyle::PILL, {0, 1}, {250, -70}, {330, 92}, 0.0f);
        pill->setCornerRoundness(0.5f);
        if (auto* f = pill->transform()->Find("Face")) f->gameObject()->GetComponent<Image>()->setCornerRoundness(0.5f);
        pill->raycastTarget = false;
        // The track runs from 70 to 300 along the pill and the star from -48 to 76, so the star,
        // created later, covers the bar's left end.
        RectTransform* track = uistyle::MakeRect("Track", pill->transform(), {0, 0.5f}, {185, 0}, {230, 34});
        auto* trackImg = track->gameObject()->AddComponent<Image>();
        trackImg->setColor(Color{1, 1, 1, 0.18f});
        trackImg->setCornerRoundness(0.5f);
        trackImg->raycastTarget = false;
        auto* fill = UIFactory::CreateImage("ProgressImage", track, uistyle::VIOLET, 0.0f);
        fill->setColor(Color{0.55f, 0.86f, 0.35f, 1});
        fill->rectTransform()->StretchToParent();
        // A filled image shows a share of its width without being resized: an amount of 0.25 would
        // show 57.5 of the track's 230. It starts empty, and the image is handed to the menu
        // below.
        fill->setType(Image::Type::Filled);
        fill->setFillMethod(Image::FillMethod::Horizontal);
        fill->setFillOrigin(0);
        fill->setCornerRoundness(0.5f);
        fill->setFillAmount(0.0f);
        fill->raycastTarget = false;
        m->_progressImage = fill;

        ResourceIconView* star = uistyle::MakeResourceIcon("XpIconImage", pill->transform(), "xp", {0, 0.5f}, {14, 2}, {124, 124});
        m->_xpIconImage = star->GetComponent<Image>();
        Text* level = UIFactory::CreateText("LevelText", star->transform(), "1", 46, uistyle::WHITE, TextAnchor::MiddleCenter,
                                            FontStyle::Bold);
        level->rectTransform()->StretchToParent();
        level->rectTransform()->setOffsetMin({0, -4});
        level->raycastTarget = false;
        m->_levelText = level;
        m->_flyCoinPrefab = coremenus::FlyCoinPrefab();
        m->_fakeTestTransform = uistyle::MakeRect("FakeTest", root, {0.5f, 0.5f}, {0, 0}, {10, 10});
    }, {0.0f, 1.0f});
}

MenuTemplate IncLevelMenuPrefab() {
    return uistyle::MenuPrefab<IncLevelMenu>("IncLevelMenu", [](IncLevelMenu* m, engine::Transform* root) {
        m->_needHideOtherMenus = false;
        uistyle::MakeDim(root);
        Image* panel = uistyle::MakePanel("Panel", root, uistyle::WHITE, {0.5f, 0.5f}, {0, -10}, {820, 700}, 12.0f);
        engine::Transform* face = panel->transform()->Find("Face");
        Image* ribbon = uistyle::MakePanel("Ribbon", face, uistyle::ORANGE, {0.5f, 1}, {0, 0}, {600, 140}, 8.0f);
        uistyle::MakeLabel("Title", ribbon->transform()->Find("Face"), "strLevelUp", uistyle::TITLE_SIZE);
        ResourceIconView* star = uistyle::MakeResourceIcon("Star", face, "xp", {0.5f, 0.5f}, {0, 40}, {280, 280});
        Text* level = UIFactory::CreateText("LevelText", star->transform(), "1", 110, uistyle::WHITE, TextAnchor::MiddleCenter,
                                            FontStyle::Bold);
        level->rectTransform()->StretchToParent();
        level->rectTransform()->setOffsetMin({0, -8});
        level->setHorizontalOverflow(HorizontalWrapMode::Overflow);
        level->raycastTarget = false;
        m->_levelText = level;
        Text* multiplier = uistyle::MakeLabel("CoinsMultiplierText", face, "strCoinsMultiplier", uistyle::BODY_SIZE,
                                              uistyle::TEXT_DARK, TextAnchor::MiddleCenter, true, false);
        // Stretched along the bottom with a width delta of -80, the line keeps 40 free at each
        // side of the 820 wide card. It covers 170 to 230 above the bottom, between the button,
        // which ends at 161, and the star, which begins at 250.
        multiplier->rectTransform()->SetAnchors({0, 0}, {1, 0});
        multiplier->rectTransform()->setSizeDelta({-80, 60});
        multiplier->rectTransform()->setAnchoredPosition({0, 200});
        m->_coinsMultiplierText = multiplier;
        m->_closeBtn = uistyle::MakeButton("CloseBtn", face, "strOk", uistyle::ORANGE, {0.5f, 0}, {0, 96}, {420, 130});
    });
}

// Appends to the catalogue it is given and keeps what is already there, so a second call on the
// same data would list both menus twice.
void AddMainSceneMenus(MenusData& data) {
    data.LinkMenusPrefabs.push_back(XpMenuPrefab());
    data.MenusPrefabs.push_back(IncLevelMenuPrefab());
}

std::shared_ptr<MenusData> MenuInGameCatalogue(const PodiumStage& stage) {
    auto data = std::make_shared<MenusData>();
    data->StartMenu = GameMenuPrefab();
    // The start menu is listed as well as set, using the template made on the line above, so
    // StartMenu has to be assigned first.
    data->MenusPrefabs = {data->StartMenu, PauseMenuPrefab(), EndGameMenuPrefab(stage)};
    data->LinkMenusPrefabs = {coremenus::CoinsMenuPrefab()};
    return data;
}

}  // namespace ingame

#include "shared/scenes/SceneKit.h"
#include "menus/core/MenusController.h"
#include "menus/ingame/MatchMenusLink.h"

namespace ingame {

void BuildMenuInGame() {
    // Comes first because the catalogue below copies the stage's handles into the results prefab.
    const PodiumStage stage = BuildPodium();
    // Above the seat blocks of the mini-game scene.
    auto* canvas = scenekit::MakeCanvas("GameMenuCanvas", 20);
    auto* controllerRt = scenekit::MakeStretched("MenusController", canvas->transform());
    auto* menus = scenekit::MakeStretched("Menus", controllerRt);
    // The coin bar draws over the results screen it belongs to.
    auto* links = scenekit::MakeStretched("LinkMenus", controllerRt);
    auto* controller = controllerRt->gameObject()->AddComponent<MenusController>();
    controller->_menusParent = menus;
    controller->_linkMenusParent = links;
    // The prefabs in this catalogue and the podium come from the same call, so the results menu
    // shows the stage built above.
    controller->_menusData = MenuInGameCatalogue(stage);
    controllerRt->gameObject()->AddComponent<MatchMenusLink>();
}

}  // namespace ingame
