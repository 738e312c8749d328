/*
 * Splits a tile into a record and a view. A SkinCellData points to one skin and carries the click
 * callback and the starting selection, while a SkinCell is bound to a record through Refresh. The
 * view refers back to its record by raw pointer.
 */
#pragma once
// A tile of the base-skin list: icon, name and, while the skin is locked, a grey background and
// its price.
#include <functional>

#include "menus/scroll/BaseCell.h"

namespace engine {
class Animator;
namespace ui {
class Image;
class Text;
class UIEffect;
}  // namespace ui
}  // namespace engine
struct SkinData;
class SkinCellData;

class SkinCell : public BaseCellView {
public:
    using Click = std::function<void(SkinCellData*)>;

    // Authored.
    engine::ui::Image* _iconImage = nullptr;
    engine::ui::Text* _nameText = nullptr;
    engine::ui::UIEffect* _bgGrayscaleEffect = nullptr;
    engine::ui::Image* _priceBgImage = nullptr;
    engine::ui::Text* _priceValueText = nullptr;
    engine::ui::Image* _priceIconImage = nullptr;

    void Awake() override;
    void Start() override;
    void Refresh(SkinCellData* data, Click callback);
    void SetSelected(bool value) override;
    void Activate();
    SkinCellData* Data() const { return _data; }

private:
    engine::Animator* _animator = nullptr;
    // Not owned, and null until a record is bound, so callers of Data() must allow for null.
    SkinCellData* _data = nullptr;
    Click _callbackClick;
};

class SkinCellData : public BaseCellData {
public:
    // Moves the callback in but keeps only the address of data, so the skin must outlive this
    // record.
    SkinCellData(const ::SkinData* data, SkinCell::Click callback, bool isSelected)
        : _data(data), _callbackClick(std::move(callback)) {
        _isSelected = isSelected;
    }
    const ::SkinData* SkinData() const { return _data; }
    void RefreshData() override;

private:
    // The leading :: is needed because the SkinData() method hides the struct's name inside this
    // class.
    const ::SkinData* _data;
    SkinCell::Click _callbackClick;
};
