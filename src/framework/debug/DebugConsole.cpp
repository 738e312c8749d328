/*
 * Builds the whole debug console in code, as a tree of UI objects. DebugConsoleTemplate wraps
 * Build in a prefab; Build makes the canvas, the frame-time overlay and the sliding panel with its
 * grip, bar and two tabs, and the two panel builders fill the tabs. The behaviour sits in
 * framework components such as DebugView and DebugScrollView, which get pointers to the widgets
 * made here. Callbacks capture plain pointers into the same tree, so they rely on its parts living
 * together.
 */
#include "framework/debug/DebugConsole.h"

#include <string>
#include <vector>

#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIFactory.h"
#include "framework/debug/DebugPanels.h"
#include "framework/services/ads/RewardButtonView.h"
#include "framework/debug/DebugRightButton.h"
#include "framework/debug/DebugScrollView.h"
#include "framework/debug/DebugView.h"
#include "framework/debug/FPSManager.h"
#include "framework/scenes/SceneLoader.h"
#include "framework/widgets/DemoScene.h"

namespace content::debug {

using namespace engine;
using namespace engine::ui;
namespace fw = org::quorvel::framework;

namespace {

// kOff is the resting face of the filter and tab buttons, and kOn the colour of the "On" image
// laid over it.
const Color kPanel{0.08f, 0.08f, 0.14f, 0.92f};
const Color kBar{0.16f, 0.15f, 0.30f, 1.0f};
const Color kOn{1.0f, 0.54f, 0.24f, 1.0f};
const Color kOff{0.35f, 0.35f, 0.45f, 1.0f};

// With anchors that span the parent, size is a difference from the parent's size, so negative
// values are margins. The Logs area uses pos {0, -40} and size {-40, -180}: 20 free at each side,
// 90 + 40 = 130 at the top, which clears the 90 high bar, and 90 - 40 = 50 at the bottom.
RectTransform* Rect(const char* name, Transform* parent, Vector2 anchorMin, Vector2 anchorMax, Vector2 pos, Vector2 size) {
    auto* go = GameObject::Create<RectTransform>(name, parent);
    auto* rt = go->GetComponent<RectTransform>();
    rt->SetAnchors(anchorMin, anchorMax);
    rt->setAnchoredPosition(pos);
    rt->setSizeDelta(size);
    return rt;
}

// The frame-time and memory lines, refreshed every frame from the overlay's numbers.
class FpsLabels : public Component {
public:
    // BuildFpsOverlay sets both labels in the same call that adds this component, so they are
    // there before Update writes to them.
    Text* frame = nullptr;
    Text* memory = nullptr;
    void Update() override {
        fw::FPSManager* fps = fw::FPSManager::Instance();
        // Only the two label objects are switched, not the object this component sits on, so
        // Update keeps running and can show them again.
        const bool shown = fps && fps->showFPS && fps->gameObject()->activeInHierarchy();
        if (frame) frame->gameObject()->SetActive(shown);
        if (memory) memory->gameObject()->SetActive(shown);
        if (!shown) return;
        frame->setText(fps->FrameText());
        memory->setText(fps->MemoryText());
    }
};

// The text is stretched over its whole parent, so the alignment alone decides where it appears.
Text* Label(const char* name, Transform* parent, const std::string& s, int size, Color c, TextAnchor a = TextAnchor::MiddleCenter) {
    Text* t = UIFactory::CreateText(name, parent, s, size, c, a, FontStyle::Bold);
    t->rectTransform()->SetAnchors({0, 0}, {1, 1});
    t->rectTransform()->setSizeDelta({0, 0});
    return t;
}

// Anchor and pivot are both the top left corner, so pos is the button's own top left corner: x
// grows to the right and rows go down with negative y.
Button* SmallButton(const char* name, Transform* parent, const std::string& label, Color face, Vector2 pos, Vector2 size) {
    Button* b = UIFactory::CreateButton(name, parent, label, face, palette::White, 26);
    auto* rt = b->GetComponent<RectTransform>();
    rt->SetAnchors({0, 1}, {0, 1});
    rt->setPivot({0, 1});
    rt->setAnchoredPosition(pos);
    rt->setSizeDelta(size);
    return b;
}

// The overlay hangs on the root, beside the sliding panel and not inside it, so the frame numbers
// don't move away with the panel.
void BuildFpsOverlay(Transform* root) {
    auto* go = GameObject::Create<RectTransform>("FPS", root);
    go->AddComponent<fw::FPSManager>();
    auto* labels = go->AddComponent<FpsLabels>();
    auto* rt = go->GetComponent<RectTransform>();
    rt->SetAnchors({0, 1}, {0, 1});
    rt->setPivot({0, 1});
    rt->setAnchoredPosition({70, -85});
    rt->setSizeDelta({600, 90});
    labels->frame = UIFactory::CreateText("Frame", rt->transform(), "", 30, Color{1, 0, 0, 1}, TextAnchor::UpperLeft);
    labels->frame->rectTransform()->SetAnchors({0, 1}, {1, 1});
    labels->frame->rectTransform()->setPivot({0, 1});
    labels->frame->rectTransform()->setSizeDelta({0, 40});
    labels->memory = UIFactory::CreateText("Memory", rt->transform(), "", 30, Color{1, 0, 0, 1}, TextAnchor::UpperLeft);
    labels->memory->rectTransform()->SetAnchors({0, 1}, {1, 1});
    labels->memory->rectTransform()->setPivot({0, 1});
    // The second line starts 40 lower, just under the 40 high first one; both fit the 90 high box.
    labels->memory->rectTransform()->setAnchoredPosition({0, -40});
    labels->memory->rectTransform()->setSizeDelta({0, 40});
}

// Wires text from the DebugScrollView to the screen: the view reports new text through
// onTextChanged, and the filter buttons get a pointer to the view. viewOut gives the caller the
// view for its list of tabs.
void BuildLogsPanel(Transform* parent, fw::DebugScrollView*& viewOut) {
    auto* area = Rect("Logs", parent, {0, 0}, {1, 1}, {0, -40}, {-40, -180});
    auto* filters = Rect("Filters", area->transform(), {0, 1}, {1, 1}, {0, 0}, {0, 60});
    filters->setPivot({0.5f, 1});

    // Shifting by -35 and shrinking by 70 keeps the bottom edge in place and frees 70 at the top,
    // for the 60 high filter row and a gap of 10.
    auto* viewport = Rect("Viewport", area->transform(), {0, 0}, {1, 1}, {0, -35}, {0, -70});
    viewport->gameObject()->AddComponent<Image>()->setColor(Color{0, 0, 0, 0.35f});
    viewport->gameObject()->AddComponent<RectMask2D>();
    auto* contentRt = Rect("Content", viewport->transform(), {0, 1}, {1, 1}, {0, 0}, {-20, 0});
    // The content hangs from its top edge, so it grows downwards as the log gets longer.
    contentRt->setPivot({0.5f, 1});
    Text* text = UIFactory::CreateText("Text", contentRt->transform(), "", 24, palette::White, TextAnchor::UpperLeft,
                                       FontStyle::Normal);
    text->rectTransform()->SetAnchors({0, 0}, {1, 1});
    text->rectTransform()->setSizeDelta({0, 0});
    auto* scroll = viewport->gameObject()->AddComponent<ScrollRect>();
    scroll->content = contentRt;
    scroll->horizontal = false;

    auto* view = area->gameObject()->AddComponent<fw::DebugScrollView>();
    // The text must be set first, because preferredHeight is measured from it. A text 300 high
    // makes the content 320 high; the -20 repeats the width set above, which setSizeDelta would
    // otherwise overwrite.
    view->onTextChanged = [text, contentRt](const std::string& s) {
        text->setText(s);
        contentRt->setSizeDelta({-20, text->preferredHeight() + 20});
    };
    // A vertical position of 0 is the bottom of the scroll range, and 1 would be the top.
    view->onScrollToBottom = [scroll] { scroll->setVerticalNormalizedPosition(0.0f); };
    viewOut = view;

    struct TypeButton {
        fw::Log::LogType type;
        const char* label;
    };
    const TypeButton types[] = {{fw::Log::LogType::DEBUG, "DEBUG"},   {fw::Log::LogType::ERROR, "ERROR"},
                                {fw::Log::LogType::SUCCESS, "SUCCESS"}, {fw::Log::LogType::NOT_IMPLEMENTED, "NO_IMP"},
                                {fw::Log::LogType::IDEA, "IDEA"},     {fw::Log::LogType::TEMP, "TEMP"}};
    float x = 0;
    for (const auto& t : types) {
        // The button's own label is left empty and a new one is added after the "On" image, so
        // that the caption lies over the image and not under it.
        Button* b = SmallButton(t.label, filters->transform(), "", kOff, {x, 0}, {170, 56});
        auto* on = UIFactory::CreateImage("On", b->transform(), kOn, 14.0f);
        on->rectTransform()->SetAnchors({0, 0}, {1, 1});
        on->rectTransform()->setSizeDelta({0, 0});
        Label("Text", b->transform(), t.label, 24, palette::White);
        auto* typeButton = b->gameObject()->AddComponent<fw::DebugLogTypeButton>();
        typeButton->_logType = t.type;
        typeButton->_enabledGO = on->gameObject();
        typeButton->_debugScrollView = view;
        // Each button is 170 wide with a gap of 10. After six of them x is 1080, and CLEAR stands
        // at 1100, set a little apart.
        x += 180;
    }
    Button* clear = SmallButton("Clear", filters->transform(), "CLEAR", UIFactory::Darker(kOn), {x + 20, 0}, {170, 56});
    clear->onClick.Add([view] { view->ClearText(); });
}

// Builds the vibration buttons on top and the ad buttons below, and hands each button to the test
// panel component that uses it. panelOut receives the area's object for the tabs.
void BuildTestsPanel(Transform* parent, GameObject*& panelOut) {
    auto* area = Rect("Tests", parent, {0, 0}, {1, 1}, {0, -40}, {-40, -180});
    auto* vibro = area->gameObject()->AddComponent<fw::TestPanelSoundVibro>();
    const char* names[] = {"WARNING", "FAILURE", "SUCCESS", "LIGHT", "MEDIUM", "HEAVY", "DEFAULT", "VIBRATE", "SELECTION"};
    // Three columns, filled row by row: i = 4 gives column 1 and row 1, so {300, -80}. The integer
    // division i / 3 must stay inside its brackets, before the float factor. The last row ends at
    // -224, above the tap button at -260.
    for (int i = 0; i < 9; ++i)
        vibro->_buttons.push_back(
            SmallButton(names[i], area->transform(), names[i], palette::Violet, {(i % 3) * 300.0f, -(i / 3) * 80.0f}, {280, 64}));
    vibro->_tapButton = SmallButton("Tap", area->transform(), "LIGHT TAP", kOn, {0, -260}, {280, 64});
    SmallButton("WidgetsDemo", area->transform(), "WIDGETS", UIFactory::Darker(kOn), {600, -260}, {280, 64})
        ->onClick.Add([] {
            // The console would cover the demo it opens.
            if (auto* console = engine::FindObjectOfType<fw::DebugView>()) console->SlideTo(false);
            fw::scenes::SceneLoader::LoadScene(fw::widgets::DEMO_SCENE_NAME);
        });

    // The ads: the banner's four buttons, then one button per interstitial and rewarded ad unit.
    auto* ads = Rect("Ads", area->transform(), {0, 1}, {0, 1}, {0, -360}, {900, 400});
    ads->setPivot({0, 1});
    auto* panel = ads->gameObject()->AddComponent<fw::TestPanelAds>();
    const char* bannerNames[] = {"SHOW BANNER", "HIDE BANNER", "BANNER TOP", "BANNER BOTTOM"};
    // Holds the addresses of the panel's four fields so that the loop can fill them; the order
    // must match bannerNames, or a caption ends up on another button's action.
    engine::ui::Button** bannerButtons[] = {&panel->_showBanner, &panel->_hideBanner, &panel->_bannerTop,
                                            &panel->_bannerBottom};
    for (int i = 0; i < 4; ++i)
        *bannerButtons[i] = SmallButton(bannerNames[i], ads->transform(), bannerNames[i], palette::Indigo,
                                        {(i % 2) * 300.0f, -(i / 2) * 80.0f}, {280, 64});
    // Each pass adds one button of either kind, all in the column at x = 600. Rewarded ones sit
    // 240 lower, which is three rows of 80: for i = 1 the interstitial is at -80 and the rewarded
    // one at -320. Each kind goes into its own list, in order from top to bottom.
    for (int i = 0; i < 3; ++i) {
        for (bool reward : {false, true}) {
            Button* b = SmallButton(reward ? "Reward" : "Interstitial", ads->transform(), "", reward ? kOn : palette::Violet,
                                    {600.0f, -(i * 80.0f) - (reward ? 240.0f : 0.0f)}, {280, 64});
            auto* item = b->gameObject()->AddComponent<fw::TestAdButtonItem>();
            item->_type = reward ? fw::TestAdButtonItem::Type::REWARD : fw::TestAdButtonItem::Type::INTERSTITIAL;
            // The path depends on how UIFactory nests a button. If nothing is found, the item
            // keeps no label and a rewarded one also gets no RewardButtonView.
            if (auto* label = b->transform()->Find("Face/Label")) {
                item->_label = label->gameObject()->GetComponent<Text>();
                if (reward) {
                    // The CanvasGroup is added first, so it is already on the object when
                    // RewardButtonView joins it.
                    label->gameObject()->AddComponent<engine::ui::CanvasGroup>();
                    item->_rewardView = label->gameObject()->AddComponent<fw::services::RewardButtonView>();
                }
            }
            (reward ? panel->_buttonsReward : panel->_buttonsInterstitial).push_back(item);
            // Three buttons of each kind are made whatever the number of ad units, so they start
            // hidden and nothing here shows them.
            b->gameObject()->SetActive(false);
        }
    }
    panelOut = area->gameObject();
}

// Creates the parts from the outside in, because each needs its parent's transform. The tabs come
// last, since they need both finished panels.
GameObject* Build(Transform* parent) {
    auto* root = GameObject::Create<RectTransform>("DebugConsole", parent);
    // The whole tree hangs on this root, so keeping it across scene loads keeps the console and
    // the overlay.
    SceneManager::DontDestroyOnLoad(root);
    auto* canvas = root->AddComponent<Canvas>();
    canvas->sortingOrder = 30000;  // over every screen of the game
    auto* scaler = root->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    BuildFpsOverlay(root->transform());

    auto* panel = Rect("DebugView", root->transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto* view = panel->gameObject()->AddComponent<fw::DebugView>();
    // The full-screen panel holds both the grip and the main view, so moving this one rectangle
    // moves them together.
    view->_rt = panel;

    // The strip at the right edge of the panel: the handle, and the error badge.
    auto* grip = Rect("Grip", panel->transform(), {1, 0}, {1, 1}, {-30, 0}, {60, 0});
    grip->gameObject()->AddComponent<Image>()->setColor(Color{0.17f, 0.16f, 0.36f, 0.55f});
    auto* badge = grip->gameObject()->AddComponent<fw::DebugRightButton>();
    auto* errors = UIFactory::CreateText("Errors", grip->transform(), "", 26, Color{1, 0.3f, 0.3f, 1});
    errors->rectTransform()->SetAnchors({0, 1}, {1, 1});
    errors->rectTransform()->setPivot({0.5f, 1});
    errors->rectTransform()->setSizeDelta({0, 50});
    auto* exceptions = UIFactory::CreateText("Exceptions", grip->transform(), "", 26, Color{1, 0.8f, 0.2f, 1});
    exceptions->rectTransform()->SetAnchors({0, 1}, {1, 1});
    exceptions->rectTransform()->setPivot({0.5f, 1});
    exceptions->rectTransform()->setAnchoredPosition({0, -50});
    exceptions->rectTransform()->setSizeDelta({0, 50});
    // A count of zero gives an empty text, so a badge shows only when there is something to
    // report.
    badge->onBadgesChanged = [errors, exceptions](int e, int x) {
        errors->setText(e > 0 ? std::to_string(e) : "");
        exceptions->setText(x > 0 ? std::to_string(x) : "");
    };

    // Leaves the right 60 free for the grip: the width shrinks by 60 and the centre moves 30 to
    // the left, so the left edge stays in place.
    auto* main = Rect("MainView", panel->transform(), {0, 0}, {1, 1}, {-30, 0}, {-60, 0});
    main->gameObject()->AddComponent<Image>()->setColor(kPanel);
    view->_mainView = main->gameObject();
    auto* bar = Rect("Bar", main->transform(), {0, 1}, {1, 1}, {0, 0}, {0, 90});
    bar->setPivot({0.5f, 1});
    bar->gameObject()->AddComponent<Image>()->setColor(kBar);
    view->_timeText = UIFactory::CreateText("Time", bar->transform(), "00:00", 36, palette::White, TextAnchor::MiddleRight);
    view->_timeText->rectTransform()->SetAnchors({0, 0}, {1, 1});
    view->_timeText->rectTransform()->setSizeDelta({-40, 0});

    fw::DebugScrollView* logs = nullptr;
    BuildLogsPanel(main->transform(), logs);
    GameObject* tests = nullptr;
    BuildTestsPanel(main->transform(), tests);

    auto* tabs = main->gameObject()->AddComponent<fw::DebugToggleGroup>();
    float x = 20;
    // The order of the names must match _panels below: toggle 0 is LOGS with the logs area, toggle
    // 1 is TESTS with the tests area.
    for (const char* name : {"LOGS", "TESTS"}) {
        auto* go = GameObject::Create<RectTransform>(name, bar->transform());
        auto* rt = go->GetComponent<RectTransform>();
        rt->SetAnchors({0, 0.5f}, {0, 0.5f});
        rt->setPivot({0, 0.5f});
        rt->setAnchoredPosition({x, 0});
        rt->setSizeDelta({200, 64});
        auto* face = go->AddComponent<Image>();
        face->setColor(kOff);
        auto* on = UIFactory::CreateImage("On", rt->transform(), kOn, 14.0f);
        on->rectTransform()->SetAnchors({0, 0}, {1, 1});
        on->rectTransform()->setSizeDelta({0, 0});
        Label("Label", rt->transform(), name, 28, palette::White);
        auto* toggle = go->AddComponent<Toggle>();
        toggle->targetGraphic = face;
        toggle->graphic = on;
        // The list is empty only on the first pass, so LOGS starts on and TESTS off. No listener
        // is told.
        toggle->SetIsOnWithoutNotify(tabs->_toggles.empty());
        tabs->_toggles.push_back(toggle);
        x += 220;
    }
    // One tab at a time: a press on the other tab turns this one off.
    for (Toggle* t : tabs->_toggles)
        t->onValueChanged.Add([t, tabs](bool on) {
            // Switching off is ignored here; only the tab that comes on does the work, so one
            // press leads to one panel change.
            if (!on) return;
            for (Toggle* other : tabs->_toggles)
                if (other != t) other->SetIsOnWithoutNotify(false);
            // Called after the others are off, so the group finds exactly one toggle on.
            tabs->OnChangeToggle();
        });
    tabs->_panels = {logs->gameObject(), tests};
    return root;
}

}  // namespace

const engine::Prefab& DebugConsoleTemplate() {
    // The static holds one prefab for the process, made on the first call. The objects themselves
    // are made when the prefab runs the lambda with a parent.
    static const Prefab prefab("DebugConsole", [](Transform* parent) { return Build(parent); });
    return prefab;
}

}  // namespace content::debug
