/*
 * Recomputes the camera's vertical angle at Start and on each LateUpdate, so a change of aspect
 * needs no event.
 */
#include "shared/party/WidthFitCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"

using namespace engine;

namespace content::party {

void WidthFitCamera::Fit() {
    auto* camera = GetComponent<Camera>();
    if (!camera) return;
    const float aspect = camera->aspect();
    if (!(aspect > 0.0f) || aspect >= _referenceAspect) {
        camera->fieldOfView = _fieldOfView;
        return;
    }
    // With 40 degrees at 16:9, a square screen gets about 65.8 and a 9:16 one about 98, under the
    // 110 cap.
    const float halfH = std::tan(_fieldOfView * 0.5f * Mathf::Deg2Rad) * _referenceAspect;
    const float fov = 2.0f * std::atan(halfH / aspect) * Mathf::Rad2Deg;
    camera->fieldOfView = std::min(fov, _maxFieldOfView);
}

}  // namespace content::party
