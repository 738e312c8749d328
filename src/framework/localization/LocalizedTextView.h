#pragma once
// Binds one text on screen to a localization key, with an optional "{0}" parameter, upper-casing
// and prefix; redraws when the language changes.
#include <optional>
#include <string>

#include "engine/core/Component.h"

namespace engine::ui {
class Text;
}

namespace org::quorvel::framework {

class LocalizedTextView : public engine::Component {
public:
    // Authored: a key set here wins over any key given by code at every redraw.
    std::string _localKey;
    bool _toUpper = false;
    engine::ui::Text* _txt = nullptr;

    void SetText(const std::string& key, std::optional<std::string> param = std::nullopt, bool needLocalized = true,
                 const std::string& prefix = "");
    const std::string& key() const { return _key; }

    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

    // Upper case for Latin, Latin-1, Latin Extended-A, Greek and Cyrillic letters.
    static std::string ToUpperUtf8(const std::string& text);

private:
    void Redraw();
    void OnChangeLanguage();

    std::string _key;
    bool _needLocalized = true;
    std::optional<std::string> _param;
    bool _subscribed = false;
};

}  // namespace org::quorvel::framework
