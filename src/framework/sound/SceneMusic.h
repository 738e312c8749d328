#pragma once
// Puts a scene's music on when the scene starts: the menus have one loop, the matches another.
// The same music already playing goes on without a restart.
#include <string>

#include "engine/core/Component.h"

namespace org::quorvel::framework::services {

class SceneMusic : public engine::Component {
public:
    std::string _musicId;
    void Start() override;
};

}  // namespace org::quorvel::framework::services
