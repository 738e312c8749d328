/*
 * Puts a player's figure on a podium step and hangs a name label over it. The figure is cloned
 * from the catalogue's player template, given its seat and animations, turned round and stripped
 * of its physics; the label then becomes its child, so it follows the figure.
 */
#include "menus/ingame/PodiumFigures.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "framework/localization/LocalizedTextView.h"
#include "framework/log/Log.h"
#include "framework/progress/UserDataController.h"
#include "party/Player.h"
#include "party/data/PlayersData.h"
#include "shared/party/SeatControls.h"
#include "skins/SkinsController.h"

namespace ingame {

namespace {

// A label is optional: without a template or a clone the figure simply stays unnamed. Without a
// seat the symbol keeps its authored look.
void AddNameLabel(engine::Transform* body, int place, const std::string& text, const PlayerData* seat,
                  const engine::Prefab& nameLabel, engine::Camera* labelCamera) {
    if (!nameLabel) return;
    engine::GameObject* label = nameLabel.Instantiate(body);
    if (!label) return;
    label->SetActive(true);
    // Second and third place shift by 0.1 to opposite sides, first stays centred; any other number
    // is treated like third.
    const float x = place == 1 ? 0.0f : place == 2 ? -0.1f : 0.1f;
    label->transform()->setLocalPosition({x, 2.7f, 1.0f});
    // The body is already turned by 180 degrees, so this second half turn brings the label back to
    // the step's own orientation.
    label->transform()->setLocalRotation(engine::Quaternion::Euler(0, 180, 0));
    const auto textOf = [label](const char* name) {
        engine::Transform* t = label->transform()->Find(name);
        return t ? t->gameObject()->GetComponent<engine::ui::Text>() : nullptr;
    };
    if (auto* t = textOf("Text")) t->setText(text);
    if (auto* symbol = textOf("Symbol"); symbol && seat) {
        symbol->setText(content::party::SeatSymbolGlyph(seat->PlayerId));
        symbol->setColor(seat->Color);
    }
    if (auto* canvas = label->GetComponent<engine::ui::Canvas>(); canvas && labelCamera) canvas->worldCamera = labelCamera;
}

}  // namespace

// Returns the new figure, a child of the step, or null after logging when the template is
// unusable. The seat may be null, which leaves the name empty.
Player* PlacePodiumFigure(const PlayerData* seat, engine::Transform* place, int placeNumber,
                          const std::shared_ptr<engine::AnimatorController>& animations, const engine::Prefab& nameLabel,
                          engine::Camera* labelCamera) {
    const PlayersData* catalogue = UserDataController::Instance().PlayersData();
    if (!catalogue || !catalogue->PlayerPrefab) {
        Log::E("PlacePodiumFigure", "no player template");
        return nullptr;
    }
    engine::GameObject* go = catalogue->PlayerPrefab.Instantiate(place);
    Player* body = go ? go->GetComponent<Player>() : nullptr;
    if (!body) {
        Log::E("PlacePodiumFigure", "player template without Player");
        // The clone already hangs under the step, so it must be destroyed before giving up.
        if (go) engine::Object::Destroy(go);
        return nullptr;
    }
    body->Init(seat, animations);
    body->transform()->setLocalRotation(engine::Quaternion::Euler(0, 180, 0));
    // A match often ends inside a contact report; the clone's body then still steps once before its
    // physics goes, and would put back the pose it was made with.
    if (auto* rb = body->GetComponent<engine::Rigidbody>()) rb->setRotation(body->transform()->rotation());
    body->RemovePhysics();

    std::string name;
    if (seat) {
        // The seat's PlayerId doubles as the resource key for its chosen skin, and that skin
        // supplies the name.
        const int skinId = UserDataController::Instance().GetResourceValue(seat->PlayerId);
        if (auto skin = SkinsController::Instance().GetColoredSkinData(skinId)) name = skin->Name;
    }
    AddNameLabel(body->transform(), placeNumber, org::quorvel::framework::LocalizedTextView::ToUpperUtf8(name), seat,
                 nameLabel, labelCamera);
    return body;
}

}  // namespace ingame
