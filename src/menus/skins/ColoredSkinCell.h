#pragma once
// A tile of the players' skins list: icon and name of one coloured skin, with a small triangle in
// the colour of the first seat that uses it. The list's last tile is the add tile (no record).
#include <functional>
#include <memory>

#include "menus/scroll/BaseCell.h"

namespace engine {
class Animator;
namespace ui {
class Image;
class RawImage;
class Text;
}  // namespace ui
}  // namespace engine
class ColoredSkinData;
class ColoredSkinCellData;

class ColoredSkinCell : public BaseCellView {
public:
    using Click = std::function<void(ColoredSkinCellData*)>;

    // Authored.
    engine::ui::Text* _nameText = nullptr;
    engine::ui::RawImage* _iconImage = nullptr;
    engine::ui::Image* _triangleImage = nullptr;

    void Awake() override;
    void Start() override;
    // Fills the tile from the record; with none (the add tile) only the click is kept.
    void Refresh(ColoredSkinCellData* data, Click callback);
    void SetSelected(bool value) override;
    // Acts as a tap.
    void Activate();

    ColoredSkinCellData* Data() const { return _data; }
    int SkinId() const;

private:
    engine::Animator* _animator = nullptr;
    ColoredSkinCellData* _data = nullptr;
    Click _callbackClick;
};

class ColoredSkinCellData : public BaseCellData {
public:
    ColoredSkinCellData(std::shared_ptr<ColoredSkinData> data, ColoredSkinCell::Click callback)
        : _data(std::move(data)), _callbackClick(std::move(callback)) {}
    const std::shared_ptr<ColoredSkinData>& Data() const { return _data; }
    void RefreshData() override;

private:
    std::shared_ptr<ColoredSkinData> _data;
    ColoredSkinCell::Click _callbackClick;
};
