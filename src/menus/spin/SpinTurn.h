#pragma once
// One turn of the wheel, a frame at a time: speed up toward the top speed for the run time, coast
// down, then glide in 0.2 s to the middle of the segment it stopped in. Speeds are degrees per
// frame, as the wheel has always turned; angles are degrees about the view axis.
class SpinTurn {
public:
    static constexpr float SPEED_UP = 3.0f;
    static constexpr float SLOW_DOWN = 2.0f;
    static constexpr float SNAP_SECONDS = 0.2f;

    SpinTurn() = default;
    SpinTurn(float topSpeed, float runSeconds, float startAngle, int segments);

    // One frame of dt seconds (game time); returns how far the wheel turned while coasting or
    // speeding up (what the arrow counts), 0 while snapping.
    float Step(float dt);
    bool finished() const { return _phase == Phase::Done; }
    float angle() const { return _angle; }

    // The middle of the segment a wheel at this angle stopped in: c = 360 / segments in whole
    // degrees, target = (floor(a / c) + 0.5) * c with a taken in [0, 360).
    static float SnapTarget(float angle, int segments);
    static float Normalized(float angle);

private:
    enum class Phase { SpeedUp, SlowDown, Snap, Done };
    Phase _phase = Phase::Done;
    float _topSpeed = 0, _runSeconds = 0, _speed = 0, _t = 0, _angle = 0;
    float _snapFrom = 0, _snapTo = 0;
    int _segments = 1;
};
