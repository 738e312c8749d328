/*
 * Moves the console panel sideways, either with the pointer or by a timed slide. Update reads one
 * pointer in canvas units, starts or continues a drag, and on release hands over to a slide that
 * it also advances. Both write the position through SetOffset, which keeps it between closed and
 * open. The main view is switched on before the panel moves out and off only once a closing slide
 * has ended.
 */
#include "framework/debug/DebugView.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace org::quorvel::framework {

void DebugView::Awake() {
    if (!_rt) _rt = GetComponent<engine::ui::RectTransform>();
    // The console keeps its own scale whatever the game's screens use.
    if (auto* scaler = GetComponentInParent<engine::ui::CanvasScaler>()) {
        scaler->referenceResolution = engine::Screen::width() > engine::Screen::height() ? engine::Vector2(2000, 1000)
                                                                                         : engine::Vector2(1000, 2000);
        scaler->scaleFactor = 1.0f;
    }
}

void DebugView::Start() {
    if (!_rt) return;
    _rt->SetAnchors({0, 0}, {1, 1});
    _rt->setSizeDelta({0, 0});
    SetOffset(ClosedOffset());
    if (_mainView) _mainView->SetActive(false);
    // SlideTo works out the closed offset afresh, so the panel ends in the right place even if the
    // canvas scale has changed since the line above.
    Invoke("CloseAgain", 0.1f, [this] { SlideTo(false); });
    InvokeRepeating("Clock", 1.0f, 1.0f, [this] { TickClock(); });
}

float DebugView::Width() const {
    if (!_rt) return 0.0f;
    const auto* canvas = GetComponentInParent<engine::ui::Canvas>();
    const float scale = canvas ? canvas->scaleFactor() : 1.0f;
    // Screen pixels become canvas units: 1080 pixels at a scale of 0.5 are 2160 units wide.
    return static_cast<float>(engine::Screen::width()) / scale;
}

float DebugView::Offset() const { return _rt ? _rt->anchoredPosition().x : 0.0f; }
// The margin of one unit keeps small rounding differences from counting as open.
bool DebugView::IsOpen() const { return Offset() > ClosedOffset() + 1.0f; }

void DebugView::SetOffset(float x) {
    if (!_rt) return;
    // With a width of 1000 and a strip of 60, x is held within -940..0.
    _rt->setAnchoredPosition({std::clamp(x, ClosedOffset(), 0.0f), 0.0f});
}

void DebugView::SlideTo(bool open) {
    _sliding = true;
    _slideFrom = Offset();
    _slideTo = open ? 0.0f : ClosedOffset();
    _slideTime = 0.0f;
    if (open && _mainView) _mainView->SetActive(true);
}

void DebugView::TickClock() {
    ++_timeSeconds;
    if (!_timeText) return;
    char buf[16];
    // Minutes do not roll over into hours: 3725 seconds read as 62:05.
    std::snprintf(buf, sizeof buf, "%02d:%02d", _timeSeconds / 60, _timeSeconds % 60);
    _timeText->setText(buf);
}

void DebugView::Update() {
    using engine::Input;
    const auto* canvas = GetComponentInParent<engine::ui::Canvas>();
    const float scale = canvas ? canvas->scaleFactor() : 1.0f;
    // The mouse or the first finger.
    const int pointer = Input::IsPointerDown(0) || (!Input::IsPointerDown(Input::MOUSE_POINTER_ID) && _pointer == 0)
                            ? 0
                            : Input::MOUSE_POINTER_ID;
    const bool down = Input::IsPointerDown(pointer);
    const bool pressed = down && !_wasDown;
    _wasDown = down;
    // Kept so that on the frame the finger lifts, finger 0 is still chosen and the release is not
    // read from the mouse.
    _pointer = pointer;
    const float x = Input::PointerPosition(pointer).x / scale;
    // The panel's right edge is at Width() + Offset(). At width 1000 and strip 60 the closed edge
    // is at 60, so a press at x up to 60 grabs it; when open, the range is 900 to 1000.
    if (pressed && x >= Width() + Offset() - GRAB_WIDTH && x <= Width() + Offset()) {
        _dragging = true;
        // A grab cancels a running slide, and the drag goes on from the position reached.
        _sliding = false;
        _lastPointerX = x;
        _lastMove = 0.0f;
        if (_mainView) _mainView->SetActive(true);
    } else if (_dragging && down) {
        const float dx = x - _lastPointerX;
        // Still frames keep the earlier direction, so holding the pointer in place before release
        // does not lose it.
        if (dx != 0.0f) _lastMove = dx;
        _lastPointerX = x;
        SetOffset(Offset() + dx);
    } else if (_dragging) {
        _dragging = false;
        // The last move is zeroed on press, so a tap without movement closes the panel.
        SlideTo(_lastMove > 0.0f);
    }
    _isMoving = _dragging || _sliding;
    if (!_sliding) return;
    _slideTime += engine::Time::unscaledDeltaTime();
    const float t = std::min(1.0f, _slideTime / SLIDE_SECONDS);
    // Linear in time: closing from 0 to -940, a quarter of the duration gives -235.
    SetOffset(_slideFrom + (_slideTo - _slideFrom) * t);
    if (t >= 1.0f) {
        _sliding = false;
        SetOffset(_slideTo);
        if (_slideTo < 0.0f && _mainView) _mainView->SetActive(false);
    }
}

}  // namespace org::quorvel::framework
