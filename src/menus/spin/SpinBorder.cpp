/*
 * Places one copy of the authored prefab per configured prize under its own transform, each turned
 * 360/n degrees further than the last, so 8 prizes sit 45 degrees apart.
 */
#include "menus/spin/SpinBorder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "menus/spin/SpinConfig.h"

void SpinBorder::Start() {
    const int n = _spinConfig ? static_cast<int>(_spinConfig->Prizes.size()) : 0;
    if (!_circlePrefab) return;
    for (int i = 0; i < n; ++i) {
        engine::GameObject* go = _circlePrefab.Instantiate(transform());
        if (!go) return;
        go->SetActive(true);
        go->transform()->setLocalEulerAngles({0, 0, 360.0f / static_cast<float>(n) * static_cast<float>(i)});
    }
}
