/*
 * Polls the source text once a frame and passes any difference on to the shadow, so nothing has to
 * notify it.
 */
#include "shared/party/TextShadow.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

namespace content::party {

void TextShadow::LateUpdate() {
    if (!engine::Object::IsValid(_source) || !engine::Object::IsValid(_shadow)) return;
    // Hierarchy state, so hiding a parent of the source hides the shadow too.
    const bool shown = _source->gameObject()->activeInHierarchy();
    if (_shadow->gameObject()->activeSelf() != shown) _shadow->gameObject()->SetActive(shown);
    if (!shown) return;
    if (_shadow->text() != _source->text()) _shadow->setText(_source->text());
    _shadow->transform()->setLocalScale(_source->transform()->localScale());
}

}  // namespace content::party
