#pragma once
// The base skins' bodies: the party figure with its parts painted by colour slot and a few shapes
// of its own (cap, ears, visor, hat, tail), so each base skin reads differently at a glance.
#include <string>
#include <string_view>
#include <vector>

#include "skins/SkinsData.h"

namespace content::skins {

// The body template registered under that key ("buddy", "bunny", "robot", "wizard", "cat"), or an
// empty template for an unknown key.
SkinPrefab SkinBody(std::string_view key);
// Every key, in authoring order.
const std::vector<std::string>& SkinBodyKeys();

}  // namespace content::skins
