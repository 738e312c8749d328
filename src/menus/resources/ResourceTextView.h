#pragma once
// A counter text: a localization key whose "{0}" is replaced by a resource's value, kept up to
// date while the text is enabled.
#include <string>
#include <string_view>

#include "engine/core/Component.h"

namespace engine {
class Transform;
}
namespace org::quorvel::framework {
class LocalizedTextView;
}

class ResourceTextView : public engine::Component {
public:
    std::string _resourceId = "coin";
    std::string _localizationKey = "strCount";

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Refresh();

private:
    void OnUserUpdate(std::string_view resourceId, int value, engine::Transform* from);
    org::quorvel::framework::LocalizedTextView* _localizedTextView = nullptr;
    bool _subscribed = false;
};
