/*
 * Loads preview pictures from disk and keeps them in a map that lives as long as the process, with
 * a picture already in the game's record taking precedence.
 */
#include "menus/select/MiniGamePreviews.h"

#include <filesystem>
#include <map>

#include "engine/render/ImageData.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "framework/assets/AssetPaths.h"
#include "framework/log/Log.h"
#include "party/data/MiniGameData.h"

namespace MiniGamePreviews {

std::shared_ptr<engine::Sprite> Get(const std::string& previewPath) {
    static std::map<std::string, std::shared_ptr<engine::Sprite>> cache;
    if (previewPath.empty()) return nullptr;
    auto it = cache.find(previewPath);
    if (it != cache.end()) return it->second;
    std::shared_ptr<engine::Sprite> sprite;
    const std::string path = org::quorvel::framework::AssetPath(previewPath);
    std::error_code ec;
    // This overload reports errors through ec instead of throwing, so a failed check counts as a
    // missing file.
    if (std::filesystem::exists(path, ec)) {
        engine::ImageData image;
        if (engine::ImageData::LoadFile(path, image) && !image.empty()) {
            sprite = engine::Sprite::Create(engine::Texture2D::FromImage(image));
            sprite->setName(previewPath);
        } else {
            Log::E("MiniGamePreviews.Get", "unreadable picture " + path);
        }
    }
    // A null is stored too, so a missing or broken file is not tried again until restart.
    cache[previewPath] = sprite;
    return sprite;
}

std::shared_ptr<engine::Sprite> Of(const MiniGameData& game) {
    return game.Preview ? game.Preview : Get(game.PreviewPath);
}

}  // namespace MiniGamePreviews
