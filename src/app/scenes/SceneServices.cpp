/*
 * Fills three function slots of MatchServices with lambdas that forward to SceneParams and
 * SceneLoader, so callers of the slots need neither class. It has to run before a slot is first
 * used.
 */
#include "app/scenes/SceneServices.h"

#include "engine/core/GameObject.h"
#include "framework/scenes/SceneLoader.h"
#include "framework/scenes/SceneParams.h"
#include "party/MatchServices.h"

namespace scenes = org::quorvel::framework::scenes;

void InstallSceneServices() {
    MatchServices::SubscribeSceneParams = [](engine::GameObject* go,
                                             MatchServices::DataHandler handler) -> std::function<void()> {
        auto* params = go ? go->GetComponent<scenes::SceneParams>() : nullptr;
        // The empty function tells the caller that nothing was subscribed; it must be tested
        // before use, as calling an empty std::function throws.
        if (!params) return {};
        engine::Callback<void(const scenes::SceneTable*)> listener(
            [handler = std::move(handler)](const scenes::SceneTable* table) { handler(table); });
        params->OnSetData.Add(listener);
        // The component may go first when the whole scene is torn down.
        return [ref = engine::Ref<scenes::SceneParams>(params), listener] {
            // Removal uses a copy of the listener that was added, not a new one made from the
            // handler.
            if (ref) ref->OnSetData.Remove(listener);
        };
    };
    MatchServices::LoadScenes = [](const std::string& scene1, const std::string& scene2,
                                   const MatchServices::Table& table) {
        scenes::SceneLoader::LoadScenes(scene1, scene2, table);
    };
    MatchServices::LoadScene = [](const std::string& scene) { scenes::SceneLoader::LoadScene(scene); };
}
