#pragma once
// White pictograms for the menus' buttons, painted once from distance fields: tint them with the
// image colour.
#include <memory>

namespace engine {
class Sprite;
}

namespace menuicons {
std::shared_ptr<engine::Sprite> Gear();
std::shared_ptr<engine::Sprite> Shirt();
std::shared_ptr<engine::Sprite> Bag();
std::shared_ptr<engine::Sprite> Back();
std::shared_ptr<engine::Sprite> Joystick();
std::shared_ptr<engine::Sprite> Tap();
std::shared_ptr<engine::Sprite> Trophy();
std::shared_ptr<engine::Sprite> Person();
std::shared_ptr<engine::Sprite> Question();
std::shared_ptr<engine::Sprite> Play();
std::shared_ptr<engine::Sprite> Star();
std::shared_ptr<engine::Sprite> Wheel();
std::shared_ptr<engine::Sprite> Cross();
}  // namespace menuicons
