/*
 * Update turns the target at the current speed while a repeating chain changes that speed: a timer
 * calls ChangeSpeed, which starts a tween, and the tween's end sets the next timer.
 */
#include "minigames/knife/Target.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "framework/tween/TweenCoroutine.h"

using namespace engine;
using org::quorvel::framework::utils::TweenCoroutine;

namespace MiniGame::KnifesHit {

void Target::Start() {
    _angle = transform()->localEulerAngles();
    ScheduleChangeSpeed();
}

void Target::Update() {
    // Kept within one turn so a long match loses no precision.
    _angle.y = std::fmod(_angle.y + _rotateSpeed * Time::deltaTime(), 360.0f);
    transform()->setLocalEulerAngles(_angle);
}

void Target::ScheduleChangeSpeed() {
    // Whole numbers with the upper bound excluded: a wait of 3, 4 or 5 seconds.
    Invoke("ChangeSpeed", static_cast<float>(Random::Range(CHANGE_MIN_SECONDS, CHANGE_MAX_SECONDS)),
           [this] { ChangeSpeed(); });
}

void Target::ChangeSpeed() {
    // The bands lie on either side of the threshold, so they alternate: 100 leads to 130..199,
    // then 80..109.
    const int speed = _rotateSpeed > FAST_THRESHOLD ? Random::Range(SLOW_MIN, SLOW_MAX) : Random::Range(FAST_MIN, FAST_MAX);
    StartCoroutine(TweenCoroutine::ToValue([this](float v) { _rotateSpeed = v; }, _rotateSpeed,
                                           static_cast<float>(speed), CHANGE_SECONDS, 0.0f, 0.0f,
                                           [this] { ScheduleChangeSpeed(); }));
}

}  // namespace MiniGame::KnifesHit
