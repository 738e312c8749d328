/*
 * Switches its collider between trigger and solid, and that one flag decides whether a ball scores
 * or bounces. Awake caches the collider and renderer, so it has to run before Init and Locked can
 * have an effect. A ball entering the open trigger is destroyed first and then announced through
 * OnGoal.
 */
#include "minigames/pingpong/Goal.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "framework/log/Log.h"
#include "framework/tween/TweenCoroutine.h"
#include "minigames/pingpong/Ball.h"
#include "minigames/pingpong/PlayerMoveBorder.h"
#include "party/Player.h"

using namespace engine;
using org::quorvel::framework::utils::TweenCoroutine;

namespace MiniGame::PingPong {

void Goal::Awake() {
    _meshRenderer = GetComponent<MeshRenderer>();
    _collider = GetComponent<Collider>();
}

bool Goal::IsOpen() const { return _collider && _collider->isTrigger(); }

Rect Goal::MoveRect() const {
    const Vector3 f = transform()->forward();
    const Vector3 p = transform()->position();
    const float cx = p.x + f.x * _moveBorder;
    const float cz = p.z + f.z * _moveBorder;
    // Forward picks the axis: a goal at x = -7.5 facing (1, 0, 0), with borders 1.6 and 3.4, gets
    // a line at x = -5.9 with z from -3.4 to 3.4 and a width of about 0.
    const float width = std::fabs(f.z) * 2.0f * _fromGoalBorder;
    const float height = std::fabs(f.x) * 2.0f * _fromGoalBorder;
    return {cx - width * 0.5f, cz - height * 0.5f, width, height};
}

void Goal::Init(Color color, Player* player) {
    if (_collider) _collider->setIsTrigger(player != nullptr);
    if (player) {
        auto* border = player->gameObject()->AddComponent<PlayerMoveBorder>();
        if (border) border->Init(MoveRect());
        else Log::E("PingPongMoveController is null");
    } else {
        color = Color::white();
    }
    SetColor(color);
}

void Goal::SetColor(Color color) {
    if (!_meshRenderer) return;
    const auto material = _meshRenderer->material();
    if (!material) return;
    // The material keeps its own alpha.
    material->setColor(Color(color.r, color.g, color.b, material->color().a));
}

void Goal::Locked() {
    // An earlier fade is stopped so that two never write the colour at once.
    if (_lockTween) StopCoroutine(_lockTween);
    if (_meshRenderer) _lockTween = StartCoroutine(TweenCoroutine::ToColor(_meshRenderer, Color::white(), LOCK_SECONDS));
    // Solid at once, while the fade still runs.
    if (_collider) _collider->setIsTrigger(false);
}

void Goal::OnTriggerEnter(Collider& other) {
    if (!IsOpen()) return;
    GameObject* go = other.gameObject();
    Ball* ball = go ? go->GetComponent<Ball>() : nullptr;
    if (!ball || go->destroyRequested()) return;  // a ball touching two goals at once counts once
    Object::Destroy(go);
    OnGoal.Invoke(this);
}

}  // namespace MiniGame::PingPong
