// Pointer routing: hits, bubbling, several fingers at once, finger binding, groups.
#include "UiFixture.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Selectable.h"

namespace uitest {

// Records every notice it gets, by pointer id.
class Probe : public UIBehaviour, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler,
              public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    std::vector<std::string> log;
    // Entries look like "down:0", so one comparison checks kind, finger and order together.
    void Note(const char* what, const PointerEventData& e) { log.push_back(std::string(what) + ":" + std::to_string(e.pointerId)); }
    void OnPointerDown(PointerEventData& e) override { Note("down", e); }
    void OnPointerUp(PointerEventData& e) override { Note("up", e); }
    void OnPointerClick(PointerEventData& e) override { Note("click", e); }
    void OnBeginDrag(PointerEventData& e) override { Note("begin", e); }
    void OnDrag(PointerEventData& e) override { Note("drag", e); }
    void OnEndDrag(PointerEventData& e) override { Note("end", e); }
};

// Binds one finger, like the seats' joysticks: others are ignored until it lifts.
class OneFinger : public UIBehaviour, public IPointerDownHandler, public IPointerUpHandler, public IDragHandler {
public:
    // Must differ from each real pointer id; the mouse uses -1, so a plain -1 would not do.
    static constexpr int kFree = -1000;
    int bound = kFree;
    int moves = 0;
    std::vector<int> began;
    void OnPointerDown(PointerEventData& e) override {
        // A second finger neither takes over nor enters began.
        if (bound != kFree) return;
        bound = e.pointerId;
        began.push_back(e.pointerId);
    }
    void OnDrag(PointerEventData& e) override { if (e.pointerId == bound) ++moves; }
    // Only the finger that holds the binding can release it.
    void OnPointerUp(PointerEventData& e) override { if (e.pointerId == bound) bound = kFree; }
};

class PointerTest : public UiTest {};

TEST_F(PointerTest, TwoFingersOnTwoWidgetsAtOnce) {
    RectTransform* left = Widget("Left", 300, 300, 200, 200);
    RectTransform* right = Widget("Right", 1600, 300, 200, 200);
    auto* a = left->gameObject()->AddComponent<Probe>();
    auto* b = right->gameObject()->AddComponent<Probe>();
    Input::InjectPointerDown(0, {300, 300});
    Input::InjectPointerDown(1, {1600, 300});
    Frame();
    // A 40 unit move is enough to start a drag, and begin and drag both arrive in that same frame.
    Input::InjectPointerMove(0, {340, 300});
    Input::InjectPointerMove(1, {1580, 330});
    Frame();
    // Lifted in the opposite order to the presses, so releases must be matched by id and not by
    // position in a queue.
    Input::InjectPointerUp(1);
    Input::InjectPointerUp(0);
    Frame();
    // A drag that ends over its own widget still clicks, and the end notice comes after the click.
    EXPECT_EQ(a->log, (std::vector<std::string>{"down:0", "begin:0", "drag:0", "up:0", "click:0", "end:0"}));
    EXPECT_EQ(b->log, (std::vector<std::string>{"down:1", "begin:1", "drag:1", "up:1", "click:1", "end:1"}));
}

TEST_F(PointerTest, ClickNeedsReleaseOverThePressedObject) {
    RectTransform* w = Widget("W", 500, 500, 200, 100);
    auto* p = w->gameObject()->AddComponent<Probe>();
    struct Case { const char* what; Vector2 release; bool clicked; };
    const Case cases[] = {{"released inside", {520, 510}, true}, {"released outside", {900, 900}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The probe serves both rows, so a click from the first would otherwise be found in the
        // second.
        p->log.clear();
        Input::InjectPointerDown(-1, {500, 500});
        Frame();
        // The release carries its own position with no move before it; (900, 900) is outside the
        // widget's 400 to 600 span.
        Input::InjectPointerUp(-1, c.release);
        Frame();
        bool clicked = std::find(p->log.begin(), p->log.end(), "click:-1") != p->log.end();
        EXPECT_EQ(clicked, c.clicked);
    }
}

TEST_F(PointerTest, NoticesBubbleToTheNearestHandlingParent) {
    RectTransform* panel = Widget("Panel", 960, 540, 600, 400);
    auto* probe = panel->gameObject()->AddComponent<Probe>();
    RectTransform* icon = Widget("Icon", 0, 0, 100, 100, panel);
    // Re-anchored to the panel's centre, so the icon sits at (960, 540) under the finger.
    icon->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    icon->setAnchoredPosition({0, 0});
    Input::InjectPointerDown(3, {960, 540});
    Input::InjectPointerUp(3);
    Frame();
    // The icon has no handler, so its parent gets the notices, although the raycast below still
    // names the icon as the thing hit.
    EXPECT_EQ(probe->log, (std::vector<std::string>{"down:3", "up:3", "click:3"}));
    EXPECT_EQ(EventSystem::current().RaycastTop({960, 540}).gameObject, icon->gameObject());
}

TEST_F(PointerTest, SecondFingerIsIgnoredWhileTheFirstIsBound) {
    RectTransform* stick = Widget("Stick", 400, 400, 300, 300);
    auto* w = stick->gameObject()->AddComponent<OneFinger>();
    Input::InjectPointerDown(0, {400, 400});
    Frame();
    Input::InjectPointerDown(1, {420, 420});
    Frame();
    // The stick does receive this finger's drag, but the id does not match bound, so moves stays
    // 0.
    Input::InjectPointerMove(1, {480, 480});
    Frame();
    EXPECT_EQ(w->bound, 0);
    EXPECT_EQ(w->moves, 0);
    Input::InjectPointerUp(1);
    Frame();
    EXPECT_EQ(w->bound, 0) << "lifting the ignored finger frees nothing";
    Input::InjectPointerUp(0);
    Frame();
    // A fresh press, possible once finger 0 has let go; began then shows both bindings in order.
    Input::InjectPointerDown(1, {420, 420});
    Frame();
    EXPECT_EQ(w->began, (std::vector<int>{0, 1}));
}

TEST_F(PointerTest, TopmostSiblingTakesTheHit) {
    RectTransform* under = Widget("Under", 500, 500, 200, 200);
    RectTransform* over = Widget("Over", 550, 500, 200, 200);
    // Under spans x 400 to 600 and Over 450 to 650, so 560 lies in both and 420 in Under alone.
    EXPECT_EQ(EventSystem::current().RaycastTop({560, 500}).gameObject, over->gameObject());
    EXPECT_EQ(EventSystem::current().RaycastTop({420, 500}).gameObject, under->gameObject());
    over->SetAsFirstSibling();
    EXPECT_EQ(EventSystem::current().RaycastTop({560, 500}).gameObject, under->gameObject());
    // Each widget is ruled out in a different way, one by its raycast flag and one by being
    // inactive, so nothing is left to hit.
    over->gameObject()->GetComponent<Image>()->raycastTarget = false;
    under->gameObject()->SetActive(false);
    EXPECT_FALSE(EventSystem::current().RaycastTop({560, 500}).isValid());
}

TEST_F(PointerTest, HigherSortingCanvasIsInFront) {
    RectTransform* back = Widget("Back", 500, 500, 200, 200);
    GameObject* topGo = GameObject::Create<RectTransform>("Popup");
    auto* top = topGo->AddComponent<Canvas>();
    top->sortingOrder = 10;
    top->Refresh();
    RectTransform* front = Widget("Front", 500, 500, 100, 100, topGo->transform());
    EXPECT_EQ(EventSystem::current().RaycastTop({500, 500}).gameObject, front->gameObject());
    // Takes effect on the next raycast without another Refresh().
    top->sortingOrder = -5;
    EXPECT_EQ(EventSystem::current().RaycastTop({500, 500}).gameObject, back->gameObject());
}

TEST_F(PointerTest, MaskClipsHitsOutsideTheViewport) {
    RectTransform* view = Widget("View", 500, 500, 200, 200);
    view->gameObject()->AddComponent<RectMask2D>();
    // Stops the viewport's own image from answering, so a hit can come only from the item.
    view->gameObject()->GetComponent<Image>()->raycastTarget = false;
    RectTransform* item = Widget("Item", 0, 0, 400, 100, view);
    item->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    item->setAnchoredPosition({0, 0});
    EXPECT_EQ(EventSystem::current().RaycastTop({450, 500}).gameObject, item->gameObject());
    // The item reaches from 300 to 700, but the view ends at 600, so x 650 is on the item and
    // still misses.
    EXPECT_FALSE(EventSystem::current().RaycastTop({650, 500}).isValid()) << "outside the mask";
}

TEST_F(PointerTest, CanvasGroupAlphaMultipliesAndBlocksRaycasts) {
    RectTransform* panel = Widget("Panel", 960, 540, 400, 400);
    auto* outer = panel->gameObject()->AddComponent<CanvasGroup>();
    outer->alpha = 0.5f;
    RectTransform* inner = Widget("Inner", 0, 0, 100, 100, panel);
    inner->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    inner->setAnchoredPosition({0, 0});
    auto* innerGroup = inner->gameObject()->AddComponent<CanvasGroup>();
    innerGroup->alpha = 0.5f;
    inner->gameObject()->GetComponent<Image>()->setColor({1, 1, 1, 0.8f});

    UIDrawList list;
    UIServer::Get()->BuildDrawList(1920, 1080, list);
    ASSERT_EQ(list.graphics, 2);
    // Panel: 0.5; inner: 0.8 * 0.5 * 0.5.
    EXPECT_EQ(list.vertices[0].a, 128);
    EXPECT_EQ(list.vertices[4].a, 51);
    // Group alpha leaves out the image's own 0.8.
    EXPECT_FLOAT_EQ(GroupAlpha(inner->gameObject()->GetComponent<Image>()), 0.25f);

    innerGroup->ignoreParentGroups = true;
    UIServer::Get()->BuildDrawList(1920, 1080, list);
    // Without the outer group, 0.8 * 0.5 = 0.4 remains, and 0.4 * 255 = 102.
    EXPECT_EQ(list.vertices[4].a, 102);

    outer->alpha = 0.0f;
    innerGroup->ignoreParentGroups = false;
    // The list is reused between builds, so each build has to replace the previous content for the
    // count to reach 0.
    UIServer::Get()->BuildDrawList(1920, 1080, list);
    EXPECT_EQ(list.graphics, 0) << "invisible graphics are skipped";
    EXPECT_TRUE(EventSystem::current().RaycastTop({960, 540}).isValid()) << "alpha alone does not block";
    outer->blocksRaycasts = false;
    EXPECT_FALSE(EventSystem::current().RaycastTop({960, 540}).isValid());
}

TEST_F(PointerTest, ButtonClicksOnlyWhileInteractable) {
    RectTransform* rt = Widget("Play", 960, 540, 300, 120);
    auto* button = rt->gameObject()->AddComponent<Button>();
    int clicks = 0;
    button->onClick.Add([&] { ++clicks; });
    // Press and release fall in separate frames, unlike a tap injected whole before one frame.
    auto tap = [&] {
        Input::InjectPointerDown(0, {960, 540});
        Frame();
        Input::InjectPointerUp(0);
        Frame();
    };
    tap();
    EXPECT_EQ(clicks, 1);
    button->setInteractable(false);
    tap();
    EXPECT_EQ(clicks, 1);
    // Switched back on so that the group alone can explain the missing click. The group sits on
    // the canvas, which shows that it acts on descendants.
    button->setInteractable(true);
    auto* group = canvasGo->AddComponent<CanvasGroup>();
    group->interactable = false;
    tap();
    EXPECT_EQ(clicks, 1) << "a non-interactable group disables the button";
}

TEST_F(PointerTest, ButtonSquashesWhileHeld) {
    RectTransform* rt = Widget("Play", 960, 540, 300, 120);
    rt->gameObject()->AddComponent<Button>();
    Input::InjectPointerDown(0, {960, 540});
    // The scale is read after 20 frames so that it has settled at its held size; an early read
    // could catch it on the way.
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_NEAR(rt->localScale().x, 0.93f, 1e-4f);
    Input::InjectPointerUp(0);
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_NEAR(rt->localScale().x, 1.0f, 1e-4f);
}

TEST_F(PointerTest, ToggleGroupKeepsOneOn) {
    ToggleGroup* group = root()->gameObject()->AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    for (int i = 0; i < 3; ++i) {
        RectTransform* rt = Widget("T", 200.0f + i * 300, 200, 200, 100);
        auto* t = rt->gameObject()->AddComponent<Toggle>();
        t->setGroup(group);
        toggles.push_back(t);
    }
    // Set before the listener is added, so changes records just what the tap causes.
    toggles[0]->setIsOn(true);
    std::vector<bool> changes;
    toggles[0]->onValueChanged.Add([&](bool v) { changes.push_back(v); });
    // The toggles are centred at x 200, 500 and 800, so this taps the second one.
    Input::InjectPointerDown(0, {500, 200});
    Input::InjectPointerUp(0);
    Frame();
    EXPECT_TRUE(toggles[1]->isOn());
    EXPECT_FALSE(toggles[0]->isOn());
    // The first toggle is told once that it went off, though the tap was on another one.
    EXPECT_EQ(changes, (std::vector<bool>{false}));
    toggles[1]->setIsOn(false);
    EXPECT_TRUE(toggles[1]->isOn()) << "the last toggle on stays on";
}

TEST_F(PointerTest, DestroyedPressTargetGetsNoLaterNotices) {
    RectTransform* w = Widget("W", 500, 500, 200, 200);
    w->gameObject()->AddComponent<Probe>();
    Input::InjectPointerDown(0, {500, 500});
    Frame();
    // The finger is still down here, so the event system must cope with its press target vanishing
    // before the move and release arrive.
    Object::Destroy(w->gameObject());
    Frame();
    Input::InjectPointerMove(0, {600, 600});
    Input::InjectPointerUp(0);
    Frame();  // must not touch the destroyed object
    // The probe's log goes with its object, so there is nothing to compare; reaching this line is
    // the result.
    SUCCEED();
}

}  // namespace uitest
