#pragma once
// A vertical list of equal cells in a fixed number of columns that keeps visual cells only for the
// records overlapping the visible window. Views are cloned from one template when no free one is
// left and are recycled as records scroll out of sight; static cells (an "add" button) take the
// places after the last record and are never recycled.
//
// Filling: Clear(); push records into _cells (and AddedStaticCell for static cells);
// RefreshCells(); CheckCellsVisible().
//
// Layout expectations: the content node's pivot is its top-left corner (0, 1) and it is anchored
// to the top edge with a fixed width; the cell template's root is anchored top-left with its pivot
// at its lower-left corner (0, 0). Coordinates are the content's: rows go down into negative y.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Prefab.h"
#include "engine/math/Vector2.h"
#include "framework/updater/Updater.h"
#include "menus/scroll/BaseCell.h"

namespace engine::ui {
class ScrollRect;
class RectTransform;
}  // namespace engine::ui

class BaseScrollView : public engine::Component, public org::quorvel::framework::ITick {
public:
    // Authored.
    engine::Prefab _cellPrefab;
    engine::ui::ScrollRect* _scrollRect = nullptr;
    float _minGap = 0.0f;         // content units kept between cells and at the edges
    float _minCellScale = 0.8f;   // how far cells may shrink to keep that gap

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

    void Init();
    void Clear();
    void RefreshCells();
    void CheckCellsVisible();
    void AddedStaticCell(BaseCellView* view);
    virtual void SetPrefab(engine::Prefab prefab) { _prefab = std::move(prefab); }
    void Tick() override { CheckCellsVisible(); }

    int countX() const { return _countX; }
    int border() const { return _border; }
    engine::Vector2 cellSize() const { return _cellSize; }  // as laid out, after any shrinking
    float cellScale() const { return _cellScale; }
    // Views ever made (bound, free and the one that measured the template).
    int createdViews() const { return _createdViews; }
    const std::vector<BaseCellView*>& freeCells() const { return _freeCells; }
    const std::vector<std::unique_ptr<BaseCellData>>& cells() const { return _cells; }

protected:
    std::vector<std::unique_ptr<BaseCellData>> _cells;
    std::vector<BaseCellView*> _staticCells;

private:
    BaseCellView* GetFreeCell();
    BaseCellView* MakeView();
    void ReturnCellView(BaseCellData& record);
    engine::ui::RectTransform* Content() const;
    void FitGaps(float contentWidth);
    void ScaleView(BaseCellView* view) const;

    std::vector<BaseCellView*> _freeCells;
    int _countX = 1;
    int _border = 0;
    engine::Vector2 _cellSize;
    float _cellScale = 1.0f;
    engine::ui::RectTransform* _scrollRectRt = nullptr;
    engine::Prefab _prefab;
    int _createdViews = 0;
    bool _initDone = false;
    bool _ticking = false;
    bool _selfTick = false;
};
