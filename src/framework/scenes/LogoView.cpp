/*
 * Registers two named operations in Awake, so they exist before Start adapts the canvas to the
 * screen shape and hides the progress background. From then on the view acts only when an
 * operation is called.
 */
#include "framework/scenes/LogoView.h"

#include "engine/anim/Animator.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace org::quorvel::framework::scenes {

void LogoView::Awake() {
    BindOperation("Angry", [this] { Angry(); });
    BindOperation("GoNextScene", [this] { GoNextScene(); });
}

void LogoView::Start() {
    engine::Application::setTargetFrameRate(60);
    if (auto* scaler = GetComponentInParent<engine::ui::CanvasScaler>()) {
        // Strictly wider counts as landscape: 1920 by 1080 selects 2000 by 1000, while a square
        // screen takes the portrait size.
        const bool landscape = engine::Screen::width() > engine::Screen::height();
        scaler->referenceResolution = landscape ? engine::Vector2(2000.0f, 1000.0f) : engine::Vector2(1000.0f, 2000.0f);
    }
    if (_imgProgressBg) _imgProgressBg->gameObject()->SetActive(false);
}

void LogoView::Angry() {
    if (_animatorEye1) _animatorEye1->SetTrigger("angry");
    if (_animatorEye2) _animatorEye2->SetTrigger("angry");
}

// SceneLoader turns the index into a scene name and ignores the request if that name is not in the
// build list.
void LogoView::GoNextScene() { SceneLoader::LoadScene(2); }

}  // namespace org::quorvel::framework::scenes
