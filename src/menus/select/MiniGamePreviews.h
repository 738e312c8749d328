#pragma once
// The list's pictures of the mini-games: read once from the catalogue's preview file (rendered
// from each game's own scene) and kept for the process.
#include <memory>
#include <string>

class MiniGameData;
namespace engine {
class Sprite;
}

namespace MiniGamePreviews {
// The picture of the game, or null when its file is missing or unreadable (logged once).
std::shared_ptr<engine::Sprite> Get(const std::string& previewPath);
// The record's Preview, else the picture of its PreviewPath.
std::shared_ptr<engine::Sprite> Of(const MiniGameData& game);
}  // namespace MiniGamePreviews
