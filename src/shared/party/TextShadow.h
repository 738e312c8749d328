#pragma once
// A soft dark copy drawn just behind a text that sits over the 3D arena, so light floors don't
// swallow it. Lives on an always-active object; follows the text's words, scale and visibility.
#include "engine/core/Component.h"

namespace engine::ui {
class Text;
}

namespace content::party {

class TextShadow : public engine::Component {
public:
    engine::ui::Text* _source = nullptr;  // authored
    engine::ui::Text* _shadow = nullptr;  // authored: a sibling drawn before the source

    void LateUpdate() override;
};

}  // namespace content::party
