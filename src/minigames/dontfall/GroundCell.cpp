/*
 * Takes one tile from Idle through Warning to Dropped and back: Explosion starts the blink and
 * schedules Drop, Drop fires the animator, and Reset returns the tile to Idle from either later
 * state. The state changes at once, ahead of the animation it triggers.
 */
#include "minigames/dontfall/GroundCell.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "framework/tween/TweenCoroutine.h"

using namespace engine;
using org::quorvel::framework::utils::TweenCoroutine;

namespace MiniGame::DontFall {

void GroundCell::Awake() { _animator = GetComponent<Animator>(); }

void GroundCell::Init(GridIndex index, Vector3 localPosition, const std::shared_ptr<Material>& material) {
    _index = index;
    // Without a material the tile keeps the template's own.
    if (material)
        for (MeshRenderer* mesh : _meshes)
            if (mesh) mesh->setSharedMaterial(material);
    transform()->setLocalPosition(localPosition);
}

void GroundCell::Explosion(float warnSeconds) {
    _state = State::Warning;
    // Blinks left from an earlier warning are stopped first, so that two tweens don't drive the
    // same mesh's colour.
    for (const Coroutine& c : _blinks) StopCoroutine(c);
    _blinks.clear();
    for (MeshRenderer* mesh : _meshes)
        if (mesh) _blinks.push_back(StartCoroutine(TweenCoroutine::ToColor(mesh, Color(1, 0, 0, 1), warnSeconds, WARN_SHAKES)));
    // The name must match the one Reset cancels.
    Invoke("Drop", warnSeconds, [this] { Drop(); });
}

void GroundCell::Drop() {
    _state = State::Dropped;
    if (_animator) _animator->SetTrigger("drop");
}

void GroundCell::Reset() {
    // A tile closed while it still warns must not open afterwards.
    CancelInvoke("Drop");
    _state = State::Idle;
    if (_animator) _animator->SetTrigger("idle");
}

}  // namespace MiniGame::DontFall
