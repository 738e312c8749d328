#pragma once
// A button that pays for something with a rewarded video: greyed (half transparent, not
// interactable) while no video is available, and told whether the video was watched.
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine::ui {
class Button;
}

namespace org::quorvel::framework::services {

class RewardButtonView : public engine::Component {
public:
    using AdCallback = std::function<void()>;

    // name empty: any rewarded video; place goes to analytics.
    void Init(std::string name, std::string place, AdCallback callbackComplete, AdCallback callbackFail);
    virtual void ChangeStateEnabled(bool value);
    void Click();

    bool isEnabled() const { return _enabled; }

    void Awake() override;
    void OnDestroy() override;

private:
    void OnRefreshVideoReward(std::string_view name, bool isAvailable);

    std::string _name;
    std::string _place;
    AdCallback _callbackComplete;
    AdCallback _callbackFail;
    bool _enabled = false;
    bool _subscribed = false;
    engine::Ref<engine::ui::Button> _button;
};

}  // namespace org::quorvel::framework::services
