#pragma once
// Named easing curves: progress in [0, 1] to eased progress (0 at 0, 1 at 1; back and elastic
// curves overshoot in between).
namespace engine::tween {

enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

// What a tween uses unless told otherwise.
inline constexpr Ease DEFAULT_EASE = Ease::OutQuad;

float Evaluate(Ease ease, float t);
const char* EaseName(Ease ease);

}  // namespace engine::tween
