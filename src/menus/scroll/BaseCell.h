#pragma once
// A list item (light record) and the visual cell a recycling list binds to it while it is visible.
#include "engine/core/Component.h"
#include "engine/math/Rect.h"

class BaseCellView : public engine::Component {
public:
    virtual void SetSelected(bool value) {}
};

class BaseCellData {
public:
    virtual ~BaseCellData() = default;

    // Places the record and forgets its view (without returning it).
    void Init(engine::Rect rect) {
        Rect = rect;
        View = nullptr;
    }
    // Binds a view (or none); a bound view is filled and put on the record's rectangle.
    void SetCell(BaseCellView* view);
    void SetSelected(bool value);
    bool IsSelected() const { return _isSelected; }
    // Fills the bound view; the base pushes the selection.
    virtual void RefreshData();

    engine::Rect Rect;
    BaseCellView* View = nullptr;

protected:
    BaseCellData() = default;
    bool _isSelected = false;
};
