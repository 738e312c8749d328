/*
 * Polls a reference material once per frame and, when a shading value differs from its cached
 * copy, gives the renderers found in the scenes fresh clones of it. Update calls ReadReference,
 * which compares first and stores the cache only on a difference, and a true result leads to
 * RefreshAllMaterials. The first poll counts as a change because no cache exists yet.
 */
#include "skins/preview/TestChangeAllMaterials.h"

#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

using namespace engine;

void TestChangeAllMaterials::Awake() { SceneManager::DontDestroyOnLoad(gameObject()); }

void TestChangeAllMaterials::Update() {
    if (_defaultMaterial && ReadReference()) RefreshAllMaterials();
}

bool TestChangeAllMaterials::ReadReference() {
    const Material& m = *_defaultMaterial;
    bool changed = !_haveCache;
    // The order the values are read in matches the tool's fields; the colour comes after "_Lumin".
    for (std::size_t i = 0; i < 9; ++i) changed = changed || m.GetFloat(FLOAT_PROPERTIES[i]) != _cached[i];
    const Color c = m.GetColor("_ShnColor");
    const float dr = c.r - _shnColor.r, dg = c.g - _shnColor.g, db = c.b - _shnColor.b, da = c.a - _shnColor.a;
    // Squared distance over four channels: 1e-10 stands for 1e-5, so a step of 0.001 in one
    // channel (1e-6) counts.
    changed = changed || dr * dr + dg * dg + db * db + da * da >= 1e-10f;
    for (std::size_t i = 9; i < FLOAT_PROPERTIES.size(); ++i)
        changed = changed || m.GetFloat(FLOAT_PROPERTIES[i]) != _cached[i];
    if (!changed) return false;
    for (std::size_t i = 0; i < FLOAT_PROPERTIES.size(); ++i) _cached[i] = m.GetFloat(FLOAT_PROPERTIES[i]);
    _shnColor = c;
    _haveCache = true;
    return true;
}

void TestChangeAllMaterials::RefreshAllMaterials() {
    // Our meshes, skinned or not, all draw through MeshRenderer.
    for (MeshRenderer* renderer : FindObjectsOfType<MeshRenderer>()) {
        std::vector<std::shared_ptr<Material>> slots;
        for (const std::shared_ptr<Material>& old : renderer->sharedMaterials()) {
            // One clone per slot, so setting a colour touches neither the reference nor another
            // slot. An empty slot keeps the reference's colour.
            auto copy = _defaultMaterial->Clone();
            if (old) copy->setColor(old->color());
            slots.push_back(std::move(copy));
        }
        renderer->setMaterials(std::move(slots));
    }
    ++_refreshes;
}
