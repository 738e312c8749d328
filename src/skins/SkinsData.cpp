/*
 * Builds skin bodies from their templates and finds the picture of a coloured skin. The picture is
 * the authored texture if there is one, otherwise whatever the textures cache returns for the file
 * name made from the skin's id.
 */
#include "skins/SkinsData.h"

#include "engine/core/GameObject.h"
#include "engine/render/Texture2D.h"
#include "framework/log/Log.h"
#include "skins/ServiceTexturesCache.h"
#include "skins/SkinView.h"

SkinView* SkinPrefab::Instantiate(engine::Transform* parent) const {
    if (!_prefab) {
        Log::E("SkinPrefab.Instantiate", "empty template");
        return nullptr;
    }
    engine::GameObject* root = _prefab.Instantiate(parent);
    if (!root) return nullptr;
    SkinView* view = root->GetComponent<SkinView>();
    if (!view) {
        Log::E("SkinPrefab.Instantiate", "no SkinView on " + _prefab.name());
        // The caller receives only null and could not reach this body, so it is destroyed here.
        engine::Object::Destroy(root);
    }
    return view;
}

std::string ColoredSkinData::ImageFilename() const { return "skin_" + std::to_string(Id) + ".png"; }

std::shared_ptr<engine::Texture2D> ColoredSkinData::Texture() const {
    if (_defaultTexture) return _defaultTexture;
    return ServiceTexturesCache::Instance().GetTexture(ImageFilename());
}
