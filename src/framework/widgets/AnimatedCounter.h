#pragma once
// A number that runs to its target at a steady rate (the same time up or down), shown as a whole
// number or as minutes and seconds "mm:ss", with a prefix and a postfix.
#include <functional>
#include <string>

#include "engine/core/Component.h"

namespace engine::ui {
class Text;
}

namespace org::quorvel::framework::widgets {

enum class AnimatedCounterType { Int = 0, Time = 1 };

class AnimatedCounter : public engine::Component {
public:
    AnimatedCounterType _type = AnimatedCounterType::Int;
    engine::ui::Text* textValue = nullptr;
    float currentValue = 0.0f;
    float needValue = 0.0f;
    float step = 0.0f;  // units per second while counting
    std::string _prefix, _postfix;
    bool isStart = false;
    std::function<void()> _callback;

    // Counts from the shown value to value over durationCounter seconds, starting after durationHide.
    void SetValue(float durationHide, float durationCounter, float value, std::function<void()> callback,
                  std::string prefix = "", std::string postfix = "");
    void SetValue(int value) { Show(static_cast<float>(value)); }
    void SetValue(float value) { Show(value); }
    float GetValue() const { return needValue; }

    // The text a value reads as.
    std::string Format(float value) const;

    void Awake() override;
    void Update() override;

private:
    void Show(float value);
};

}  // namespace org::quorvel::framework::widgets
