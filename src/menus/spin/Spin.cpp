/*
 * Builds the wheel from its configuration, turns it and pays the prize. Start makes and places the
 * segments; Run draws or takes a speed and a time and sets up a SpinTurn; Update steps that turn
 * each frame, passes the travel to the arrow and rotates the background. When the turn has
 * finished, PayPrize finds the winning segment.
 */
#include "menus/spin/Spin.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "framework/log/Log.h"
#include "framework/sound/SoundsController.h"
#include "framework/progress/UserDataController.h"
#include "menus/spin/Pie.h"
#include "menus/spin/SpinArrow.h"
#include "menus/spin/SpinConfig.h"
#include "menus/spin/SpinPrize.h"

void Spin::Start() {
    if (!_spinConfig || _spinConfig->Prizes.empty()) {
        engine::Debug::LogError("Spin _prizesData is empty or no set");
        return;
    }
    if (!_piePrefab || !_bgRt) {
        Log::E("Spin.Start", "no segment template or background");
        return;
    }
    const auto& prizes = _spinConfig->Prizes;
    const auto& colors = _spinConfig->Colors;
    const int n = static_cast<int>(prizes.size());
    for (int i = 0; i < n; ++i) {
        engine::GameObject* go = _piePrefab.Instantiate(_bgRt);
        Pie* pie = go ? go->GetComponent<Pie>() : nullptr;
        if (!pie) {
            Log::E("Spin.Start", "the segment template has no Pie");
            if (go) engine::Object::Destroy(go);
            return;
        }
        // Colours repeat when there are fewer than prizes: with 3 colours, segment 4 takes colour
        // 1.
        const engine::Color color = colors.empty() ? engine::Color::white() : colors[static_cast<std::size_t>(i) % colors.size()];
        pie->Init(prizes[static_cast<std::size_t>(i)], i, n, color);
        _pies.push_back(pie);
    }
    if (_spinArrow) _spinArrow->Init(n);
    // Half a segment, so the wheel starts with the pointer in the middle of one: 22.5 degrees for
    // 8 prizes.
    SetAngle(180.0f / static_cast<float>(n));
}

float Spin::angle() const { return _bgRt ? SpinTurn::Normalized(_bgRt->localEulerAngles().z) : 0.0f; }

void Spin::SetAngle(float degrees) {
    if (_bgRt) _bgRt->setLocalEulerAngles({0, 0, degrees});
}

void Spin::Run() {
    Run(engine::Random::Range(MIN_SPEED, MAX_SPEED), engine::Random::Range(MIN_SECONDS, MAX_SECONDS));
}

void Spin::Run(float speed, float seconds) {
    // A call during a turn, or before Start has made segments, changes nothing.
    if (_isRun || _pies.empty()) return;
    _turn = SpinTurn(speed, seconds, angle(), static_cast<int>(_pies.size()));
    _isRun = true;
    OnStart.Invoke();
}

void Spin::Update() {
    if (!_isRun) return;
    const float travel = _turn.Step(engine::Time::deltaTime());
    if (travel != 0 && _spinArrow) _spinArrow->Check(travel);
    SetAngle(_turn.angle());
    if (!_turn.finished()) return;
    // The angle must already be set, as IsWin reads the transforms. The running flag falls before
    // OnEnd, so a listener can call Run again.
    PayPrize();
    _isRun = false;
    OnEnd.Invoke();
}

void Spin::PayPrize() {
    for (Pie* pie : _pies) {
        if (!pie->IsWin()) continue;
        UserDataController::Instance().ChangeResource(pie->Data.Name, pie->Data.Count);
        if (_spinPrize) _spinPrize->Init(pie->Data);
        org::quorvel::framework::services::SoundsController::Play(org::quorvel::framework::services::SoundId::SPIN_PRIZE);
        return;
    }
    Log::E("Spin.PayPrize", "no segment under the pointer");
}
