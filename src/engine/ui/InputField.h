#pragma once
// A single-line text field. A press selects it and opens the platform's text input; typing,
// Backspace, Delete, arrows, Home and End edit at the caret; Return ends editing, Escape restores
// the text it had when editing began and ends editing. onEndEdit fires whenever editing ends.
#include <string>

#include "engine/ui/Selectable.h"

namespace engine::ui {

class Text;
class Image;

class InputField : public Selectable, public ISelectHandler, public IDeselectHandler {
public:
    Text* textComponent = nullptr;
    Graphic* placeholder = nullptr;
    // Most code points kept; 0 = no limit.
    int characterLimit = 0;
    Color caretColor{0.17f, 0.16f, 0.36f, 1.0f};
    float caretWidth = 3.0f;
    float caretBlinkRate = 0.85f;  // blinks per second

    const std::string& text() const { return text_; }
    void setText(const std::string& t);
    void SetTextWithoutNotify(const std::string& t);
    bool isFocused() const { return focused_; }
    // In code points.
    int caretPosition() const { return caret_; }
    void setCaretPosition(int p);

    void ActivateInputField();
    void DeactivateInputField();

    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;

    void OnSelect() override;
    void OnDeselect() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    void Apply(std::u32string s, int caret, bool notify);
    void RefreshVisuals();
    std::string text_;
    std::string original_;
    int caret_ = 0;
    bool focused_ = false;
    float blinkStart_ = 0.0f;
    Image* caretImage_ = nullptr;
};

}  // namespace engine::ui
