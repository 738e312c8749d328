#pragma once
// A virtual stick. The direction it reports is in screen orientation, whichever way its seat's
// block is turned; the knob follows the finger in the block's own orientation.
#include <vector>

#include "engine/math/Color.h"
#include "party/controls/TouchBehaviour.h"

namespace engine::ui {
class Graphic;
}

class Joystick : public TouchBehaviour {
public:
    // Authored.
    std::vector<engine::ui::Graphic*> _images;
    engine::Transform* _centerRt = nullptr;

    engine::Event<> OnDown;
    engine::Event<> OnUp;
    engine::Event<engine::Vector2> OnChangeDirection;

    void Init(engine::Color color);
    void Start() override;
    float Radius() const { return _radius; }

    // Input from keys, a pad or autoplay: a direction already in screen orientation, zero when
    // let go. Raises down, direction and up as a finger would; ignored while a finger is on.
    void SetDeviceDirection(engine::Vector2 direction);

    // A third of the radius already gives full deflection.
    static constexpr float DIRECTION_GAIN = 3.0f;

protected:
    void OnTouchedBegan(engine::PointerEventData& e) override;
    void OnTouchedMoved(engine::PointerEventData& e) override;
    void OnTouchedEnded(engine::PointerEventData& e) override;

private:
    void ReportAxis(engine::Vector2 axis, float knobAngle, float d);
    float _radius = 0.0f;
    engine::Vector2 _deviceDirection;
};

class TapButton : public TouchBehaviour {
public:
    std::vector<engine::ui::Graphic*> _images;  // authored

    engine::Event<> OnDown;
    engine::Event<> OnUp;

    void Init(engine::Color color);
    // Input from a key, a pad or autoplay; ignored while a finger is on.
    void SetDevicePressed(bool pressed);

protected:
    void OnTouchedBegan(engine::PointerEventData&) override { OnDown.Invoke(); }
    void OnTouchedEnded(engine::PointerEventData&) override { OnUp.Invoke(); }

private:
    bool _devicePressed = false;
};
