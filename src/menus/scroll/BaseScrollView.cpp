/*
 * Places records in a grid and lends pooled views to those that overlap the visible window. Init
 * clones one template view to measure it, and from that fixes the column count, cell scale and gap
 * that RefreshCells uses to give the records their rectangles. CheckCellsVisible compares those
 * rectangles with the scroll offset and moves views between records and the free list. It runs on
 * ticks from the Updater, or from Update when there is none.
 */
#include "menus/scroll/BaseScrollView.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "framework/log/Log.h"

using engine::ui::RectTransform;
using org::quorvel::framework::Updater;

void BaseScrollView::Awake() { Init(); }

engine::ui::RectTransform* BaseScrollView::Content() const { return _scrollRect ? _scrollRect->content : nullptr; }

BaseCellView* BaseScrollView::MakeView() {
    RectTransform* content = Content();
    if (!_prefab || !content) return nullptr;
    engine::GameObject* go = _prefab.Instantiate(content);
    BaseCellView* view = go ? go->GetComponent<BaseCellView>() : nullptr;
    if (!view) {
        Log::E("BaseScrollView.GetFreeCell", "cell template has no cell view");
        if (go) engine::Object::Destroy(go);
        return nullptr;
    }
    ++_createdViews;
    ScaleView(view);
    return view;
}

void BaseScrollView::Init() {
    if (_initDone) return;
    // Set before the checks, so an Init that fails on a missing scroll rect is logged once and not
    // tried again.
    _initDone = true;
    RectTransform* content = Content();
    if (!_scrollRect || !content) {
        Log::E("BaseScrollView.Init", "no scroll rect or content in '" + gameObject()->name() + "'");
        return;
    }
    engine::ui::Canvas::ForceUpdateCanvases();
    content->EnsureLayout();
    _scrollRectRt = _scrollRect->rectTransform();
    // MakeView clones _prefab, not _cellPrefab, so this has to come before the first view is made.
    SetPrefab(_cellPrefab);

    // The template is measured on a first view, which then waits in the free list.
    if (BaseCellView* view = MakeView()) {
        auto* rt = dynamic_cast<RectTransform*>(view->transform());
        if (rt) {
            rt->EnsureLayout();
            _cellSize = rt->rect().size();
        }
        view->gameObject()->SetActive(false);
        _freeCells.push_back(view);
    }
    const float contentWidth = content->rect().width;
    _countX = _cellSize.x > 0.0f ? static_cast<int>(contentWidth / _cellSize.x) : 0;
    if (_countX < 1) {
        // Narrower than one cell: one column that overhangs, rather than a division by zero.
        Log::E("BaseScrollView.Init", "content is narrower than one cell in '" + gameObject()->name() + "'");
        _countX = 1;
    }
    FitGaps(contentWidth);
    // Uses the size FitGaps may have shrunk. The rest of the width is split into one gap more than
    // there are columns, in whole units: 3 cells of 290 in 1000 give (1000 - 870) / 4 = 32.
    _border = static_cast<int>((contentWidth - _cellSize.x * static_cast<float>(_countX)) /
                               static_cast<float>(_countX + 1));
    if (_border < 0) _border = 0;
}

// As many columns as fit without gaps, the cells shrunk (never below _minCellScale) to leave
// _minGap between them and at the edges; fewer columns where that would shrink them too far.
void BaseScrollView::FitGaps(float contentWidth) {
    if (_minGap <= 0.0f || _cellSize.x <= 0.0f) return;
    // Width 880, cells 290 and a gap of 50: three columns need a scale of (880 - 200) / 870 =
    // 0.78, which is under 0.8, so two are kept, at full size.
    for (; _countX > 1; --_countX) {
        const float n = static_cast<float>(_countX);
        _cellScale = std::min(1.0f, (contentWidth - _minGap * (n + 1.0f)) / (n * _cellSize.x));
        if (_cellScale >= _minCellScale) break;
    }
    if (_countX == 1) _cellScale = std::clamp((contentWidth - _minGap * 2.0f) / _cellSize.x, _minCellScale, 1.0f);
    _cellSize = _cellSize * _cellScale;
    // The measuring view was made while the scale was still 1; later ones get theirs in MakeView.
    for (BaseCellView* view : _freeCells) ScaleView(view);
}

void BaseScrollView::ScaleView(BaseCellView* view) const {
    if (view) view->transform()->setLocalScale({_cellScale, _cellScale, 1.0f});
}

void BaseScrollView::OnEnable() {
    if (Updater* updater = Updater::Instance()) {
        updater->Add(this);
        _selfTick = false;
    } else {
        _selfTick = true;
    }
    _ticking = true;
}

void BaseScrollView::OnDisable() {
    // Removal only matches an Add done in OnEnable. OnDestroy calls this again, and the cleared
    // flags make that second call do nothing.
    if (_ticking && !_selfTick) {
        if (Updater* updater = Updater::Instance()) updater->Remove(this);
    }
    _ticking = false;
    _selfTick = false;
}

void BaseScrollView::OnDestroy() { OnDisable(); }

void BaseScrollView::Update() {
    if (_selfTick) CheckCellsVisible();
}

void BaseScrollView::Clear() {
    // Views go back to the free list before the records that point to them are destroyed;
    // otherwise they would stay active and out of reach of the pool.
    for (auto& record : _cells)
        if (record) ReturnCellView(*record);
    _staticCells.clear();
    _cells.clear();
}

void BaseScrollView::AddedStaticCell(BaseCellView* view) {
    if (view) _staticCells.push_back(view);
}

void BaseScrollView::RefreshCells() {
    RectTransform* content = Content();
    const int records = static_cast<int>(_cells.size());
    const int total = records + static_cast<int>(_staticCells.size());
    if (total == 0 || !content) return;
    const float w = _cellSize.x, h = _cellSize.y, b = static_cast<float>(_border);
    int row = 0;
    for (int i = 0; i < total; ++i) {
        // With 3 columns, cells of 290 by 280 and a gap of 32, index 4 is row 1, column 1: x = 290
        // + 64 = 354, y = -(560 + 64) = -624, the cell's lower edge.
        row = i / _countX;
        const int column = i - row * _countX;
        const float x = w * static_cast<float>(column) + b * static_cast<float>(column + 1);
        const float y = -(h * static_cast<float>(row + 1) + b * static_cast<float>(row + 1));
        if (i < records) {
            if (_cells[i]) _cells[i]->Init({x, y, w, h});
        } else if (auto* rt = dynamic_cast<RectTransform*>(_staticCells[i - records]->transform())) {
            rt->setAnchoredPosition({x, y});
        }
    }
    content->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical,
                                       h * static_cast<float>(row + 1) + b * static_cast<float>(row + 2));
}

void BaseScrollView::CheckCellsVisible() {
    RectTransform* content = Content();
    if (!content || !_scrollRectRt) return;
    const float offset = content->anchoredPosition().y;
    const engine::Rect view = _scrollRectRt->rect();
    const float left = 0.0f, right = view.width;
    // Scrolling down raises the content's y, so an offset of 300 with a window 800 high shows y
    // from -1100 to -300.
    const float bottom = -offset - view.height, top = -offset;
    // In one pass a view freed by a later record comes too late for an earlier one, so scrolling
    // up can clone a view although one is about to be freed.
    for (auto& record : _cells) {
        if (!record) continue;
        const engine::Rect& r = record->Rect;
        const bool visible = right > r.xMin() && left < r.xMax() && top > r.yMin() && bottom < r.yMax();
        if (visible) {
            if (!record->View) record->SetCell(GetFreeCell());
        } else {
            ReturnCellView(*record);
        }
    }
}

BaseCellView* BaseScrollView::GetFreeCell() {
    BaseCellView* view = nullptr;
    if (_freeCells.empty()) {
        view = MakeView();
    } else {
        view = _freeCells.front();
        _freeCells.erase(_freeCells.begin());
    }
    if (view) view->gameObject()->SetActive(true);
    return view;
}

void BaseScrollView::ReturnCellView(BaseCellData& record) {
    if (record.View) {
        _freeCells.push_back(record.View);
        record.View->gameObject()->SetActive(false);
    }
    record.SetCell(nullptr);
}
