#pragma once
// Put on a scene object of every scene that takes parameters; whoever needs them subscribes to
// OnSetData on creation. The loader raises it once, right after the scene became active.
#include <any>
#include <map>
#include <string>

#include "engine/core/Callback.h"
#include "engine/core/Component.h"

namespace org::quorvel::framework::scenes {

// A scene request's parameters by key ("MiniGameData", ...).
using SceneTable = std::map<std::string, std::any>;

class SceneParams : public engine::Component {
public:
    engine::Event<const SceneTable*> OnSetData;

    void SetData(const SceneTable* table) { OnSetData.Invoke(table); }
};

}  // namespace org::quorvel::framework::scenes
