#include "framework/services/timers/TimerData.h"

namespace org::quorvel::framework::services {

std::unique_ptr<TimerData> TimerData::NewInstance(std::string id, int startTime, float leftTime, float delayUpdate,
                                                  Callback callbackUpdate, Callback callbackComplete) {
    std::unique_ptr<TimerData> t(new TimerData());
    t->_id = std::move(id);
    t->_startTime = startTime;
    t->LeftSeconds = leftTime;
    t->_delayUpdate = delayUpdate;
    t->_leftDelayForUpdate = delayUpdate;
    t->_callbackUpdate = std::move(callbackUpdate);
    t->_callbackComplete = std::move(callbackComplete);
    // The first update comes at once, so a countdown's text is right before its first frame.
    if (t->_callbackUpdate) t->_callbackUpdate();
    return t;
}

void TimerData::UpdateTime(float time) {
    if (_completed) return;
    LeftSeconds -= time;
    _leftDelayForUpdate -= time;
    if (_leftDelayForUpdate <= 0.0f) {
        if (_callbackUpdate) _callbackUpdate();
        _leftDelayForUpdate += _delayUpdate;
    }
    if (LeftSeconds <= 0.0f) {
        _completed = true;
        // Moved out first: a callback may stop or drop this timer.
        Callback complete = std::move(_callbackComplete);
        _callbackComplete = nullptr;
        _callbackUpdate = nullptr;
        if (complete) complete();
        OnComplete.Invoke(this);
        OnComplete.Clear();
    }
}

}  // namespace org::quorvel::framework::services
