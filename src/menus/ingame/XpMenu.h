#pragma once
// The experience bar (a link menu of the main and spin menus): the level, the share of the level's
// experience collected, xp icons flying in on a gain, and the level-up popup when the bar is full.
#include <string_view>

#include "engine/core/Prefab.h"
#include "menus/core/BaseMenu.h"

namespace engine {
class Transform;
namespace ui {
class Image;
class Text;
}  // namespace ui
}  // namespace engine

class XpMenu : public BaseMenu {
public:
    static constexpr int MAX_FLY_XP = 10;

    // Authored.
    engine::ui::Text* _levelText = nullptr;
    engine::ui::Image* _progressImage = nullptr;  // filled
    engine::ui::Image* _xpIconImage = nullptr;     // where the icons land
    engine::Prefab _flyCoinPrefab;
    engine::Transform* _fakeTestTransform = nullptr;  // start of the test key's icons

    void ShowStart() override;
    // A level filled in a match is celebrated once the bar is back on screen.
    void ShowComplete() override;
    void Update() override;
    void OnDestroy() override;
    void Refresh();

private:
    void OnUserUpdate(std::string_view resourceId, int value, engine::Transform* from);
    void FlyXp(engine::Transform* from);
    void SetLevel(int level);
    void SetFill(int xp, int needed);

    bool _subscribed = false;
};
