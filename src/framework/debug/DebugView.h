#pragma once
// The console panel: it rests off the left edge with a strip showing, follows a drag of that strip
// (or, while open, of its rightmost 100 units), and on release slides open or closed in 0.2 s of
// real time by the last direction moved. An uptime clock ticks in it every second of game time.
#include "engine/core/Component.h"
#include "engine/math/Vector2.h"

namespace engine {
class GameObject;
namespace ui {
class RectTransform;
class Text;
}  // namespace ui
}  // namespace engine

namespace org::quorvel::framework {

class DebugView : public engine::Component {
public:
    static constexpr float GRAB_WIDTH = 100.0f;
    static constexpr float SLIDE_SECONDS = 0.2f;

    engine::GameObject* _mainView = nullptr;
    engine::ui::RectTransform* _rtLogs = nullptr;
    engine::ui::RectTransform* _rtButtons = nullptr;
    engine::ui::Text* _timeText = nullptr;
    engine::ui::RectTransform* _rt = nullptr;
    // How far the closed panel still shows at the left edge.
    float _visibleStrip = 60.0f;
    bool _isMoving = false;
    int _timeSeconds = 0;

    float Offset() const;  // 0 open, -width closed (plus the strip)
    bool IsOpen() const;
    void SlideTo(bool open);

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    float Width() const;
    float ClosedOffset() const { return -Width() + _visibleStrip; }
    void SetOffset(float x);
    void TickClock();

    bool _dragging = false;
    bool _wasDown = false;
    int _pointer = -1;
    float _lastPointerX = 0.0f;
    float _lastMove = 0.0f;
    bool _sliding = false;
    float _slideFrom = 0.0f, _slideTo = 0.0f, _slideTime = 0.0f;
};

}  // namespace org::quorvel::framework
