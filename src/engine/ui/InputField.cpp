/*
 * Edits one line of text as decoded code points and stores it as UTF-8. While the field is
 * focused, Update plays the frame's key presses and typed characters on a local copy of text and
 * caret, then hands both to Apply, which cuts to the limit, stores, redraws and notifies.
 * Selection, Return, Escape and disabling lead to ActivateInputField or DeactivateInputField,
 * whose focused_ guard makes repeated calls harmless. RefreshVisuals derives the text, placeholder
 * and caret from that state.
 */
#include "engine/ui/InputField.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine::ui {

namespace {
// Counts code points, not bytes: "é" is two bytes in UTF-8 but one caret step.
int Length(const std::string& s) { return static_cast<int>(DecodeUtf8(s).size()); }
}  // namespace

void InputField::Start() { RefreshVisuals(); }

void InputField::setText(const std::string& t) {
    std::u32string s = DecodeUtf8(t);
    // The caret stays where it was unless the new text is shorter: caret 5 with "abc" becomes 3.
    Apply(s, std::min<int>(caret_, static_cast<int>(s.size())), true);
}

void InputField::SetTextWithoutNotify(const std::string& t) {
    std::u32string s = DecodeUtf8(t);
    Apply(s, std::min<int>(caret_, static_cast<int>(s.size())), false);
}

void InputField::setCaretPosition(int p) {
    caret_ = std::clamp(p, 0, Length(text_));
    // Restarting the blink puts the caret in its visible half right after a move.
    blinkStart_ = Time::unscaledTime();
    RefreshVisuals();
}

void InputField::Apply(std::u32string s, int caret, bool notify) {
    // The cut comes before the caret is clamped: with a limit of 3, "abcde" and caret 5 become
    // "abc" and caret 3.
    if (characterLimit > 0 && static_cast<int>(s.size()) > characterLimit) s.resize(characterLimit);
    std::string t = EncodeUtf8(s);
    caret_ = std::clamp(caret, 0, static_cast<int>(s.size()));
    bool changed = t != text_;
    text_ = std::move(t);
    RefreshVisuals();
    // Listeners run last, so they read the new text and caret. One that sets the same text again
    // causes no further call, because nothing changed.
    if (changed && notify) onValueChanged.Invoke(text_);
}

void InputField::ActivateInputField() {
    if (focused_ || !IsInteractable()) return;
    focused_ = true;
    // Kept for Escape. The guard above stops a second activation from replacing it with
    // half-edited text.
    original_ = text_;
    caret_ = Length(text_);
    blinkStart_ = Time::unscaledTime();
    Input::StartTextInput();
    RefreshVisuals();
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before the event goes out, so a listener or a deselection that calls back in returns
    // at the guard and onEndEdit is not sent twice.
    focused_ = false;
    Input::StopTextInput();
    RefreshVisuals();
    onEndEdit.Invoke(text_);
}

void InputField::OnSelect() { ActivateInputField(); }

void InputField::OnDeselect() { DeactivateInputField(); }

void InputField::OnDisable() {
    Selectable::OnDisable();
    if (EventSystem::current().currentSelectedGameObject() == gameObject())
        EventSystem::current().SetSelectedGameObject(nullptr);
    if (gameObject()->destroyRequested() && focused_) {
        // Going away while editing: the text and caret children are already gone, so only the
        // platform's text input is closed.
        focused_ = false;
        Input::StopTextInput();
        return;
    }
    DeactivateInputField();
}

void InputField::Update() {
    Selectable::Update();
    if (!focused_) return;
    // ActivateInputField can be called without selecting the field, so clearing the selection may
    // not end editing; the direct call does.
    if (!IsInteractable()) { EventSystem::current().SetSelectedGameObject(nullptr); DeactivateInputField(); return; }
    std::u32string s = DecodeUtf8(text_);
    int caret = caret_;
    bool edited = false;
    // Keys are handled before typed characters: with "ab" and the caret at 2, Backspace and "c" in
    // one frame give "ac".
    for (Key k : Input::keyPresses()) {
        switch (k) {
            case Key::Backspace:
                if (caret > 0) { s.erase(caret - 1, 1); --caret; edited = true; }
                break;
            case Key::Delete:
                if (caret < static_cast<int>(s.size())) { s.erase(caret, 1); edited = true; }
                break;
            case Key::LeftArrow: caret = std::max(0, caret - 1); break;
            case Key::RightArrow: caret = std::min(static_cast<int>(s.size()), caret + 1); break;
            case Key::Home: caret = 0; break;
            case Key::End: caret = static_cast<int>(s.size()); break;
            case Key::Return:
                // Stores this frame's earlier keys, since returning here skips the Apply at the
                // end.
                if (edited) Apply(s, caret, true);
                EventSystem::current().SetSelectedGameObject(nullptr);
                DeactivateInputField();
                return;
            case Key::Escape:
                // Must precede the deactivation, which passes text_ to onEndEdit. Edits still in
                // the local copy are dropped.
                Apply(DecodeUtf8(original_), Length(original_), true);
                EventSystem::current().SetSelectedGameObject(nullptr);
                DeactivateInputField();
                return;
            default: break;
        }
    }
    for (char32_t cp : DecodeUtf8(Input::inputString())) {
        if (cp < 0x20 || cp == 0x7f) continue;  // single line: no control characters
        if (characterLimit > 0 && static_cast<int>(s.size()) >= characterLimit) break;
        s.insert(s.begin() + caret, cp);
        ++caret;
        edited = true;
    }
    if (edited) Apply(s, caret, true);
    else if (caret != caret_) setCaretPosition(caret);
    // Runs each focused frame because the blink depends on the time.
    RefreshVisuals();
}

void InputField::RefreshVisuals() {
    if (textComponent) textComponent->setText(text_);
    if (placeholder) placeholder->gameObject()->SetActive(text_.empty());
    if (!textComponent) return;
    // The caret is made on first focus, as a child of the text, and reused afterwards.
    if (!caretImage_ && focused_) {
        GameObject* go = GameObject::Create<RectTransform>("Caret", textComponent->transform());
        caretImage_ = go->AddComponent<Image>();
        caretImage_->raycastTarget = false;
    }
    if (!caretImage_) return;
    // At 0.85 blinks per second a cycle lasts about 1.18 s, with the caret shown for the first
    // 0.59 s. A rate of zero or less keeps it on.
    bool blinkOn = caretBlinkRate <= 0 ||
                   std::fmod((Time::unscaledTime() - blinkStart_) * caretBlinkRate, 1.0f) < 0.5f;
    caretImage_->gameObject()->SetActive(focused_ && blinkOn);
    if (!focused_) return;
    auto* rt = caretImage_->rectTransform();
    auto* parent = textComponent->rectTransform();
    Rect pr = parent->rect();
    float h = textComponent->appliedFontSize() * 1.15f;
    rt->setSizeDelta({caretWidth, h});
    // Makes the offset relative to the rectangle's centre: from -20 to 180 the centre is 80, so a
    // CaretX of 100 becomes 20. The text was set above, so the measurement matches it.
    rt->setAnchoredPosition({textComponent->CaretX(caret_) - pr.center().x, 0.0f});
    caretImage_->setColor(caretColor);
}

}  // namespace engine::ui
