#pragma once
// Drawn icons for the resources whose catalogue entry has no picture: a gold coin with a rim, a
// cyan gem and a violet xp star. Made once and shared.
#include <functional>
#include <memory>
#include <string_view>

#include "engine/math/Color.h"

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
// A 128 x 128 icon from a signed distance (negative inside) over u, v in [-1, 1] (v up) and a
// colour per point; edges are anti-aliased.
std::shared_ptr<engine::Sprite> Paint(const char* name, const std::function<float(float, float)>& sdf,
                                      const std::function<engine::Color(float, float, float)>& shade);
}  // namespace ResourceSprites
