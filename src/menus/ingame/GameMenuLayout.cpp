// The match overlay: the pause button, the match timer and the 3-2-1 countdown.
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "framework/localization/LocalizedTextView.h"
#include "menus/core/MenuStyle.h"
#include "menus/ingame/GameMenu.h"
#include "menus/ingame/GameTimer.h"
#include "menus/ingame/InGameMenus.h"
#include "menus/ingame/PreGameTimer.h"
#include "shared/party/CornerBlocks.h"
#include "shared/party/SeatControls.h"

using namespace engine::ui;
using engine::Color;
using engine::Vector2;
using engine::Vector3;

namespace ingame {

namespace {

// The countdown widget: one child per step, each with its own canvas group so it can fade.
PreGameTimer* MakeCountdown(engine::Transform* parent) {
    RectTransform* rt = uistyle::MakeRect("PreGameTimer", parent, {0.5f, 0.5f}, {0, 40}, {700, 420});
    const char* labels[4] = {"3", "2", "1", ""};
    const char* names[4] = {"Count3", "Count2", "Count1", "CountGo"};
    for (int i = 0; i < 4; ++i) {
        RectTransform* step = uistyle::MakeStretched(names[i], rt);
        step->gameObject()->AddComponent<CanvasGroup>();
        const int size = i < 3 ? 330 : 230;
        // "GO!" in the primary orange: sunflower would sink into sand floors.
        Text* t = uistyle::MakeShadowedText("Text", step, labels[i], size, i < 3 ? uistyle::SEATS[i] : uistyle::ORANGE, 14);
        // A dark outline keeps a seat-coloured digit readable on a floor or target of its own colour.
        t->setOutline(uistyle::INDIGO, 9.0f);
        // The drop has its own group: it is out while the digit fades, or it would show through it.
        step->Find("TextShadow")->gameObject()->AddComponent<CanvasGroup>();
        if (i == 3) {
            // "GO!" in the player's language.
            auto* view = t->gameObject()->AddComponent<org::quorvel::framework::LocalizedTextView>();
            view->_txt = t;
            view->_toUpper = true;
            view->_localKey = "strGo";
            auto* sv = step->Find("TextShadow")->gameObject()->AddComponent<org::quorvel::framework::LocalizedTextView>();
            sv->_txt = step->Find("TextShadow")->gameObject()->GetComponent<Text>();
            sv->_toUpper = true;
            sv->_localKey = "strGo";
        }
        step->gameObject()->SetActive(false);
    }
    auto* timer = rt->gameObject()->AddComponent<PreGameTimer>();
    auto* animator = rt->gameObject()->AddComponent<engine::Animator>();
    animator->setRuntimeAnimatorController(CountdownController());
    return timer;
}

// Keeps the clock where MatchClockRect says, for the match's blocks as they are now.
class ClockPlacement : public engine::Component {
public:
    void OnEnable() override { Apply(); }
    void LateUpdate() override { Apply(); }

private:
    void Apply() {
        auto* rt = dynamic_cast<RectTransform*>(transform());
        auto* parent = rt ? dynamic_cast<RectTransform*>(rt->parent()) : nullptr;
        if (!parent) return;
        if (!_blocks)
            if (engine::GameObject* controls = engine::GameObject::Find("SeatControls"))
                _blocks = controls->GetComponent<content::party::CornerBlocksLayout>();
        const content::party::CornerBlocksLayout* blocks = _blocks.get();
        const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
        const engine::Rect clock =
            content::party::MatchClockRect(content::party::MatchArea(), w, h, blocks ? blocks->scoreOrLives() : true);
        engine::Vector3 c[4];
        parent->GetWorldCorners(c);  // c[1]: the parent's top-left
        const float scale = parent->lossyScale().y > 1e-6f ? parent->lossyScale().y : 1.0f;
        rt->setAnchoredPosition({0, -(c[1].y - clock.center().y) / scale});
    }
    engine::Ref<content::party::CornerBlocksLayout> _blocks;
};

GameTimer* MakeGameTimer(engine::Transform* parent) {
    Image* pill = uistyle::MakePanel("GameTimer", parent, uistyle::PILL, {0.5f, 1}, {0, -content::party::MATCH_CLOCK_Y},
                                     content::party::MATCH_CLOCK_SIZE, 0.0f);
    pill->gameObject()->AddComponent<ClockPlacement>();
    uistyle::Round(pill, 0.5f);
    pill->raycastTarget = false;
    // A small clock: a ring with one hand.
    Image* ring = uistyle::MakeRoundImage("Clock", pill->transform(), uistyle::WHITE, {0, 0.5f}, {52, 0}, {56, 56});
    uistyle::MakeRoundImage("Inner", ring->transform(), uistyle::PILL, {0.5f, 0.5f}, {0, 0}, {40, 40});
    RectTransform* hand = uistyle::MakeRect("Hand", ring->transform(), {0.5f, 0.5f}, {0, 7}, {6, 18});
    hand->gameObject()->AddComponent<Image>()->setColor(uistyle::ORANGE);
    Text* t = UIFactory::CreateText("Text", pill->transform(), "0", 60, uistyle::WHITE, TextAnchor::MiddleCenter, FontStyle::Bold);
    t->rectTransform()->StretchToParent();
    t->rectTransform()->setOffsetMin({70, 0});
    t->raycastTarget = false;
    auto* timer = pill->gameObject()->AddComponent<GameTimer>();
    timer->_txt = t;
    return timer;
}

}  // namespace

std::shared_ptr<engine::AnimatorController> CountdownController() {
    static std::shared_ptr<engine::AnimatorController> controller = [] {
        menuanim::RegisterUiFloatProperties();
        auto clip = engine::AnimationClip::Create("countdown");
        const char* names[4] = {"Count3", "Count2", "Count1", "CountGo"};
        const float T = COUNTDOWN_STEP_SECONDS;
        for (int i = 0; i < 4; ++i) {
            const float s = T * static_cast<float>(i);
            const bool last = i == 3;
            std::vector<std::pair<float, bool>> active = {{0.0f, false}, {s, true}};
            if (!last) active.push_back({s + T, false});
            clip->SetActiveKeys(names[i], active);
            clip->SetScaleKeys(names[i],
                               {{0.0f, {1.6f, 1.6f, 1}}, {s, {1.6f, 1.6f, 1}}, {s + 0.16f, {0.94f, 0.94f, 1}},
                                {s + 0.28f, {1, 1, 1}}, {s + T, {last ? 1.08f : 0.9f, last ? 1.08f : 0.9f, 1}}},
                               engine::CurveInterpolation::Smooth);
            // Solid for all but a blink at each end: a half-faded digit sinks into the arena.
            std::vector<engine::Keyframe> alpha = {{0.0f, 0.0f}, {s, 0.0f}, {s + 0.05f, 1.0f}, {s + T - 0.06f, 1.0f}};
            alpha.push_back({s + T, last ? 1.0f : 0.0f});
            clip->SetFloatCurve(names[i], menuanim::ALPHA_PROPERTY, engine::AnimationCurve(alpha));
            // The drop comes in once the digit is solid and goes before it starts to fade: two
            // translucent copies offset by the drop read as blocks, not as a digit.
            std::vector<engine::Keyframe> drop = {{0.0f, 0.0f}, {s + 0.05f, 0.0f}, {s + 0.1f, 1.0f}};
            if (last) {
                drop.push_back({s + T, 1.0f});
            } else {
                drop.push_back({s + T - 0.12f, 1.0f});
                drop.push_back({s + T - 0.06f, 0.0f});
            }
            clip->SetFloatCurve(std::string(names[i]) + "/TextShadow", menuanim::ALPHA_PROPERTY,
                                engine::AnimationCurve(drop));
            clip->AddEvent(s, last ? "CountGo" : "CountTick");
        }
        clip->AddEvent(COUNTDOWN_SECONDS, "EndAnimation");
        clip->setLength(COUNTDOWN_SECONDS);
        auto c = std::make_shared<engine::AnimatorController>("countdown");
        c->AddState("countdown", clip, false);
        return c;
    }();
    return controller;
}

MenuTemplate GameMenuPrefab() {
    return uistyle::MenuPrefab<GameMenu>("GameMenu", [](GameMenu* m, engine::Transform* root) {
        // The overlay lets taps through to the seat blocks except on its own button.
        m->_pauseBtn = uistyle::MakeButton("PauseBtn", root, "", uistyle::WHITE, {0.5f, 1}, {0, -78}, {118, 118}, 54,
                                           uistyle::TEXT_DARK);
        uistyle::Round(m->_pauseBtn, 0.5f);
        if (Text* label = uistyle::ButtonText(m->_pauseBtn)) label->setText("");
        // Two bars drawn, not typed, so they sit exactly in the middle.
        engine::Transform* face = m->_pauseBtn->transform()->Find("Face");
        for (float x : {-14.0f, 14.0f}) {
            RectTransform* bar = uistyle::MakeRect("Bar", face, {0.5f, 0.5f}, {x, 0}, {16, 46});
            auto* img = bar->gameObject()->AddComponent<Image>();
            img->setColor(uistyle::TEXT_DARK);
            img->setCornerRoundness(0.4f);
            img->raycastTarget = false;
        }
        m->_timers.push_back(MakeGameTimer(root));
        m->_preGameTimer = MakeCountdown(root);
    }, {0.5f, 1.0f});
}

}  // namespace ingame
