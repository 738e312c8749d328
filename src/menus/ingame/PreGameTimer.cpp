/*
 * Runs the countdown's sounds and end signal from operations its animation calls by name, and
 * freezes that animation while a scene is loading.
 */
#include "menus/ingame/PreGameTimer.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "framework/scenes/SceneLoader.h"
#include "framework/sound/SoundsController.h"

using org::quorvel::framework::scenes::SceneLoader;

void PreGameTimer::Awake() {
    using org::quorvel::framework::services::SoundId;
    using org::quorvel::framework::services::SoundsController;
    // These names must match the ones the animation calls.
    BindOperation("EndAnimation", [this] { EndAnimation(); });
    BindOperation("CountTick", [] { SoundsController::Play(SoundId::COUNTDOWN, org::quorvel::framework::services::AudioGroup::UI); });
    BindOperation("CountGo", [] { SoundsController::Play(SoundId::COUNTDOWN_GO, org::quorvel::framework::services::AudioGroup::UI); });
}

void PreGameTimer::OnEnable() {
    // The wait restarts on each enable, and holding here already keeps the animation from running
    // before the first Update.
    _waited = 0.0f;
    HoldWhileLoading();
}

void PreGameTimer::Update() {
    // Unscaled time lets the limit run out even when game time is stopped.
    _waited += engine::Time::unscaledDeltaTime();
    HoldWhileLoading();
}

void PreGameTimer::HoldWhileLoading() {
    auto* animator = gameObject()->GetComponent<engine::Animator>();
    if (!animator) return;
    // The limit counts from enabling, not from the start of the hold: a load seen at 2 s can hold
    // for 1 s more.
    const bool hold = SceneLoader::IsLoading() && _waited < MAX_LOADER_WAIT;
    if (hold == _holding) return;
    _holding = hold;
    animator->speed = hold ? 0.0f : 1.0f;
}
