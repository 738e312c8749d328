/*
 * Maps file names to shared textures, filling an entry on its first request and answering from the
 * map until ClearTexture drops it.
 */
#include "skins/ServiceTexturesCache.h"

#include "engine/render/Texture2D.h"
#include "framework/services/save/ServiceSaveData.h"

using org::quorvel::framework::services::ServiceSaveData;

std::shared_ptr<engine::Texture2D> ServiceTexturesCache::GetTexture(std::string_view path) {
    auto it = _texturesMap.find(path);
    if (it != _texturesMap.end()) return it->second;
    std::shared_ptr<engine::Texture2D> texture;
    if (std::unique_ptr<engine::ImageData> image = ServiceSaveData::LoadTexture(path)) {
        engine::TextureOptions options;
        options.keepPixels = true;  // menus read snapshots back for their tiles
        texture = engine::Texture2D::FromImage(*image, options);
    }
    return _texturesMap.emplace(std::string(path), std::move(texture)).first->second;
}

void ServiceTexturesCache::ClearTexture(std::string_view path) {
    auto it = _texturesMap.find(path);
    // Only the map's reference goes; a texture already handed out lives on with its holders, who
    // keep seeing the old picture.
    if (it != _texturesMap.end()) _texturesMap.erase(it);
}
