#pragma once
// Tints the image on its own object with one seat's colour.
#include <string>

#include "engine/core/Component.h"

class PlayerBorder : public engine::Component {
public:
    std::string _playerId;  // authored

    void Start() override;
};
