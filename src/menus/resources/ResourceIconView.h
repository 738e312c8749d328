#pragma once
// An image showing a resource's picture (the catalogue's, or the game's drawn icon when the
// catalogue has none), with its aspect ratio kept.
#include <string>

#include "engine/core/Component.h"
#include "skins/PriceType.h"

namespace engine::ui {
class Image;
}

class ResourceIconView : public engine::Component {
public:
    std::string _resourceId = "coin";

    void Start() override { Refresh(); }
    void SetResourceType(const std::string& resourceId);
    // COIN and GEM only; other price types leave the icon as it is.
    void SetResourceType(PriceType priceType);
    void Refresh();
    const std::string& resourceId() const { return _resourceId; }

private:
    engine::ui::Image* _image = nullptr;
};
