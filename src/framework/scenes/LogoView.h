#pragma once
// An alternative splash with two animated eyes and a progress bar; its animation calls Angry and
// GoNextScene.
#include "engine/core/Component.h"
#include "framework/scenes/SceneLoader.h"

namespace engine {
class Animator;
}
namespace engine::ui {
class Image;
}

namespace org::quorvel::framework::scenes {

class LogoView : public engine::Component {
public:
    engine::Animator* _animatorEye1 = nullptr;
    engine::Animator* _animatorEye2 = nullptr;
    engine::ui::Image* _imgProgress = nullptr;
    engine::ui::Image* _imgProgressBg = nullptr;
    ThreadPriority _loadThreadPriority = ThreadPriority::Normal;

    void Awake() override;
    void Start() override;
    void Angry();
    void GoNextScene();
};

}  // namespace org::quorvel::framework::scenes
