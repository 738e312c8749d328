#pragma once
// Drawn icons for the resources whose catalogue entry has no picture: a gold coin with a rim, a
// cyan gem and a violet xp star. Made once and shared.
#include <memory>
#include <string_view>

namespace engine {
class Sprite;
}

namespace ResourceSprites {
// Null for a resource without a drawn icon.
std::shared_ptr<engine::Sprite> Fallback(std::string_view resourceId);
std::shared_ptr<engine::Sprite> Coin();
std::shared_ptr<engine::Sprite> Gem();
std::shared_ptr<engine::Sprite> Star();
// A soft four-pointed sparkle.
std::shared_ptr<engine::Sprite> Sparkle();
}  // namespace ResourceSprites
