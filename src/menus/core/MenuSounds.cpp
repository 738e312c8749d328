/*
 * Plays a short sound by its id through one audio source, loading each clip from the packaged
 * sounds the first time its id is asked for.
 */
#include "menus/core/MenuSounds.h"

#include <map>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "framework/assets/AssetPaths.h"

void MenuSounds::PlayPackaged(std::string_view id) {
    static std::map<std::string, std::shared_ptr<engine::AudioClip>, std::less<>> clips;
    static engine::Ref<engine::AudioSource> source;
    auto it = clips.find(id);
    // A failed load is stored too, as an empty pointer, so a missing sound is tried only once.
    if (it == clips.end())
        it = clips.emplace(std::string(id), engine::AudioClip::Load(
                                                org::quorvel::framework::AssetPath("sounds/" + std::string(id) + ".wav")))
                 .first;
    if (!it->second) return;  // no such sound: silence, the loader has said why
    // Made only when there is something to play, and kept across scene changes.
    if (!source) {
        engine::GameObject* go = engine::GameObject::Create("MenuSounds");
        engine::SceneManager::DontDestroyOnLoad(go);
        source = engine::Ref<engine::AudioSource>(go->AddComponent<engine::AudioSource>());
    }
    source->PlayOneShot(it->second);
}
