#pragma once
// Pieces the three skin screens share in their layouts: their pictograms, the tiles' "selected"
// and "refresh" animations, the back button and the 3D preview window.
#include <memory>
#include <string>

#include "engine/math/Vector2.h"

namespace engine {
class AnimatorController;
class GameObject;
class Sprite;
class Transform;
namespace ui {
class Button;
}
}  // namespace engine
class Object3DPreview;

namespace skinslook {

std::shared_ptr<engine::Sprite> PlusIcon();
std::shared_ptr<engine::Sprite> PencilIcon();
std::shared_ptr<engine::Sprite> TrashIcon();
std::shared_ptr<engine::Sprite> CornerTriangle();
std::shared_ptr<engine::Sprite> LockIcon();

// States "idle", "selected" (a slow pulse of the child "Face" and the child "SelectedOutline" shown
// while the bool "selected" is on) and
// "refresh" (one pop, on the trigger "refresh"), on real time.
void AddTileAnimator(engine::GameObject* tile);

// The round back button at the screen's upper-left corner.
engine::ui::Button* MakeBackButton(engine::Transform* root);
// A button with a pictogram left of its localized label.
engine::ui::Button* MakeIconButton(const std::string& name, engine::Transform* parent, const std::string& key,
                                   std::shared_ptr<engine::Sprite> icon, engine::Vector2 anchor, engine::Vector2 position,
                                   engine::Vector2 size, int fontSize = 40);
// A square window showing a turning body over a soft floor shadow; it takes drags.
Object3DPreview* MakePreview(engine::Transform* parent, engine::Vector2 anchor, engine::Vector2 position, float size);
// The screen's title, beside the back button.
void MakeTitle(engine::Transform* root, const std::string& key);

// The height of the back button's and title's row on a landscape screen.
inline constexpr float TITLE_ROW = 170;

}  // namespace skinslook
