/*
 * Builds the settings screen in code: a card with four switch rows, a language row, the privacy
 * button and the version text, with a back button and title outside it. Each created control is
 * stored in the matching SettingsMenu field, which is how the menu finds it later. The switches
 * share one animator controller whose clips address child objects by name, so the names given in
 * MakeSwitch and Slide must agree. Texts created with an empty string are filled by the menu at
 * run time.
 */
#include "menus/settings/SettingsMenuPrefab.h"

#include <algorithm>

#include "menus/core/MenuAnimations.h"
#include "menus/core/MenuIcons.h"
#include "menus/core/MenuStyle.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "menus/settings/SettingsMenu.h"
#include "menus/settings/SwitchSettingButton.h"

using namespace engine::ui;
using engine::Transform;
using engine::Vector2;

namespace settingsmenu {

namespace {

// How far the knob's centre moves to either side of the middle. On a 128 wide track, a 54 wide
// knob at 32 reaches 32 + 27 = 59 of 64, leaving a gap of 5, the same as above and below it in the
// 64 high track.
constexpr float KNOB_X = 32.0f;
constexpr Vector2 ROW_SIZE{780, 112};
constexpr engine::Color GREEN = uistyle::SEATS[2];

// Relies on the Face/Label path inside a button; returns null when the button or the path is
// missing, and Row then leaves the text layout alone.
Text* Label(Button* b) {
    Transform* t = b ? b->transform()->Find("Face/Label") : nullptr;
    return t ? t->gameObject()->GetComponent<Text>() : nullptr;
}

// A wide row button: its name on the left, room on the right for a switch or a value.
Button* Row(const std::string& name, Transform* parent, const std::string& key, engine::Color face, float y) {
    Button* b = uistyle::MakeButton(name, parent, key, face, {0.5f, 1}, {0, y}, ROW_SIZE, 44);
    b->GetComponent<Image>()->setColor(engine::Color::Lerp(face, {0, 0, 0, 1}, 0.3f));  // the darker lower edge
    if (Text* label = Label(b)) {
        label->setAlignment(TextAnchor::MiddleLeft);
        label->rectTransform()->setOffsetMin({44, 0});
        label->rectTransform()->setOffsetMax({-220, 0});
    }
    return b;
}

// Makes a clip ending in the given state. With seconds above 0 it starts from the opposite state:
// on moves the knob from -32 to 32 and the fill's alpha from 0 to 1. With 0 seconds both keys hold
// the end value, so the switch snaps.
std::shared_ptr<engine::AnimationClip> Slide(const char* name, bool on, float seconds) {
    auto clip = engine::AnimationClip::Create(name);
    const float from = on ? -KNOB_X : KNOB_X, to = on ? KNOB_X : -KNOB_X;
    // The floor of 0.01 keeps the second key later than the first when seconds is 0; the curve and
    // the clip length use the same floor.
    clip->SetPositionKeys("Knob", {{0.0f, {seconds > 0 ? from : to, 0, 0}}, {std::max(seconds, 0.01f), {to, 0, 0}}},
                          engine::CurveInterpolation::Smooth);
    // The start alpha in the four cases: sliding on 0, sliding off 1, snapping on 1, snapping off
    // 0. In the snapping cases that equals the end alpha.
    clip->SetFloatCurve("Fill", menuanim::ALPHA_PROPERTY,
                        engine::AnimationCurve::EaseInOut(0.0f, (seconds > 0) == on ? 0.0f : 1.0f, std::max(seconds, 0.01f),
                                                          on ? 1.0f : 0.0f));
    clip->setLength(std::max(seconds, 0.01f));
    return clip;
}

}  // namespace

// Built on the first call and shared by every switch afterwards, so a change to its states or
// clips affects all of them. The UI float properties are registered before the clips that animate
// alpha are made.
std::shared_ptr<engine::AnimatorController> SwitchController() {
    static auto controller = [] {
        menuanim::RegisterUiFloatProperties();
        auto c = std::make_shared<engine::AnimatorController>("settingsSwitch");
        // The first word after the switch appears snaps it into place; later ones slide.
        c->AddState("idle");
        c->AddState("onNow", Slide("onNow", true, 0.0f));
        c->AddState("offNow", Slide("offNow", false, 0.0f));
        c->AddState("on", Slide("on", true, SWITCH_SECONDS));
        c->AddState("off", Slide("off", false, SWITCH_SECONDS));
        c->AddTrigger("on");
        c->AddTrigger("off");
        c->AddTransition("idle", "onNow").If("on");
        c->AddTransition("idle", "offNow").If("off");
        // Each resting look is left only by the opposite word, so repeating the current state does
        // not replay a slide. For example, "on" has no transition out of onNow or on.
        for (const char* from : {"offNow", "off"}) c->AddTransition(from, "on").If("on");
        for (const char* from : {"onNow", "on"}) c->AddTransition(from, "off").If("off");
        return c;
    }();
    return controller;
}

// The children must be called Fill and Knob, since the clips from Slide look them up by those
// names. None of the images takes raycasts, so a tap on the switch is left to the row button
// beneath it.
SwitchSettingButton* MakeSwitch(Transform* parent) {
    RectTransform* rt = uistyle::MakeRect("Switch", parent, {1, 0.5f}, {-100, 0}, {128, 64});
    Image* track = UIFactory::CreateImage("Track", rt, {0.05f, 0.04f, 0.14f, 0.35f});
    track->rectTransform()->StretchToParent();
    track->setCornerRoundness(0.5f);
    track->raycastTarget = false;
    Image* fill = UIFactory::CreateImage("Fill", rt, GREEN);
    fill->rectTransform()->StretchToParent();
    fill->setCornerRoundness(0.5f);
    fill->raycastTarget = false;
    // The group gives the clips an alpha to drive. It starts at 0 and the knob at -KNOB_X, so the
    // switch looks off until its first trigger.
    auto* group = fill->gameObject()->AddComponent<CanvasGroup>();
    group->alpha = 0.0f;
    Image* knob = UIFactory::CreateImage("Knob", rt, uistyle::WHITE);
    knob->rectTransform()->setSizeDelta({54, 54});
    knob->rectTransform()->setAnchoredPosition({-KNOB_X, 0});
    knob->setCornerRoundness(0.5f);
    knob->raycastTarget = false;
    auto* animator = rt->gameObject()->AddComponent<engine::Animator>();
    // Unscaled time keeps the switch moving while game time is stopped.
    animator->updateMode = engine::AnimatorUpdateMode::UnscaledTime;
    animator->keepAnimatorStateOnDisable = true;
    animator->setRuntimeAnimatorController(SwitchController());
    auto* look = rt->gameObject()->AddComponent<SwitchSettingButton>();
    look->_animator = animator;
    return look;
}

Button* MakeBackButton(Transform* root) {
    Button* b = uistyle::MakeButton("CloseBtn", root, "", uistyle::WHITE, {0, 1}, {110, -92}, {124, 124});
    // Both the button's own image and its Face are rounded, because the lower edge would otherwise
    // show square corners behind the round face. Half roundness on a 124 x 124 square gives a
    // circle.
    for (Image* img : {b->GetComponent<Image>(), b->transform()->Find("Face")->gameObject()->GetComponent<Image>()})
        img->setCornerRoundness(0.5f);
    uistyle::MakeIcon("Icon", b->transform()->Find("Face"), menuicons::Back(), {0.5f, 0.5f}, {0, 0}, {62, 62},
                      uistyle::TEXT_DARK);
    return b;
}

void MakeTitle(Transform* root, const char* key) {
    Text* title = uistyle::MakeLabel("TitleText", root, key, 76, uistyle::WHITE);
    // Anchored across the full top edge, so the width follows the parent: a size delta of -400
    // leaves 200 free on each side, and a 1920 wide parent gives a 1520 wide title.
    title->rectTransform()->SetAnchors({0, 1}, {1, 1});
    title->rectTransform()->setPivot({0.5f, 1});
    title->rectTransform()->setSizeDelta({-400, 140});
    title->rectTransform()->setAnchoredPosition({0, -22});
}

MenuTemplate SettingsMenuPrefab() {
    return uistyle::MenuPrefab<SettingsMenu>("SettingsMenu", [](SettingsMenu* m, Transform* root) {
        m->_closeBtn = MakeBackButton(root);
        MakeTitle(root, "strSettings");

        Image* card = uistyle::MakePanel("Card", root, uistyle::PILL, {0.5f, 0.5f}, {0, -50}, {880, 846}, 0.0f);
        card->raycastTarget = false;
        card->setCornerRoundness(0.07f);
        if (auto* f = card->transform()->Find("Face")) f->gameObject()->GetComponent<Image>()->setCornerRoundness(0.07f);
        Transform* face = card->transform()->Find("Face");
        // Content goes on the panel's Face when there is one, otherwise straight on the card.
        Transform* body = face ? face : card->transform();
        // The rows are 112 high and step down by 126, which leaves gaps of 14. The language row
        // steps by 142, so a gap of 30 sets it apart from the switches.
        m->_soundBtn = Row("SoundBtn", body, "strSound", uistyle::PURPLE, -106);
        m->_musicBtn = Row("MusicBtn", body, "strMusic", uistyle::PURPLE, -232);
        m->_vibrationBtn = Row("VibrationBtn", body, "strVibration", uistyle::PURPLE, -358);
        m->_phonesBtn = Row("PhonesBtn", body, "strPhones", uistyle::PURPLE, -484);
        // Each switch sits below its row button, where SettingsMenu::SetSwitch searches the
        // children for it.
        for (Button* b : {m->_soundBtn, m->_musicBtn, m->_vibrationBtn, m->_phonesBtn}) MakeSwitch(b->transform()->Find("Face"));

        m->_languageBtn = Row("LanguageBtn", body, "strLanguage", uistyle::ORANGE, -626);
        // Empty until RefreshLanguageTitle writes the current language's title.
        Text* current = uistyle::MakeLabel("CurrentLanguage", m->_languageBtn->transform()->Find("Face"), "", 40,
                                           uistyle::WHITE, TextAnchor::MiddleRight, false, false);
        current->rectTransform()->setOffsetMin({400, 0});
        current->rectTransform()->setOffsetMax({-44, 0});
        m->_languageTitleText = current;

        m->_privacyPolicyBtn = uistyle::MakeButton("PrivacyPolicyBtn", body, "strPrivacyPolicy", uistyle::VIOLET,
                                                   {0.5f, 0}, {0, 118}, {460, 80}, 32);
        m->_versionText = uistyle::MakeLabel("VersionText", body, "", 30, {1, 1, 1, 0.6f}, TextAnchor::MiddleCenter, false, false);
        // Stretched along the bottom edge with its pivot at the bottom, so the text box covers 20
        // to 70 above that edge at any card width.
        m->_versionText->rectTransform()->SetAnchors({0, 0}, {1, 0});
        m->_versionText->rectTransform()->setPivot({0.5f, 0});
        m->_versionText->rectTransform()->setSizeDelta({0, 50});
        m->_versionText->rectTransform()->setAnchoredPosition({0, 20});

        // Just under the card, over the backdrop: outlined like every text there.
        Text* note = uistyle::MakeLabel("PhonesNote", card->transform(), "strPhonesNoNetwork", 34, uistyle::WHITE,
                                        TextAnchor::MiddleCenter, true, false);
        // Hung by its top centre from the card's bottom edge, so it covers 4 to 60 below the card.
        // It is a child of the card and not of body, which keeps it out of the card's face.
        note->rectTransform()->SetAnchors({0.5f, 0}, {0.5f, 0});
        note->rectTransform()->setPivot({0.5f, 1});
        note->rectTransform()->setSizeDelta({1000, 56});
        note->rectTransform()->setAnchoredPosition({0, -4});
        // Best fit lets a longer translation shrink from 34 down to 20 to stay within the 1000 x
        // 56 box.
        note->setResizeTextForBestFit(true);
        note->resizeTextMinSize = 20;
        note->resizeTextMaxSize = 34;
        note->setOutline(uistyle::TEXT_DARK, 3.0f);
        note->raycastTarget = false;
        m->_phonesNote = note->gameObject();
        // Hidden from the start; ClickSwitch shows it when the phones switch fails to turn on.
        note->gameObject()->SetActive(false);
    });
}

}  // namespace settingsmenu
