/*
 * Dresses a seat's body and takes it out of play. Init marks the ground view and the body's own
 * meshes, then attaches a skin and keeps the ragdoll found in it. Dead and AddedInHand work
 * through that ragdoll and skip it when Init found none. The skin factory and the default figure
 * are shared by all players, so a change affects only later Init calls.
 */
#include "party/Player.h"

#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "framework/log/Log.h"
#include "framework/sound/SoundsController.h"
#include "party/GameplayPlayerData.h"
#include "party/Ragdoll.h"
#include "party/data/PlayersData.h"

using namespace engine;

namespace {
Player::SkinFactory& Factory() {
    static Player::SkinFactory f;
    return f;
}
engine::Prefab& DefaultFigure() {
    static engine::Prefab figure;
    return figure;
}
}  // namespace

void PlayerGroundView::SetColor(Color color) {
    if (!_sprite) return;
    if (auto m = _sprite->material()) m->setColor(color);
}

void PlayerGroundView::SetSymbol(const std::string& symbol) {
    Transform* symbols = transform()->Find("Symbols");
    if (!symbols) return;
    // Only the child named exactly like the symbol stays active; an unknown symbol hides them all.
    for (Transform* t : symbols->children()) t->gameObject()->SetActive(t->gameObject()->name() == symbol);
}

void Player::SetSkinFactory(SkinFactory factory) { Factory() = std::move(factory); }
const Player::SkinFactory& Player::GetSkinFactory() { return Factory(); }
void Player::SetDefaultFigure(engine::Prefab figure) { DefaultFigure() = std::move(figure); }

void Player::Init(const PlayerData* data, std::shared_ptr<AnimatorController> animatorController) {
    if (!data) {
        Log::E("Player.Init", "data is null");
        return;
    }
    // Only the pointer is kept, so the record must outlive its use through this player.
    _data = data;
    if (_playerGroundView) {
        _playerGroundView->SetColor(data->Color);
        _playerGroundView->SetSymbol(data->Symbol);
    }

    // The template's own meshes take the seat material; the ground marker has its own colour.
    if (data->Material) {
        // Must run before the skin is attached, or the skin's meshes would be found here too and
        // lose their own materials.
        for (auto* r : GetComponentsInChildren<MeshRenderer>(true)) {
            if (_playerGroundView && r->transform()->IsChildOf(_playerGroundView->transform())) continue;
            r->setSharedMaterial(data->Material);
        }
    }

    GameObject* skin = nullptr;
    if (const auto& factory = Factory()) skin = factory(*this, *data);
    // The default figure steps in both when no factory is set and when the factory returns null.
    if (!skin && DefaultFigure()) skin = DefaultFigure().Instantiate(transform());
    if (!skin) {
        Log::E("Player.Init", "no skin for " + data->PlayerId);
        return;
    }
    // A factory may leave its skin under another parent or none; either way it ends at this body's
    // local origin.
    if (skin->transform()->parent() != transform()) skin->transform()->SetParent(transform(), false);
    skin->transform()->setLocalPosition(Vector3::zero());

    _ragdoll = skin->GetComponentInChildren<Ragdoll>(true);
    if (!_ragdoll) {
        Log::E("Player.Init", "skin without Ragdoll: " + skin->name());
        return;
    }
    if (animatorController) {
        if (Animator* a = _ragdoll->GetAnimator()) a->setRuntimeAnimatorController(std::move(animatorController));
    }
}

// The flag is set first, so a repeated call neither replays the sound nor detaches the ragdoll
// again.
void Player::Dead(Transform* fromTr) {
    if (_isDead) return;
    _isDead = true;
    org::quorvel::framework::services::SoundsController::Play3D(org::quorvel::framework::services::SoundId::FALL,
                                                                _ragdoll ? _ragdoll->transform() : nullptr);
    if (_ragdoll) {
        const Vector3 pos = transform()->position();
        // The push points away from the source with length 10: a source at (1,0,0) and a body at
        // (3,0,0) give (10,0,0). Nearly equal positions have no usable direction, so the ragdoll
        // then gets a zero push.
        if (fromTr && Vector3::Distance(fromTr->position(), pos) > 1e-5f)
            _ragdoll->Detach((pos - fromTr->position()).normalized() * 10.0f);
        else
            _ragdoll->Detach(Vector3::zero());
    }
    gameObject()->SetActive(false);
}

void Player::RemovePhysics() {
    // Joints go first, ahead of the rigidbodies they connect.
    for (auto* j : GetComponentsInChildren<Joint>(true)) Object::Destroy(j);
    for (auto* c : GetComponentsInChildren<Collider>(true)) Object::Destroy(c);
    for (auto* r : GetComponentsInChildren<Rigidbody>(true)) Object::Destroy(r);
}

void Player::AddedInHand(Transform* tr) {
    if (_ragdoll) _ragdoll->AddedInHand(tr);
}

void Player::OnCollisionEnter(const Collision& collision) {
    if (!collision.gameObject || !collision.gameObject->CompareTag("Bullet")) return;
    // Listeners are told before Dead switches the body off. Dead does not raise this event itself,
    // so calling it directly reaches no OnDead listener.
    OnDead.Invoke(this);
    Dead(collision.gameObject->transform());
}
