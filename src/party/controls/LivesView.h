#pragma once
// The seat's row of life icons.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Prefab.h"

namespace engine {
class Animator;
}

class LiveView : public engine::Component {
public:
    engine::Animator* _animator = nullptr;  // authored; bool "enabled" shows the icon on or off
    void SetEnabled(bool value);
    bool IsEnabled() const { return _enabled; }

private:
    bool _enabled = false;
};

class LivesView : public engine::Component {
public:
    // Authored.
    engine::Prefab _liveViewPrefab;
    engine::GameObject* _placeholder = nullptr;  // an editing aid, hidden at run time

    void Start() override;
    void Init(int countLives);
    void SetCountLives(int value);
    int CountLives() const { return _countLives; }
    const std::vector<LiveView*>& Views() const { return _livesViews; }

private:
    int _countLives = 0;
    std::vector<LiveView*> _livesViews;
};
