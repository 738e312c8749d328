/*
 * Shows the translation of a key in a Text component and keeps it current. SetText stores the key,
 * parameter and localization flag before resolving them, so Redraw can repeat the call later.
 * Start subscribes to the service's language event, whose handler redraws, and OnDestroy
 * unsubscribes.
 */
#include "framework/localization/LocalizedTextView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "framework/localization/ServiceLocalization.h"
#include "framework/log/Log.h"

namespace org::quorvel::framework {

using services::ServiceLocalization;

namespace {

// Maps one code point to one, so a letter without a single capital, such as U+00DF, stays as it
// is. U+00F7 is the division sign, and U+00FF has its capital outside the block.
char32_t Upper(char32_t c) {
    if (c >= U'a' && c <= U'z') return c - 0x20;
    if ((c >= 0xE0 && c <= 0xFE && c != 0xF7)) return c - 0x20;
    if (c == 0xFF) return 0x178;
    if (c >= 0x100 && c <= 0x17F) {
        // Pairs start on even code points here, except in the 0x139-0x148 and 0x179-0x17E runs.
        const bool oddPairs = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        // The odd ones among these would otherwise be turned into the unrelated letter one below.
        if (c == 0x131 || c == 0x138 || c == 0x149 || c == 0x17F) return c;
        // The capital sits just below its small letter: 0x101 gives 0x100, and in the odd runs
        // 0x13A gives 0x139.
        if (oddPairs ? (c % 2 == 0) : (c % 2 == 1)) return c - 1;
        return c;
    }
    // 0x3C2 is the final sigma; subtracting 0x20 would give an unassigned code point.
    if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) return c - 0x20;
    if (c >= 0x430 && c <= 0x44F) return c - 0x20;
    if (c >= 0x450 && c <= 0x45F) return c - 0x50;
    return c;
}

std::string ObjectPlace(const engine::Component* c) {
    const engine::Transform* parent = c->transform()->parent();
    return c->gameObject()->name() + ", parent = " + (parent ? parent->gameObject()->name() : std::string("none"));
}

}  // namespace

std::string LocalizedTextView::ToUpperUtf8(const std::string& text) {
    std::u32string s = engine::ui::DecodeUtf8(text);
    for (auto& c : s) c = Upper(c);
    return engine::ui::EncodeUtf8(s);
}

void LocalizedTextView::SetText(const std::string& key, std::optional<std::string> param, bool needLocalized,
                                const std::string& prefix) {
    _param = std::move(param);
    _key = key;
    _needLocalized = needLocalized;
    if (!_txt) _txt = GetComponent<engine::ui::Text>();

    std::string value;
    if (key.empty() || !needLocalized) {
        value = key;
    } else {
        value = ServiceLocalization::Instance().GetStrById(key);
        // Returns before the component is touched, so the previous text stays on screen.
        if (value.empty()) {
            Log::E("LocalizedTextView.SetText",
                   "localized string is null or empty for key '" + key + "' in '" + ObjectPlace(this));
            return;
        }
        if (_param) {
            // Replaces the first "{0}" alone: "Level {0}" with "5" gives "Level 5".
            if (auto at = value.find("{0}"); at != std::string::npos) value.replace(at, 3, *_param);
        }
    }
    if (!_txt) {
        Log::E("LocalizedTextView.SetText", "not text component in '" + ObjectPlace(this) + "' for key '" + key + "'");
        return;
    }
    // Comes after the parameter is inserted, so that is upper-cased too, while the prefix keeps
    // its case.
    if (_toUpper) value = ToUpperUtf8(value);
    _txt->setText(prefix + value);
}

void LocalizedTextView::Redraw() { SetText(_localKey.empty() ? _key : _localKey, _param, _needLocalized, ""); }

void LocalizedTextView::OnChangeLanguage() { Redraw(); }

void LocalizedTextView::Start() {
    if (!_subscribed) {
        ServiceLocalization::Instance().OnChangeLanguage.Add({this, &LocalizedTextView::OnChangeLanguage});
        _subscribed = true;
    }
    Redraw();
}

void LocalizedTextView::OnEnable() { Redraw(); }

void LocalizedTextView::OnDestroy() {
    // Removes the same object and method pair that Start added, so the service does not call a
    // destroyed view.
    if (_subscribed) ServiceLocalization::Instance().OnChangeLanguage.Remove({this, &LocalizedTextView::OnChangeLanguage});
    _subscribed = false;
}

}  // namespace org::quorvel::framework
