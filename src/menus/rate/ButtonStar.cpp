/*
 * Reports its number to the callback when clicked. The click handler reads both fields at click
 * time, so Init may run before or after Start.
 */
#include "menus/rate/ButtonStar.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"

void ButtonStar::Init(int number, std::function<void(int)> callback) {
    _number = number;
    _callback = std::move(callback);
}

void ButtonStar::SetActive(bool value) {
    if (_starGO) _starGO->SetActive(value);
}

void ButtonStar::Start() {
    if (auto* button = GetComponent<engine::ui::Button>()) {
        button->onClick.Add([this] {
            if (_callback) _callback(_number);
        });
    }
}
