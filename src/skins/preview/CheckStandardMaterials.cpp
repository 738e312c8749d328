/*
 * In debug builds, searches the scene at a fixed interval for materials whose shader name contains
 * "Standard" and logs where they are. Start sets up the repeating call, and Visit can also be
 * called directly, which updates the same last count.
 */
#include "skins/preview/CheckStandardMaterials.h"

#include <string>

#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "framework/boot/BaseGameConfig.h"
#include "framework/log/Log.h"

using namespace engine;
using org::quorvel::framework::BaseGameConfig;
using org::quorvel::framework::Log;

void CheckStandardMaterials::Start() {
    if (!BaseGameConfig::IsDebug()) return;
    InvokeRepeating("Visit", PERIOD_SECONDS, PERIOD_SECONDS, [this] { Visit(); });
}

int CheckStandardMaterials::Visit() {
    int count = 0;
    for (Renderer* renderer : FindObjectsOfType<Renderer>()) {
        for (const std::shared_ptr<Material>& m : renderer->sharedMaterials()) {
            // The match is a case-sensitive substring test, and materials without a shader are
            // passed over. The count goes up per material, so a renderer with two matches adds 2.
            if (!m || !m->shader() || m->shader()->name().find("Standard") == std::string::npos) continue;
            ++count;
            Transform* parent = renderer->transform()->parent();
            Log::E("standard material in " + renderer->gameObject()->name() + "    parent = " +
                   (parent ? parent->gameObject()->name() : std::string("without parent")));
        }
    }
    Log::T("count elements with bad material = " + std::to_string(count));
    _lastCount = count;
    return count;
}
