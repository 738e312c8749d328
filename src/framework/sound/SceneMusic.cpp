/*
 * Compares the scene's music with what the controller is playing and changes it only when needed;
 * an empty id leaves the current music alone.
 */
#include "framework/sound/SceneMusic.h"

#include "framework/sound/SoundsController.h"

namespace org::quorvel::framework::services {

void SceneMusic::Start() {
    SoundsController* c = SoundsController::Instance();
    if (!c || _musicId.empty()) return;
    // The id alone is not enough: the same music that has stopped is started again.
    const bool same = c->CurrentMusicId() == _musicId && c->MusicItem() && c->MusicItem()->IsPlaying();
    if (same) return;
    c->StopMusic();
    c->PlayMusic(_musicId);
}

}  // namespace org::quorvel::framework::services
