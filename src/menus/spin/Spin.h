#pragma once
// The prize wheel: one coloured segment per prize of its configuration under a rotating
// background. Run() turns it for a random speed and time; when it has stopped and snapped to the
// middle of a segment, the segment under the pointer pays its prize into the player record.
#include <vector>

#include "engine/core/Callback.h"
#include "engine/core/Component.h"
#include "engine/core/Prefab.h"
#include "menus/spin/SpinTurn.h"

class Pie;
class SpinArrow;
class SpinConfig;
class SpinPrize;

class Spin : public engine::Component {
public:
    static constexpr float MIN_SPEED = 4.0f, MAX_SPEED = 6.0f;
    static constexpr float MIN_SECONDS = 2.5f, MAX_SECONDS = 3.5f;

    // Authored. Segments are made from the template under the rotating background.
    engine::Prefab _piePrefab;
    engine::Transform* _bgRt = nullptr;
    SpinArrow* _spinArrow = nullptr;
    SpinPrize* _spinPrize = nullptr;
    const SpinConfig* _spinConfig = nullptr;

    engine::Event<> OnStart;
    engine::Event<> OnEnd;

    void Start() override;
    void Update() override;

    // A turn at a random speed (4 to 6 degrees a frame) for a random time (2.5 to 3.5 s).
    void Run();
    void Run(float speed, float seconds);
    bool IsRun() const { return _isRun; }

    const std::vector<Pie*>& pies() const { return _pies; }
    // The background's angle about the view axis.
    float angle() const;
    void SetAngle(float degrees);

private:
    void PayPrize();

    std::vector<Pie*> _pies;
    SpinTurn _turn;
    bool _isRun = false;
};
