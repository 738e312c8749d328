#pragma once
// One star of the rating: a tap tells the prompt its number; filled up to the chosen star.
#include <functional>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

class ButtonStar : public engine::Component {
public:
    // Authored: the filled-star picture.
    engine::GameObject* _starGO = nullptr;

    void Init(int number, std::function<void(int)> callback);
    void SetActive(bool value);
    void Start() override;
    int number() const { return _number; }

private:
    int _number = 1;
    std::function<void(int)> _callback;
};
