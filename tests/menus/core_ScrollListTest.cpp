// The recycling list: grid layout, static cells, the visibility window and view reuse.
#include "core_MenusFixture.h"
#include "engine/core/Prefab.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UIFactory.h"
#include "menus/scroll/BaseScrollView.h"

namespace menus_test {

// The -1 marks a view that no record has filled yet, since the tests number their records from 0
// up.
class NumberView : public BaseCellView {
public:
    int number = -1;
};

// Binding is observable through the number: RefreshData copies it into the view. The unchecked
// cast needs View to be set and to be a NumberView, which the prefab in MakeList ensures.
class NumberData : public BaseCellData {
public:
    explicit NumberData(int n) : _number(n) {}
    void RefreshData() override {
        BaseCellData::RefreshData();
        static_cast<NumberView*>(View)->number = _number;
    }

private:
    int _number;
};

class NumberList : public BaseScrollView {
public:
    // Replaces the whole content in a fixed order: old cells go first, then records and static
    // cells are added, then the layout is computed, and last the views are bound from that layout.
    // Records carry first, first + 1 and so on, so a refill with another start shows whether
    // reused views got new data.
    void Fill(int records, const std::vector<BaseCellView*>& statics = {}, int first = 0) {
        Clear();
        for (int i = 0; i < records; ++i) _cells.push_back(std::make_unique<NumberData>(first + i));
        for (BaseCellView* s : statics) AddedStaticCell(s);
        RefreshCells();
        CheckCellsVisible();
    }
    RectTransform* content() const { return _scrollRect->content; }
};

constexpr float kCellW = 180, kCellH = 100;

class ScrollListTest : public MenusFixture {
protected:
    // A window of width x 400 whose content is as wide as the window; cells 180 x 100.
    NumberList* MakeList(float width, float minGap = 0.0f) {
        ConstructionScope scope;
        RectTransform* window = UIFactory::CreateRect("List", root(), {0.5f, 0.5f}, {0, 0}, {width, 400});
        auto* scroll = window->gameObject()->AddComponent<ScrollRect>();
        scroll->horizontal = false;
        auto* content =
            static_cast<RectTransform*>(GameObject::Create<RectTransform>("Content", window)->transform());
        // Anchored along the window's top edge, the content takes the window's width from a zero x
        // delta and its height, 50, from the y delta. With the pivot at the top, a positive y
        // position scrolls it up and brings later rows into the window.
        content->SetAnchors({0, 1}, {1, 1});
        content->setPivot({0, 1});
        content->setSizeDelta({0, 50});
        content->setAnchoredPosition({0, 0});
        scroll->content = content;
        auto* list = window->gameObject()->AddComponent<NumberList>();
        list->_scrollRect = scroll;
        list->_minGap = minGap;
        list->_cellPrefab = Prefab("Cell", [](Transform* parent) {
            GameObject* go = GameObject::Create<RectTransform>("Cell", parent);
            auto* rt = static_cast<RectTransform*>(go->transform());
            // Top-left anchors with a bottom-left pivot make a cell's position its lower left
            // corner measured from the content's top left. That is why row r sits at y = -(r + 1)
            // * (height + gap).
            rt->SetAnchors({0, 1}, {0, 1});
            rt->setPivot({0, 0});
            rt->setSizeDelta({kCellW, kCellH});
            go->AddComponent<NumberView>();
            return go;
        });
        return list;
    }
    // Numbers of the cells that hold a view, in cell order rather than in order of creation.
    // Static cells would be included too, so they must also be NumberViews.
    static std::vector<int> Bound(NumberList* list) {
        std::vector<int> out;
        for (const auto& c : list->cells())
            if (c->View) out.push_back(static_cast<NumberView*>(c->View)->number);
        return out;
    }
};

TEST_F(ScrollListTest, GridTakesAsManyColumnsAsFitAndSharesTheRest) {
    NumberList* list = MakeList(600);
    EXPECT_EQ(list->countX(), 3);
    EXPECT_EQ(list->border(), 15);  // (600 - 540) / 4
    EXPECT_EQ(list->cellSize(), Vector2(kCellW, kCellH));

    list->Fill(0);
    // The 50 is the height MakeList gave the content.
    EXPECT_FLOAT_EQ(list->content()->rect().height, 50.0f) << "an empty list leaves the content alone";

    list->Fill(7);
    // Index 6 in three columns is row 2, column 0, so y = -(300 + 45) = -345. The content needs
    // three rows of 115 plus the closing gap, 360 in all.
    const Rect seventh = list->cells()[6]->Rect;
    EXPECT_FLOAT_EQ(seventh.x, 15.0f);                             // column 0
    EXPECT_FLOAT_EQ(seventh.y, -(3 * kCellH + 3 * 15.0f));         // row 2
    EXPECT_FLOAT_EQ(list->content()->rect().height, 3 * (kCellH + 15) + 15);
    const Rect second = list->cells()[1]->Rect;
    EXPECT_FLOAT_EQ(second.x, kCellW + 2 * 15.0f);
    EXPECT_FLOAT_EQ(second.y, -(kCellH + 15.0f));
    // A bound view sits on its record's rectangle.
    ASSERT_NE(list->cells()[1]->View, nullptr);
    EXPECT_EQ(list->cells()[1]->View->transform()->localPosition(), Vector3(second.x, second.y, 0));
}

// A list that asks for a gap keeps as many columns as fit without one, shrinking its cells up to
// a limit; past that limit it drops a column rather than draw tiny cells.
TEST_F(ScrollListTest, AskedGapShrinksCellsOrDropsAColumn) {
    // Three columns with a gap of 20 need four gaps, so 600 leaves 520 for 540 units of cells, a
    // scale of about 0.96, and 560 gives about 0.89. At 545 with gap 40 the scale would be 385 /
    // 540, about 0.71, so one column goes. At 830 four full cells leave 110 for five gaps, 22
    // each.
    struct Case {
        float width, gap;
        int columns;
        float scale;
    } cases[] = {
        {600, 0, 3, 1.0f},                 // no gap asked: as before
        {600, 20, 3, (600 - 80) / 540.0f},  // a little shrinking is enough
        {560, 20, 3, (560 - 80) / 540.0f},
        {545, 40, 2, 1.0f},                // three columns would shrink past the limit
        {830, 20, 4, 1.0f},                // room to spare: full-size cells
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " gap " + std::to_string(c.gap));
        NumberList* list = MakeList(c.width, c.gap);
        EXPECT_EQ(list->countX(), c.columns);
        EXPECT_NEAR(list->cellScale(), c.scale, 1e-4f);
        // The border is a whole number, so one unit of rounding is allowed here and in the edge
        // checks below.
        EXPECT_GE(static_cast<float>(list->border()), c.gap - 1.0f);
        // Four records fill the first row even in the four-column case, so the last column's cell
        // exists when it is indexed below.
        list->Fill(4);
        ASSERT_NE(list->cells()[1]->View, nullptr);
        EXPECT_FLOAT_EQ(list->cells()[1]->View->transform()->localScale().x, c.scale);
        // Neighbours keep the gap between them.
        const Rect a = list->cells()[0]->Rect, b = list->cells()[1]->Rect;
        EXPECT_GE(b.xMin() - a.xMax(), c.gap - 1.0f);
        EXPECT_LE(list->cells()[static_cast<std::size_t>(c.columns - 1)]->Rect.xMax(), c.width - c.gap + 1.0f);
        engine::Object::Destroy(list->gameObject());
    }
}

TEST_F(ScrollListTest, StaticCellTakesThePlaceAfterTheLastRecord) {
    NumberList* list = MakeList(400);  // two columns, gap (400 - 360) / 3 = 13
    ASSERT_EQ(list->countX(), 2);
    ASSERT_EQ(list->border(), 13);
    GameObject* addGo = GameObject::Create<RectTransform>("Add", list->content());
    auto* addRt = static_cast<RectTransform*>(addGo->transform());
    addRt->SetAnchors({0, 1}, {0, 1});
    addRt->setPivot({0, 0});
    addRt->setSizeDelta({kCellW, kCellH});
    auto* add = addGo->AddComponent<NumberView>();
    // Records take indices 0 to 4 and the static cell takes index 5, which is row 2, column 1: x =
    // 180 + 26 = 206 and y = -339.
    list->Fill(5, {add});
    EXPECT_EQ(addRt->anchoredPosition(), Vector2(kCellW + 2 * 13.0f, -(3 * kCellH + 3 * 13.0f)));  // row 2, column 1
    EXPECT_FLOAT_EQ(list->content()->rect().height, 3 * (kCellH + 13) + 13);
    // Clearing forgets it without hiding it.
    list->Fill(0);
    EXPECT_TRUE(addGo->activeSelf());
}

TEST_F(ScrollListTest, OnlyRecordsOverlappingTheWindowHoldViews) {
    NumberList* list = MakeList(600);  // rows every 115 units from -15 down
    list->Fill(15);                    // five rows, the window shows 400 units
    // Rows start 15, 130, 245, 360 and 475 units down. The fourth overlaps the 400 unit window and
    // the fifth starts below it, so twelve records are bound.
    EXPECT_EQ(Bound(list), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));

    // The cases run in sequence on one list. At offset 100 the window covers 100 to 500, which
    // catches the end of row 0 at 115 and the start of row 4 at 475. At 115 row 0 merely touches
    // the edge, and touching does not count as overlap.
    struct Case {
        const char* what;
        float offset;
        bool firstRowBound;
        bool lastRowBound;
    } const cases[] = {
        {"top row partly out keeps its views", 100.0f, true, true},
        {"top row touching the window edge loses them", 115.0f, false, true},
        {"back at the top", 0.0f, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        list->content()->setAnchoredPosition({0, c.offset});
        list->CheckCellsVisible();
        EXPECT_EQ(list->cells()[0]->View != nullptr, c.firstRowBound);
        EXPECT_EQ(list->cells()[14]->View != nullptr, c.lastRowBound);
    }
    // The views are recycled, not multiplied: at most four rows were ever visible at once.
    EXPECT_LE(list->createdViews(), 15);
    // Twelve views were bound at the same time right after filling, so fewer cannot have been
    // made.
    EXPECT_GE(list->createdViews(), 12);
}

TEST_F(ScrollListTest, RefillingReusesTheOldViewsBeforeCloning) {
    NumberList* list = MakeList(600);
    list->Fill(6);
    const int made = list->createdViews();
    EXPECT_EQ(list->freeCells().size(), 0u);
    // Starting at 100 proves that the reused views were refreshed, since stale ones would still
    // show 0 to 5.
    list->Fill(6, {}, 100);
    EXPECT_EQ(list->createdViews(), made);
    EXPECT_EQ(Bound(list), (std::vector<int>{100, 101, 102, 103, 104, 105}));
    list->Fill(2, {}, 200);
    EXPECT_EQ(list->createdViews(), made);
    // Six views exist and two are bound again, so four wait in the pool, deactivated so that they
    // do not draw.
    EXPECT_EQ(list->freeCells().size(), 4u);
    for (BaseCellView* free : list->freeCells()) EXPECT_FALSE(free->gameObject()->activeSelf());
}

TEST_F(ScrollListTest, ScrollingTicksTheCheckWhileEnabled) {
    NumberList* list = MakeList(600);
    list->Fill(15);
    // Offset 200 shows 200 to 600, past the end of row 0 at 115 and over row 4 at 475.
    // CheckCellsVisible is not called here, so the frame itself has to update the views.
    list->content()->setAnchoredPosition({0, 200});
    Frame();
    EXPECT_EQ(list->cells()[0]->View, nullptr);
    EXPECT_NE(list->cells()[14]->View, nullptr);
}

}  // namespace menus_test
