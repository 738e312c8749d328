/*
 * Keeps a list of enabled listeners, picks the pose that sounds are heard from, and turns a
 * source's position into left and right gains. The list holds raw pointers, so a listener leaves
 * it both when disabled and when destroyed.
 */
#include "engine/audio/AudioListener.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace engine {

namespace {
std::vector<AudioListener*>& Listeners() {
    static std::vector<AudioListener*> list;
    return list;
}
void Forget(AudioListener* l) {
    auto& list = Listeners();
    list.erase(std::remove(list.begin(), list.end(), l), list.end());
}
}  // namespace

void AudioListener::OnEnable() {
    // Removing first prevents duplicates and moves a re-enabled listener to the back, where
    // Current looks.
    Forget(this);
    Listeners().push_back(this);
}
void AudioListener::OnDisable() { Forget(this); }
AudioListener::~AudioListener() { Forget(this); }

ListenerPose ListenerPose::Current() {
    ListenerPose pose;
    const Transform* t = nullptr;
    if (!Listeners().empty()) t = Listeners().back()->transform();
    else if (Camera* cam = Camera::main()) t = cam->transform();
    if (!t) return pose;
    pose.position = t->position();
    pose.right = t->right();
    pose.valid = true;
    return pose;
}

void SpatialGains(const ListenerPose& listener, Vector3 position, float blend, float minDistance, float maxDistance,
                  float& left, float& right) {
    left = right = 1.0f;
    blend = std::clamp(blend, 0.0f, 1.0f);
    if (blend <= 0.0f) return;
    const Vector3 rel = position - listener.position;
    const float distance = rel.magnitude();
    // The floor keeps the division below away from zero. With minDistance 1, a source 4 away gets
    // gain 0.25; beyond maxDistance the gain stops falling but does not reach zero.
    const float nearest = std::max(minDistance, 1e-3f);
    const float d = std::clamp(distance, nearest, std::max(nearest, maxDistance));
    const float gain = nearest / d;
    // -1 fully left .. +1 fully right; the far channel keeps a little so nothing sounds one-eared.
    const float side = distance > 1e-4f ? std::clamp(Vector3::Dot(rel, listener.right) / distance, -1.0f, 1.0f) : 0.0f;
    // Fully to the right, side is 1 and the left channel keeps 0.3 of the gain.
    const float far = 1.0f - 0.7f * std::fabs(side);
    const float l = gain * (side > 0.0f ? far : 1.0f);
    const float r = gain * (side < 0.0f ? far : 1.0f);
    left = 1.0f + (l - 1.0f) * blend;
    right = 1.0f + (r - 1.0f) * blend;
}

}  // namespace engine
