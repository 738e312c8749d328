// Scrolling and text editing.
#include "UiFixture.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace uitest {

// A 400 x 300 view over content 1000 high, which leaves 700 of vertical travel. The tests read the
// scroll offset straight from the content's anchored y: 0 shows the top, 700 the bottom.
class ScrollTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        view = Widget("View", 960, 540, 400, 300);
        view->gameObject()->AddComponent<RectMask2D>();
        scroll = view->gameObject()->AddComponent<ScrollRect>();
        GameObject* c = GameObject::Create<RectTransform>("Content", view);
        content = static_cast<RectTransform*>(c->transform());
        // Anchored along the view's top edge with a top pivot: a width delta of 0 takes the view's
        // full width, and a positive y moves the content up.
        content->SetAnchors({0, 1}, {1, 1});
        content->setPivot({0.5f, 1});
        content->setSizeDelta({0, 1000});
        content->setAnchoredPosition({0, 0});
        scroll->content = content;
        scroll->horizontal = false;
    }
    // Runs a frame after the press, after each move and after the release, so the scroll view sees
    // a gradual drag. More steps mean a slower finger: 200 px in 5 steps is 40 px a frame, which
    // matters once inertia is on.
    void Drag(Vector2 from, Vector2 to, int steps = 5) {
        Input::InjectPointerDown(0, from);
        Frame();
        for (int i = 1; i <= steps; ++i) {
            Input::InjectPointerMove(0, Vector2::Lerp(from, to, static_cast<float>(i) / steps));
            Frame();
        }
        Input::InjectPointerUp(0);
        Frame();
    }
    RectTransform* view = nullptr;
    RectTransform* content = nullptr;
    ScrollRect* scroll = nullptr;
};

TEST_F(ScrollTest, DragMovesContentWithTheFinger) {
    scroll->inertia = false;
    Drag({960, 500}, {960, 700});
    EXPECT_NEAR(content->anchoredPosition().y, 200.0f, 1e-3f);
    // The normalized position runs from 1 at the top to 0 at the bottom, so 200 of 700 scrolled
    // gives about 0.714.
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f - 200.0f / 700.0f, 1e-4f);
}

TEST_F(ScrollTest, ClampedStopsAtTheEdges) {
    scroll->movementType = ScrollRect::MovementType::Clamped;
    scroll->inertia = false;
    struct Case { const char* what; float dy; float expect; };
    // Dragging down 300 from the top would give -300 and is held at 0. Dragging up 1200 would pass
    // the end and stops at 1000 - 300 = 700. That second drag ends at y = 1650, outside the view
    // and the screen, and must still count.
    const Case cases[] = {{"past the top", -300, 0.0f}, {"past the bottom", 1200, 700.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both cases share one content, so each starts again from the top.
        content->setAnchoredPosition({0, 0});
        Drag({960, 450}, {960, 450 + c.dy}, 10);
        EXPECT_NEAR(content->anchoredPosition().y, c.expect, 1e-3f);
    }
}

// Leaves the movement type at its default, which must be the elastic one for this test to pass.
TEST_F(ScrollTest, ElasticOvershootsThenReturns) {
    scroll->inertia = false;
    Input::InjectPointerDown(0, {960, 600});
    Frame();
    Input::InjectPointerMove(0, {960, 400});
    Frame();
    // Read while the pointer is still down: the finger has gone 200 px down, and the content must
    // follow only part of the way.
    float pulled = content->anchoredPosition().y;
    EXPECT_LT(pulled, 0.0f);
    EXPECT_GT(pulled, -200.0f) << "rubber band resists the pull";
    Input::InjectPointerUp(0);
    // 120 frames of 1/60 s give the content two seconds to spring back.
    for (int i = 0; i < 120; ++i) Frame();
    EXPECT_NEAR(content->anchoredPosition().y, 0.0f, 0.5f);
}

TEST_F(ScrollTest, InertiaCarriesOnAndSlowsDown) {
    scroll->movementType = ScrollRect::MovementType::Clamped;
    // 200 px in 4 steps is 50 px a frame. The drag ends near 200, which leaves about 500 of
    // travel, so the content can coast before the clamp at 700 could stop it.
    Drag({960, 420}, {960, 620}, 4);
    float released = content->anchoredPosition().y;
    Frame();
    // Sampled a frame after the drag has ended, so this is coasting speed; ten frames later it
    // must have dropped.
    float v1 = scroll->velocity.y;
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_GT(content->anchoredPosition().y, released);
    EXPECT_GT(v1, 0.0f);
    EXPECT_LT(scroll->velocity.y, v1);
}

TEST_F(ScrollTest, NormalizedPositionAndEvent) {
    std::vector<float> seen;
    scroll->onValueChanged.Add([&](Vector2 v) { seen.push_back(v.y); });
    Frame();
    scroll->setVerticalNormalizedPosition(0.0f);
    EXPECT_NEAR(content->anchoredPosition().y, 700.0f, 1e-3f);
    // The listener is checked only after another frame, and only its last value counts, so extra
    // notifications on the way do no harm.
    Frame();
    ASSERT_FALSE(seen.empty());
    EXPECT_NEAR(seen.back(), 0.0f, 1e-4f);
}

TEST_F(ScrollTest, ButtonInsideLosesItsClickWhenTheListDrags) {
    RectTransform* item = Widget("Item", 0, -50, 400, 100, content);
    // Replaces the lower-left anchors Widget set: the item now hangs from the content's top centre
    // and fills its first 100 px. On screen it spans y 590 to 690, so the press at 640 lands in
    // its middle.
    item->SetAnchors({0.5f, 1}, {0.5f, 1});
    item->setAnchoredPosition({0, -50});
    auto* button = item->gameObject()->AddComponent<Button>();
    int clicks = 0;
    button->onClick.Add([&] { ++clicks; });
    Drag({960, 640}, {960, 540});
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button->isPressed());
}

// A focusable field with a separate text child for display. Both events are recorded in order, so
// tests can check how often they fired as well as what they carried.
class InputFieldTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        RectTransform* rt = Widget("Name", 960, 540, 500, 80);
        field = rt->gameObject()->AddComponent<InputField>();
        GameObject* t = GameObject::Create<RectTransform>("Text", rt);
        static_cast<RectTransform*>(t->transform())->StretchToParent();
        text = t->AddComponent<Text>();
        text->setAlignment(TextAnchor::MiddleLeft);
        field->textComponent = text;
        field->characterLimit = 8;
        field->onValueChanged.Add([this](const std::string& s) { changes.push_back(s); });
        field->onEndEdit.Add([this](const std::string& s) { ends.push_back(s); });
    }
    // Press and release are injected before a single frame, so the input code must recognise a tap
    // that begins and ends within one frame.
    void Tap(Vector2 p) {
        Input::InjectPointerDown(0, p);
        Input::InjectPointerUp(0);
        Frame();
    }
    InputField* field = nullptr;
    Text* text = nullptr;
    std::vector<std::string> changes, ends;
};

TEST_F(InputFieldTest, TypingEditsAtTheCaret) {
    Tap({960, 540});
    ASSERT_TRUE(field->isFocused());
    EXPECT_TRUE(Input::textInputActive());
    Input::InjectText("Bob");
    Frame();
    EXPECT_EQ(field->text(), "Bob");
    EXPECT_EQ(text->text(), "Bob");
    // Both keys arrive in one frame and must be handled in order: the caret goes from 3 to 2, then
    // Backspace removes the "o" before it and leaves the caret at 1.
    Input::InjectKeyDown(Key::LeftArrow);
    Input::InjectKeyDown(Key::Backspace);
    Frame();
    EXPECT_EQ(field->text(), "Bb");
    EXPECT_EQ(field->caretPosition(), 1);
    Input::InjectKeyUp(Key::LeftArrow);
    Input::InjectKeyUp(Key::Backspace);
    Input::InjectText("ö");
    Frame();
    EXPECT_EQ(field->text(), "Böb");
    Input::InjectKeyDown(Key::End);
    Frame();
    // "Böb" takes four bytes in UTF-8, yet the end is 3: the caret counts characters.
    EXPECT_EQ(field->caretPosition(), 3);
    Input::InjectKeyDown(Key::Return);
    Frame();
    EXPECT_FALSE(field->isFocused());
    EXPECT_FALSE(Input::textInputActive());
    EXPECT_EQ(ends, (std::vector<std::string>{"Böb"}));
    // Caret moves and Return add no change event; only the three edits do.
    EXPECT_EQ(changes, (std::vector<std::string>{"Bob", "Bb", "Böb"}));
}

TEST_F(InputFieldTest, CharacterLimitAndEscapeRestores) {
    field->SetTextWithoutNotify("Ann");
    Tap({960, 540});
    Input::InjectText("abcdefghij");
    Frame();
    // The limit is 8 and "Ann" uses 3, so the first five typed letters fit and the rest are
    // dropped; the input is cut rather than refused whole.
    EXPECT_EQ(field->text(), "Annabcde");
    Input::InjectKeyDown(Key::Escape);
    Frame();
    // Escape brings back the text from when editing began, and the end event carries that restored
    // text.
    EXPECT_EQ(field->text(), "Ann");
    EXPECT_EQ(ends, (std::vector<std::string>{"Ann"}));
}

TEST_F(InputFieldTest, TappingElsewhereEndsEditing) {
    Tap({960, 540});
    Input::InjectText("Zed");
    Frame();
    // The field covers x 710 to 1210 and y 500 to 580, so this tap hits neither it nor any other
    // widget.
    Tap({100, 100});
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ends, (std::vector<std::string>{"Zed"}));
    Input::InjectText("x");
    Frame();
    EXPECT_EQ(field->text(), "Zed") << "no typing once unfocused";
}

// A screen torn down while its field is being edited (its text child goes first).
TEST_F(InputFieldTest, DestroyedWhileEditingClosesTheTextInput) {
    Tap({960, 540});
    ASSERT_TRUE(field->isFocused());
    Object::DestroyImmediate(field->gameObject());
    // No frame runs in between, so the destruction itself has to close the text input.
    EXPECT_FALSE(Input::textInputActive());
}

TEST(RichTextTest, ParsesColourAndBoldRuns) {
    // The three vectors run in parallel, one entry per expected run. Unknown tags and a closing
    // tag without an opener stay in the text as written and do not split the run.
    struct Case { const char* in; std::vector<std::string> texts; std::vector<bool> bold; std::vector<bool> coloured; };
    const Case cases[] = {
        {"<color=#ff0000ff><b>[ERROR]:</b> A </color>", {"[ERROR]:", " A "}, {true, false}, {true, true}},
        {"plain", {"plain"}, {false}, {false}},
        {"a <nope> b", {"a <nope> b"}, {false}, {false}},
        {"x</b>y", {"x</b>y"}, {false}, {false}},
        {"<color=red>r</color>g", {"r", "g"}, {false, false}, {true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        auto runs = ParseRichText(c.in, true);
        // Must stop the test on a mismatch, since the loop below indexes the expected vectors by
        // run.
        ASSERT_EQ(runs.size(), c.texts.size());
        for (std::size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(EncodeUtf8(runs[i].text), c.texts[i]);
            EXPECT_EQ(runs[i].bold, c.bold[i]);
            EXPECT_EQ(runs[i].hasColor, c.coloured[i]);
        }
    }
    auto runs = ParseRichText("<color=#00ff00ff>ok</color>", true);
    // Two hex digits per channel with alpha last: 00, ff, 00, ff becomes 0, 1, 0, 1.
    EXPECT_EQ(runs[0].color, Color(0, 1, 0, 1));
}

TEST_F(UiTest, TextWrapsAndBestFitShrinks) {
    GameObject* go = GameObject::Create<RectTransform>("Label", root());
    auto* rt = static_cast<RectTransform*>(go->transform());
    rt->setSizeDelta({300, 200});
    auto* t = go->AddComponent<Text>();
    t->setFontSize(40);
    t->setText("one two three four five six");
    EXPECT_GT(t->lineCount(), 1);
    t->setHorizontalOverflow(HorizontalWrapMode::Overflow);
    EXPECT_EQ(t->lineCount(), 1);
    // Shows that the single line really is wider than its 300 box and did not merely fit.
    EXPECT_GT(t->preferredWidth(), 300.0f);
    t->setHorizontalOverflow(HorizontalWrapMode::Wrap);
    t->setResizeTextForBestFit(true);
    t->resizeTextMinSize = 10;
    t->resizeTextMaxSize = 200;
    // The box is now too low for the maximum size of 200, so best fit has to choose something
    // smaller.
    rt->setSizeDelta({600, 60});
    int fitted = t->appliedFontSize();
    EXPECT_GE(fitted, 10);
    EXPECT_LE(t->preferredHeight(), 60.0f + 1e-3f);
    EXPECT_GT(t->GetMesh().indices.size(), 0u);
}

// A text's colour is baked into its characters: a later colour change must reach them.
TEST_F(UiTest, TextTakesANewColourAfterItWasDrawn) {
    GameObject* go = GameObject::Create<RectTransform>("Label", root());
    static_cast<RectTransform*>(go->transform())->setSizeDelta({300, 80});
    auto* t = go->AddComponent<Text>();
    t->setText("EDIT");
    t->setColor({1, 1, 1, 0.5f});
    ASSERT_FALSE(t->GetMesh().vertices.empty());
    // Half of 255 is 127.5, so the tolerance of 1 accepts rounding either way.
    EXPECT_NEAR(t->GetMesh().vertices.front().color.a, 128, 1);
    t->setColor({1, 1, 1, 1});
    EXPECT_EQ(t->GetMesh().vertices.front().color.a, 255);
}

}  // namespace uitest

namespace uitest {

// The outline is laid under the glyphs in its own colour, faded with the text, and goes with it.
TEST_F(UiTest, TextOutlineRingsTheGlyphsBehindThemAndFadesWithTheText) {
    GameObject* go = GameObject::Create<RectTransform>("Count", root());
    static_cast<RectTransform*>(go->transform())->setSizeDelta({300, 200});
    auto* t = go->AddComponent<Text>();
    t->setText("3");
    t->setColor({1, 0, 0, 0.5f});
    const std::size_t plain = t->GetMesh().vertices.size();
    // One glyph is one quad of four vertices; the counts below build on this.
    ASSERT_EQ(plain, 4u);
    t->setOutline({0, 0, 1, 1}, 6.0f);
    const auto& mesh = t->GetMesh();
    // Eight outline copies plus the glyph make nine quads, 36 vertices.
    ASSERT_EQ(mesh.vertices.size(), plain * 9);
    // Eight copies first, so the red glyph is drawn last, on top.
    EXPECT_EQ(mesh.vertices.front().color.b, 255);
    // The outline's own alpha is 1, so the 128 comes from the text's 0.5.
    EXPECT_NEAR(mesh.vertices.front().color.a, 128, 1);
    EXPECT_EQ(mesh.vertices.back().color.r, 255);
    EXPECT_EQ(mesh.vertices.back().color.b, 0);
    // The last four vertices are the glyph itself, so this compares the same corner in the first
    // copy and in the glyph: that copy is shifted right by the full outline width.
    EXPECT_NEAR(mesh.vertices[0].position.x - mesh.vertices[mesh.vertices.size() - 4].position.x, 6.0f, 0.01f);
    // Width 0 switches the outline off, and the mesh must drop from 36 vertices back to 4.
    t->setOutline({0, 0, 1, 1}, 0.0f);
    EXPECT_EQ(t->GetMesh().vertices.size(), plain);
}

}  // namespace uitest
