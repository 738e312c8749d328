#pragma once
// Builds a coloured skin's body: its base skin's template, recoloured, at the parent's origin.
#include <string_view>

namespace engine {
class Transform;
}
class ColoredSkinData;
class SkinView;

// Null (logged by the look-ups) when the coloured skin or its base skin is unknown.
SkinView* SpawnColoredSkin(const ColoredSkinData& coloredSkin, engine::Transform* parent);
SkinView* SpawnColoredSkin(int coloredSkinId, engine::Transform* parent);
// The coloured skin chosen for a seat ("player1".."player4"): the seat's resource in the player
// record holds its id. When that skin no longer exists, the seat's default from the resource
// catalogue (logged).
SkinView* SpawnSeatSkin(std::string_view playerId, engine::Transform* parent);
