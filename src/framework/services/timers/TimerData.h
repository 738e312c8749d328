#pragma once
// One named countdown: counts down by frame time, calls its update callback every delayUpdate
// seconds (every frame for 0) and its completion callback once, then never calls anything again.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Callback.h"

namespace org::quorvel::framework::services {

class TimerData {
public:
    using Callback = std::function<void()>;

    static std::unique_ptr<TimerData> NewInstance(std::string id, int startTime, float leftTime, float delayUpdate,
                                                  Callback callbackUpdate, Callback callbackComplete);

    const std::string& Id() const { return _id; }
    float LeftSeconds = 0.0f;
    engine::Event<TimerData*> OnComplete;

    void UpdateTime(float time);
    bool IsCompleted() const { return _completed; }
    int StartTime() const { return _startTime; }
    // Timers live in memory only.
    void Save() {}
    void Load() {}

private:
    TimerData() = default;
    std::string _id;
    int _startTime = 0;
    float _delayUpdate = 0.0f;
    float _leftDelayForUpdate = 0.0f;
    Callback _callbackUpdate;
    Callback _callbackComplete;
    bool _completed = false;
};

}  // namespace org::quorvel::framework::services
