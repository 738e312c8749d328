/*
 * Flies one icon along a tween sequence: 0.4 seconds outwards, 0.7 seconds along a curve to the
 * target, then Arrive. Awake has to find the icon view before Init can set its picture. The
 * sequence held in _tweener ends either in Arrive, which reports and destroys the object, or in
 * OnDestroy, which kills it and drops the callback.
 */
#include "menus/resources/FlyCoin.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "menus/resources/ResourceIconView.h"

namespace tw = engine::tween;

void FlyCoin::Awake() { _resourceIconView = GetComponentInChildren<ResourceIconView>(true); }

void FlyCoin::Init(const std::string& resourceId, engine::Vector3 fromPos, engine::Vector3 toPos,
                   std::function<void()> callbackComplete) {
    if (_resourceIconView) _resourceIconView->SetResourceType(resourceId);
    _toPos = toPos;
    _callbackComplete = std::move(callbackComplete);
    transform()->setPosition(fromPos);

    const float a = engine::Random::Range(0.0f, 6.2831853f);
    // A random direction at a fixed distance, so icons launched together spread over a circle of
    // radius 120.
    const engine::Vector3 burst = fromPos + engine::Vector3(std::cos(a), std::sin(a), 0.0f) * BURST_DISTANCE;
    auto seq = tw::NewSequence();
    seq.Append(tw::Move(transform(), burst, BURST_SECONDS).SetEase(tw::Ease::OutCubic));
    // The way in bows sideways a little, so the icons arc into the bar instead of sliding.
    const engine::Vector3 way = _toPos - burst;
    // Swapping x and y with one sign changed turns the way by 90 degrees. A way 400 long bows at
    // most 100 to either side.
    const engine::Vector3 side = engine::Vector3(-way.y, way.x, 0.0f) * (engine::Random::Range(-0.25f, 0.25f));
    engine::Transform* tr = transform();
    const engine::Vector3 to = _toPos;
    seq.Append(tw::FromTo<float>(
                   [tr, burst, to, side](float e) {
                       // The sine is zero at e = 0 and e = 1, so the bow leaves both end points
                       // exact and peaks halfway.
                       tr->setPosition(burst + (to - burst) * e + side * std::sin(e * 3.14159265f));
                   },
                   0.0f, 1.0f, FLY_SECONDS)
                   .SetEase(tw::Ease::InSine)
                   .SetTarget(gameObject()));
    // Shrinks a little on the way in, so the icon lands the size of the bar's icon.
    seq.Insert(BURST_SECONDS, tw::Scale(transform(), 0.7f, FLY_SECONDS).SetEase(tw::Ease::InSine));
    seq.AppendCallback([this] { Arrive(); });
    seq.SetTarget(gameObject());
    _tweener = std::make_shared<tw::Tween>(seq);
}

void FlyCoin::Arrive() {
    // Released first, so the OnDestroy that follows from Destroy below does not kill the sequence
    // this call comes from.
    _tweener.reset();
    if (_onArrive) _onArrive();
    // Moved to a local and cleared before the call, so the callback cannot run a second time even
    // if it leads back here.
    if (auto cb = std::move(_callbackComplete)) {
        _callbackComplete = nullptr;
        cb();
    }
    engine::Object::Destroy(gameObject());
}

void FlyCoin::OnDestroy() {
    if (_tweener) _tweener->Kill(false);
    _tweener.reset();
    _callbackComplete = nullptr;
}
